/*
 * Checks that edits made in the editor's send delay and master clipper pop-ups change what the
 * real bundle plays. stateAfterEditorOps produces an untouched state and one state for each edit.
 * Each state is played for two bars in a fresh hosted instance. The test asks only that each
 * edited render differs from the untouched one by more than a small RMS, so it pins no exact
 * sound.
 */
#include "HostFixture.h"
#include "support/ScopedHome.h"

#include <cmath>

namespace
{
constexpr double rate = 48000.0;
// At 48 kHz, 12000 frames is 250 ms per step, so stepFrames * 32 covers two 16-step bars (8 s).
constexpr int block = 512, stepFrames = 12000;

/** Two bars of the demo pattern, after the samples of `chunk` loaded, in the real bundle. */
juce::AudioBuffer<float> playChunk (const juce::MemoryBlock& chunk)
{
    // Each call builds its own instance, so no state or tail from one chunk's render carries into
    // the next.
    vxtest::HostedPlugin p (rate, block);
    if (p.instance == nullptr || ! vxhost::prepare (*p.instance, rate, block))
        return {};
    p.instance->setPlayHead (&p.playHead);
    vxhost::restoreState (*p.instance, vxhost::hostStateFromComponent (chunk));
    p.playHead.playing = false;
    // The host sits stopped for 1.5 s so the restore's timers run and the samples load before
    // playback counts.
    vxhost::render (*p.instance, p.playHead, (int) (rate * 1.5), block);
    p.playHead.playing = true;
    // Rewinding to sample 0 makes both renders start at the first step of the pattern, so they
    // line up sample for sample.
    p.playHead.timeInSamples = 0;
    return vxhost::render (*p.instance, p.playHead, stepFrames * 32, block);
}

// Reads channels 0 and 1 only and stops at the shorter buffer. jmax (1, 2 * n) keeps the divisor
// nonzero, so an empty buffer gives 0 rather than a division by zero.
float rmsOfDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    double sum = 0.0;
    const int n = juce::jmin (a.getNumSamples(), b.getNumSamples());
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < n; ++i)
            sum += juce::square ((double) a.getSample (ch, i) - (double) b.getSample (ch, i));
    return (float) std::sqrt (sum / juce::jmax (1, 2 * n));
}
} // namespace

TEST (HostMasterFx, EditsInTheSendDelayAndMasterEffectPopUpsAreHeard)
{
    vxtest::ScopedHome home;
    vxtest::TempFolder tmp;
    const auto loop = tmp.folder.getChildFile ("loop.wav").getFullPathName();
    const auto untouched = vxtest::stateAfterEditorOps (tmp.folder, "none", { "--demo", loop });
    const auto delayed = vxtest::stateAfterEditorOps (tmp.folder, "send-delay-level", { "--demo", loop, "0.8" });
    const auto clipped = vxtest::stateAfterEditorOps (tmp.folder, "master-clip", { "--demo", loop, "1" });
    ASSERT_FALSE (untouched.isEmpty());
    ASSERT_FALSE (delayed.isEmpty());
    ASSERT_FALSE (clipped.isEmpty());

    const auto dry = playChunk (untouched);
    ASSERT_GT (dry.getNumSamples(), 0);
    // Without audible output in the untouched render, the difference checks below would prove
    // nothing.
    ASSERT_GT (dry.getMagnitude (0, dry.getNumSamples()), 0.1f) << "the demo pattern plays";
    const struct
    {
        const char* edit;
        // A reference member: each row binds to a chunk declared above, and those chunks outlive
        // the loop.
        const juce::MemoryBlock& chunk;
    } cases[] = { { "send delay level", delayed }, { "master clipper", clipped } };
    for (const auto& c : cases)
    {
        const auto wet = playChunk (c.chunk);
        ASSERT_TRUE (vxhost::allFinite (wet)) << c.edit;
        // 0.005 RMS over both channels and all 384000 frames is the least change that counts as
        // heard.
        EXPECT_GT (rmsOfDifference (dry, wet), 0.005f) << c.edit << " changes what is heard";
    }
}
