// Delay, modulation and comb engines measured through the slot: echo times, rates, levels.
#include "fx/FxTestSupport.h"

using namespace fxtest;

namespace
{
constexpr double fs = 48000.0;

/** Runs silence until the tone and feedback glides of a fresh engine have settled. */
void warmUp (SlotRig& rig, int blocks = 80)
{
    juce::AudioBuffer<float> b (2, rig.maxBlock);
    for (int i = 0; i < blocks; ++i)
    {
        b.clear();
        rig.run (b, 0, rig.maxBlock);
    }
}

/** First echo of an impulse at sample `at` on both channels, in samples after it. */
std::pair<int, int> echoDelays (SlotRig& rig, int length, int at = 100)
{
    auto b = impulse (length, at);
    rig.runAll (b, rig.maxBlock);
    return { peakIndex (b, 0, at + 200, length) - at, peakIndex (b, 1, at + 200, length) - at };
}
} // namespace

TEST (DelayEngine, EchoTimesFollowTheTimeKnobSyncAndOffset)
{
    struct Case { bool sync; float time, offset, bpm, leftSec, rightFactor; };
    const Case cases[] = {
        { false, 0.0f, 0.5f, 120.0f, 0.0301f, 1.0f },
        { false, 0.5f, 0.5f, 120.0f, 0.1732f, 1.0f },
        { false, 1.0f, 0.5f, 120.0f, 1.0f, 1.0f },
        { true, 13.2f / 19.5f, 0.5f, 120.0f, 0.5f, 1.0f },   // 1/4 note
        { true, 0.0f, 0.5f, 120.0f, 0.03f, 1.0f },           // 1/64 triplet, raised to 30 ms
        { true, 7.2f / 19.5f, 0.49f, 90.0f, 15.0f / 90.0f, 0.995f },
        { true, 7.2f / 19.5f, 1.0f, 90.0f, 15.0f / 90.0f, 1.3333f },
    };
    for (const auto& c : cases)
    {
        SlotRig rig (fs, 512, c.bpm);
        rig.knobs ({ c.time, c.offset, 0.0f, 0.5f }, 1.0f, { c.sync, false, false, false });
        rig.setGate (-1, true);
        rig.switchTo (2);
        warmUp (rig);
        const int length = (int) (c.leftSec * c.rightFactor * fs) + 2000;
        const auto [left, right] = echoDelays (rig, length);
        EXPECT_NEAR (left, c.leftSec * fs, 3.0) << c.time << " sync " << c.sync;
        EXPECT_NEAR (right, c.leftSec * c.rightFactor * fs, 3.0) << c.offset;
    }
}

TEST (DelayEngine, EachChannelsTimeSmootherStartsAtItsOwnDelay)
{
    // Measured in the first blocks of a fresh engine: a right smoother seeded with the left
    // delay would still be gliding towards the longer right delay here.
    SlotRig rig (fs, 512);
    rig.knobs ({ 0.3f, 1.0f, 0.0f, 0.5f }, 1.0f);
    rig.setGate (-1, true);
    rig.switchTo (2);
    const auto left = vx::curves::padeExp ((0.3f - 1.0f) * 3.5065579196717236f);
    const auto [l, r] = echoDelays (rig, 9000);
    EXPECT_NEAR (l, left * fs, 3.0);
    EXPECT_NEAR (r, 1.3333f * left * fs, 3.0);
}

TEST (DelayEngine, PingPongSendsTheFirstEchoLeftThenRightAndTheStepOffLetsItRingOut)
{
    SlotRig rig (fs, 512);
    rig.knobs ({ 0.5f, 0.5f, 0.6f, 0.5f }, 1.0f, { false, true, false, false });
    rig.setGate (-1, true);
    rig.switchTo (2);
    warmUp (rig);
    const int d = (int) (0.1732f * fs);
    auto b = impulse (4 * d, 100);
    rig.run (b, 0, 512);
    rig.setGate (0, false); // the step turns off: the input is gated, the echoes go on
    for (int s = 512; s < b.getNumSamples(); s += 512)
        rig.run (b, s, std::min (512, b.getNumSamples() - s));
    EXPECT_NEAR (peakIndex (b, 0, 600, 3 * d / 2), 100 + d, 3);
    EXPECT_NEAR (peakIndex (b, 1, 600, 5 * d / 2), 100 + 2 * d, 3);
    EXPECT_GT (std::abs (b.getSample (1, peakIndex (b, 1, 600, 5 * d / 2))), 0.05f);
}

