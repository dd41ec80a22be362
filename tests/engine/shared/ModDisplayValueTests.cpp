#include <gtest/gtest.h>

#include "engine/shared/BusTestSupport.h"
#include "engine/shared/LfoEngine.h"
#include "engine/shared/SahEngine.h"
#include "engine/shared/TdLfoEngine.h"
#include "support/CountingAllocator.h"

#include <atomic>
#include <cmath>
#include <thread>

static_assert (std::atomic<float>::is_always_lock_free, "the published display values must never lock");

// The modulation engines publish their phases, outputs and held values while the editor polls
// them from the message thread: the audio side neither allocates nor waits, and the reader
// only ever sees whole values inside their ranges.
TEST (ModDisplayValues, PublishedWhileAnotherThreadPolls)
{
    BusModel m;
    auto& g = m.md->gridSamplers[4];
    g.lfos[0].on = true;
    g.lfos[0].freeRate = 1.0f;
    g.lfos2d[1].on = true;
    g.lfos2d[1].freeRate = 1.0f;
    g.sahs[0].on = true;
    g.sahs[0].freeRate = 1.0f;

    const juce::dsp::ProcessSpec blockSpec { 48000.0, 256, 1 };
    VxLfoEngine lfo (4, 0, *m.md);
    TdLfoEngine td (4, 1, *m.md);
    SahEngine sah (4, 0, *m.md);
    for (VxModEngineBase* e : { (VxModEngineBase*) &lfo, (VxModEngineBase*) &td, (VxModEngineBase*) &sah })
    {
        e->prepare (blockSpec);
        e->reset();
    }
    juce::AudioBuffer<float> one (1, 256), two (2, 256);

    std::atomic<bool> done { false };
    std::atomic<int> audioAllocations { -1 };
    std::thread audio ([&]
    {
        const int before = allocationCount.load();
        countAllocations = true;
        for (int b = 0; b < 400; ++b)
        {
            juce::dsp::AudioBlock<float> b1 (one), b2 (two);
            lfo.processBlock (b1, true);
            td.processBlock (b2, true);
            juce::dsp::AudioBlock<float> b3 (one);
            sah.processBlock (b3, true);
        }
        countAllocations = false;
        audioAllocations = allocationCount.load() - before;
        done = true;
    });

    // Polled at least once however fast the other thread finishes; a bad value is noted and
    // checked after the join, so a failure never leaves the thread running.
    int polls = 0;
    juce::String firstBad;
    do
    {
        const float phase = g.lfos[0].displayPhase, x = g.lfos2d[1].displayX, y = g.lfos2d[1].displayY;
        const float marker = g.sahs[0].displayPhase, held = g.sahs[0].displayValue;
        const bool sane = std::isfinite (phase) && phase >= 0.0f && phase <= 1.0f && std::isfinite (x) && std::abs (x) <= 1.0f
                          && std::isfinite (y) && std::abs (y) <= 1.0f && std::isfinite (held) && held >= 0.0f && held <= 1.0f
                          && std::isfinite (marker);
        if (! sane && firstBad.isEmpty())
            firstBad << "phase " << phase << " x " << x << " y " << y << " held " << held << " marker " << marker;
        ++polls;
    } while (! done.load());
    audio.join();
    EXPECT_TRUE (firstBad.isEmpty()) << firstBad;
    EXPECT_EQ (audioAllocations.load(), 0);
    EXPECT_GT (polls, 0);
    EXPECT_GT ((float) g.lfos[0].displayPhase + std::abs ((float) g.lfos2d[1].displayX), 0.0f) << "the engines published";
    EXPECT_NE ((float) g.sahs[0].displayPhase, 0.0f) << "20 Hz over 400 blocks samples many times";
}
