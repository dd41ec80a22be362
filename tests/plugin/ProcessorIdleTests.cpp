// What an idle instance leaves running: no repeating processor timer once start-up is over,
// and the model's poll at its idle pace until the host's transport runs.
#include <gtest/gtest.h>
#include "plugin/PluginProcessor.h"
#include "support/MessagePump.h"
#include "support/TestPlayHead.h"

namespace
{
// The sample rate and block size passed to prepareToPlay in both tests below.
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
// Upper bound in milliseconds for each wait; every wait ends as soon as its condition holds, so a
// slow machine uses more of it without failing.
constexpr int patienceMs = 15000;

bool anyProcessorTimerRunning (const Tromblet2AudioProcessor& p)
{
    // Checks every id from previewCleanupTimerId to rateChangeReloadTimerId inclusive, so it
    // relies on the processor's timer ids being contiguous in that range; an id outside it goes
    // unchecked.
    for (int id = Tromblet2AudioProcessor::previewCleanupTimerId; id <= Tromblet2AudioProcessor::rateChangeReloadTimerId; ++id)
        if (p.isTimerRunning (id))
            return true;
    return false;
}
} // namespace

TEST (ProcessorIdle, NoProcessorTimerRepeatsOnceStartUpIsOverWithoutAnEditor)
{
    Tromblet2AudioProcessor p;
    p.prepareToPlay (rate, blockSize);
    // Polled while messages run, so it passes only once start-up is done, the state-load hold has
    // ended and no timer in the range is still running, all at the same check.
    EXPECT_TRUE (vxtest::runMessagesUntil ([&] { return p.startupDone.load() && ! p.stateLoading.load()
                                                        && ! anyProcessorTimerRunning (p); }, patienceMs));
}

TEST (ProcessorIdle, PlayingTransportWakesTheModelPollAndStoppingLetsItRest)
{
    Tromblet2AudioProcessor p;
    p.prepareToPlay (rate, blockSize);
    vxtest::TestPlayHead head (rate);
    p.setPlayHead (&head);
    const auto pollInterval = [&] { return p.masterData.getTimerInterval (MasterData::deferredPollTimer); };

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    // Renders one block per check and advances the playhead only while playing, until the model's
    // poll interval equals `wanted` or patienceMs runs out.
    auto renderWhile = [&] (bool playing, int wanted)
    {
        head.playing = playing;
        return vxtest::runMessagesUntil ([&]
        {
            p.processBlock (buffer, midi);
            head.samples += playing ? blockSize : 0;
            return pollInterval() == wanted;
        }, patienceMs);
    };

    // Stopped, then playing, then stopped again, so both directions of the change are covered.
    EXPECT_TRUE (renderWhile (false, PollPace::idleMs)) << "stopped, the poll rests";
    EXPECT_TRUE (renderWhile (true, MasterData::deferredPollMs)) << "playing, it polls fast";
    EXPECT_TRUE (renderWhile (false, PollPace::idleMs)) << "stopped again, it rests again";
    // Clears the processor's pointer to head, which is declared after p and is destroyed first.
    p.setPlayHead (nullptr);
}