TEST (ModulationEngines, RatesSpanTheirRangesAtTheKnobEnds)
{
    SlotRig rig;
    VxChorusEngine chorus (0, fxChorus, rig.md);
    EXPECT_NEAR (chorus.rateFor (0.0f), 0.1f, 1e-4f);
    EXPECT_NEAR (chorus.rateFor (0.5f), 0.644f, 1e-3f);
    EXPECT_NEAR (chorus.rateFor (1.0f), 5.0f, 1e-4f);
    EXPECT_NEAR (VxFlangerEngine::rateFor (0.0f), 0.0500038f, 1e-6f);
    EXPECT_NEAR (VxFlangerEngine::rateFor (0.5f), 1.139f, 1e-3f);
    EXPECT_NEAR (VxFlangerEngine::rateFor (1.0f), 20.0f, 1e-4f);
}

TEST (ModulationEngines, ResetPhasorPosMakesTheModulationRepeatFromItsStart)
{
    for (int type : { 3, 4 })
    {
        SlotRig rig;
        rig.knobs ({ 0.7f, 0.8f, 0.5f, 0.5f }, 1.0f);
        rig.setGate (-1, true);
        rig.switchTo (type);
        auto render = [&rig]
        {
            rig.engine().reset();
            rig.engine().resetPhasorPos();
            auto b = effecttest::makeSine (220.0, fs, 8192, 0.5f);
            rig.runAll (b, 512);
            return b;
        };
        auto first = render();
        warmUp (rig, 7);
        auto second = render();
        for (int i = 0; i < 8192; i += 7)
            ASSERT_NEAR (first.getSample (1, i), second.getSample (1, i), 1e-4f) << type << " " << i;
    }
}

TEST (CombAndTremolo, TheFirstBlockAfterAResetStartsAtTheSettledLevel)
{
    // Neutral settings: comb fully dry, tremolo without depth at 0 dB. A start at +12 dB or
    // a fade from silence would show in the first block.
    struct Case { int type; std::array<float, 4> knobs; float mix; };
    for (auto c : { Case { 5, { 0.3f, 0.3f, 0.0f, 0.5f }, 0.0f }, Case { 6, { 0.5f, 0.0f, 0.0f, 0.5f }, 1.0f } })
    {
        SlotRig rig;
        rig.knobs (c.knobs, c.mix);
        rig.setGate (-1, true);
        rig.switchTo (c.type);
        warmUp (rig, 20);
        rig.engine().reset();
        auto b = effecttest::makeSine (440.0, fs, 4096, 0.5f);
        const auto in = b;
        rig.runAll (b, 512);
        const auto early = effecttest::rms (b, 0, 0, 512) / effecttest::rms (in, 0, 0, 512);
        const auto late = effecttest::rms (b, 0, 3072, 4096) / effecttest::rms (in, 0, 3072, 4096);
        EXPECT_NEAR (juce::Decibels::gainToDecibels (early), juce::Decibels::gainToDecibels (late), 0.5) << c.type;
        EXPECT_NEAR (late, 1.0, 0.1) << c.type;
    }
}

TEST (CombAndTremolo, CombResonatesAtItsDelayAndTheSyncedTremoloFollowsTheTempo)
{
    SlotRig rig;
    rig.knobs ({ 0.4f, 0.4f, 0.0f, 0.5f }, 1.0f);
    rig.setGate (-1, true);
    rig.switchTo (5);
    warmUp (rig, 30);
    // The comb and the diffuser behind it, each at the knob's delay.
    const auto delay = 2.0f * VxDualComb::delaySeconds (0.4f, false) * fs;
    auto b = impulse (4096, 100);
    rig.runAll (b, 512);
    EXPECT_NEAR (peakIndex (b, 0, 110, 4096) - 100, delay, 3.0);

    VxTrePanEngine tremolo (0, fxTrePan, rig.md);
    StepFxSlotData r;
    r.switches[0] = true;
    struct Case { float knob, bpm, hz; };
    for (auto c : { Case { 0.0f, 120.0f, 0.125f }, Case { 1.0f, 120.0f, 20.0f }, Case { 1.0f, 20.0f, 8.0f },
                    Case { 12.2f / 25.5f, 120.0f, 2.0f } })
    {
        rig.md.setHostTempo (c.bpm);
        r.knobs[0] = c.knob;
        EXPECT_NEAR (tremolo.rateFor (r), c.hz, 1e-3f) << c.knob << " " << c.bpm;
    }
    r.switches[0] = false;
    r.knobs[0] = 0.5f;
    EXPECT_NEAR (tremolo.rateFor (r), 0.9715f, 1e-3f);
}

namespace
{
/** A steady level through the synced tremolo (1/8 notes at 120 BPM: 2 Hz; depth 1, no stereo
    spread, 0 dB), open for a second with the host stopped, then with the host playing from
    `startPpq`: the output is the tremolo's gain curve on the host timeline. */
juce::AudioBuffer<float> syncedTremoloFrom (double startPpq, int numSamples)
{
    constexpr float bpm = 120.0f;
    SlotRig rig (fs, 512, bpm);
    rig.knobs ({ 12.2f / 25.5f, 1.0f, 0.0f, 0.5f }, 1.0f, { true, false, false, false });
    rig.setGate (-1, true);
    rig.switchTo (6);
    auto steady = [] (int n)
    {
        juce::AudioBuffer<float> b (2, n);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (b.getWritePointer (ch), 0.5f, n);
        return b;
    };
    auto idle = steady ((int) fs);
    rig.runAll (idle, rig.maxBlock);

    auto b = steady (numSamples);
    rig.md.hostIsPlaying = true;
    for (int s = 0; s < numSamples; s += rig.maxBlock)
    {
        rig.md.hostPpq = (float) (startPpq + s * bpm / (60.0 * fs));
        rig.run (b, s, std::min (rig.maxBlock, numSamples - s));
    }
    return b;
}
} // namespace

// A synced tremolo follows the host's position, not the moment it started: entering the song
// at any point gives the curve that playing from the top gives there, on both channels.
TEST (CombAndTremolo, SyncedTremoloStartedMidSongIsInPhaseWithPlayingFromTheTop)
{
    const int oneSecond = (int) fs;
    const auto fromTop = syncedTremoloFrom (0.0, 2 * oneSecond);
    const int enter = oneSecond + oneSecond / 8;   // a quarter into a 2 Hz cycle
    const auto fromMiddle = syncedTremoloFrom (enter * 120.0 / (60.0 * fs), oneSecond / 2);

    for (int ch = 0; ch < 2; ++ch)
    {
        // From the top the curve has the tempo's period: 2 Hz, one dip every 24000 samples.
        int dips = 0;
        for (int i = 1; i + 1 < 2 * oneSecond; ++i)
            if (fromTop.getSample (ch, i) < 0.05f && fromTop.getSample (ch, i) <= fromTop.getSample (ch, i - 1)
                && fromTop.getSample (ch, i) < fromTop.getSample (ch, i + 1))
                ++dips;
        EXPECT_EQ (dips, 4) << "channel " << ch;

        float worst = 0.0f;
        for (int i = 0; i < oneSecond / 2; ++i)
            worst = std::max (worst, std::abs (fromMiddle.getSample (ch, i) - fromTop.getSample (ch, enter + i)));
        EXPECT_LT (worst, 0.01f) << "channel " << ch;
    }
}
