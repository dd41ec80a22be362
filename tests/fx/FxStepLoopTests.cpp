// The engines driven by the step flag itself: tape stop, repeat and reverse.
#include "fx/FxTestSupport.h"

using namespace fxtest;

namespace
{
constexpr double fs = 48000.0;

/** Zero crossings per second of channel 0 in [from, to): twice the frequency of a sine. */
double crossingRate (const juce::AudioBuffer<float>& b, int from, int to)
{
    int count = 0;
    for (int i = from + 1; i < to; ++i)
        if ((b.getSample (0, i - 1) < 0.0f) != (b.getSample (0, i) < 0.0f))
            ++count;
    return count * fs / (to - from);
}

/** Triggers the step at the start of the buffer and runs it in 512-sample blocks. */
void triggerAndRun (SlotRig& rig, juce::AudioBuffer<float>& b)
{
    rig.setGate (0, true);
    rig.runAll (b, 512);
}
} // namespace

TEST (TapeStopEngine, StopTimeFollowsTheKnobThroughTheNoteValuesWhenSynced)
{
    struct Case { bool sync; float knob, bpm, seconds; };
    const Case cases[] = {
        { false, 0.0f, 120.0f, 0.005f }, { false, 0.5f, 120.0f, 0.735f }, { false, 1.0f, 120.0f, 4.0f },
        { true, 0.0f, 120.0f, 2.5000012f / 120.0f }, { true, 13.2f / 19.5f, 120.0f, 0.5f },
        { true, 1.0f, 120.0f, 2.0f }, { true, 1.0f, 60.0f, 4.0f }, { true, 1.0f, 800.0f, 0.005f },
        { true, 1.0f, 40.0f, 5.0f }, // a whole note at 40 BPM is held at the longest stop
    };
    for (const auto& c : cases)
    {
        SlotRig rig (fs, 512, c.bpm);
        rig.switchTo (15);
        auto& stop = static_cast<VxTapeStopEngine&> (rig.engine());
        StepFxSlotData r;
        r.knobs[0] = c.knob;
        r.switches[0] = c.sync;
        EXPECT_NEAR (stop.stopSeconds (r), c.seconds, c.seconds * 0.004f) << c.knob << " " << c.bpm;
    }
}

TEST (TapeStopEngine, SpeedFallsLinearlyToAStandstillThenStaysSilentUntilTheStepChanges)
{
    SlotRig rig (fs);
    rig.knobs ({ 0.5f, 0.0f, 0.0f, 0.0f }, 1.0f);
    rig.switchTo (15);
    const auto d = static_cast<VxTapeStopEngine&> (rig.engine()).stopSeconds (rig.rec());
    const int stopSamples = (int) (d * fs);
    auto b = effecttest::makeSine (1000.0, fs, stopSamples + 48000, 0.5f);
    const auto in = b;
    triggerAndRun (rig, b);

    // Speed 1 - t / D: at a quarter, half and three quarters of the stop.
    for (double t : { 0.25, 0.5, 0.75 })
    {
        const int centre = (int) (t * stopSamples), half = 1200;
        const auto hz = crossingRate (b, centre - half, centre + half) / 2.0;
        EXPECT_NEAR (hz, 1000.0 * (1.0 - t), 40.0) << t;
    }
    EXPECT_LT (effecttest::peak (b, stopSamples + 64), 1e-4f) << "silent at standstill";
    EXPECT_TRUE (static_cast<VxTapeStopEngine&> (rig.engine()).isRunning());

    // An off step brings the dry signal back.
    auto more = effecttest::makeSine (1000.0, fs, 9600, 0.5f);
    const auto dry = more;
    rig.setGate (0, false);
    rig.runAll (more, 512);
    EXPECT_NEAR (effecttest::rms (more, 0, 4800), effecttest::rms (dry, 0, 4800), 0.01);
    EXPECT_FALSE (static_cast<VxTapeStopEngine&> (rig.engine()).isRunning());
    juce::ignoreUnused (in);
}

TEST (TapeStopEngine, AStepChangeOnAOneSampleBlockIsNotLost)
{
    SlotRig rig (fs, 64);
    rig.knobs ({ 0.2f, 0.0f, 0.0f, 0.0f }, 1.0f);
    rig.switchTo (15);
    auto b = effecttest::makeSine (1000.0, fs, 64, 0.5f);
    rig.setGate (0, true);
    rig.run (b, 0, 1);
    EXPECT_TRUE (static_cast<VxTapeStopEngine&> (rig.engine()).isRunning());
}

namespace
{
struct LoopCase
{
    int type;
    bool sync;
    float knob, bpm;
    int loopSamples;
};

/** An impulse `at` samples into the capture; returns the output. */
juce::AudioBuffer<float> captureImpulse (const LoopCase& c, int at, int length, float speed = 0.5f)
{
    SlotRig rig (fs, 512, c.bpm);
    rig.knobs ({ c.knob, speed, 0.5f, 0.5f }, 1.0f, { c.sync, false, false, false });
    rig.switchTo (c.type);
    auto b = impulse (length, at);
    triggerAndRun (rig, b);
    return b;
}
} // namespace

TEST (LoopEngines, LoopLengthFollowsTheKnobAndTheRepeatPlaysForwardsTheReversePlaysBackwards)
{
    // loopSamples: the loop period fs x loop time. A period under 1024 samples still records
    // 1024 samples and plays them faster.
    const LoopCase cases[] = {
        { 17, true, 7.2f / 19.5f, 120.0f, 6000 },    // a sixteenth at 120 BPM: 0.125 s
        { 17, true, 10.2f / 19.5f, 120.0f, 12000 },  // an eighth
        { 17, false, 1.0f, 120.0f, 47950 },          // 1 s along the curve (its top falls just short)
        { 16, true, 7.2f / 19.5f, 120.0f, 6000 },    // the reverse follows the note values too
        { 16, true, 13.2f / 19.5f, 60.0f, 48000 },   // a quarter at 60 BPM
        { 16, false, 0.0f, 120.0f, 240 },            // 5 ms: 1024 samples played in 240
    };
    for (const auto& c : cases)
    {
        const int recorded = std::max (c.loopSamples, 1024);
        const int at = recorded / 3;
        auto b = captureImpulse (c, at, recorded + 3 * c.loopSamples + 1024);
        const int played = c.type == 17 ? at : recorded - at;
        const int offset = (int) std::lround ((double) played * c.loopSamples / recorded);
        const int first = peakIndex (b, 0, recorded, recorded + c.loopSamples);
        const int second = peakIndex (b, 1, first + c.loopSamples / 2, first + 3 * c.loopSamples / 2);
        // The phase accumulates in single precision: a few samples per second of loop.
        const double tolerance = 3.0 + c.loopSamples * 2.5e-4;
        EXPECT_NEAR (first, recorded + offset, tolerance) << c.type << " " << c.knob;
        EXPECT_NEAR (second - first, c.loopSamples, tolerance) << c.type << " " << c.knob;
        if (c.loopSamples >= recorded)
        {
            EXPECT_GT (std::abs (b.getSample (0, first)), 0.4f) << c.type << " " << c.knob;
        }
    }
}

TEST (LoopEngines, PlaySpeedScalesTheLoopRate)
{
    for (auto [speed, factor] : { std::pair { 0.0f, 0.25 }, { 1.0f, 4.0 }, { 0.75f, 2.5 } })
    {
        const LoopCase c { 17, true, 10.2f / 19.5f, 120.0f, 12000 };
        const int period = (int) std::lround (12000 / factor);
        auto b = captureImpulse (c, 2000, 12000 + 3 * period, speed);
        const int first = peakIndex (b, 0, 12000, 12000 + period);
        const int second = peakIndex (b, 0, first + period / 2, first + period + period / 2);
        EXPECT_NEAR (second - first, period, 3) << speed;
    }
}

TEST (LoopEngines, AStepOffFadesTheLoopOutAndAnotherOnStepCrossFadesToAFreshCapture)
{
    SlotRig rig (fs, 512);
    rig.knobs ({ 7.2f / 19.5f, 0.5f, 0.5f, 0.5f }, 1.0f, { true, false, false, false });
    rig.switchTo (17);
    auto& loop = static_cast<VxRepeatEngine&> (rig.engine());
    auto b = effecttest::makeSine (300.0, fs, 12288, 0.5f);
    triggerAndRun (rig, b);
    EXPECT_TRUE (loop.getUnit (0).playing);

    // A second on step: unit 1 captures, then takes over.
    auto c = effecttest::makeSine (500.0, fs, 12288, 0.5f);
    triggerAndRun (rig, c);
    EXPECT_EQ (loop.getCurrentUnit(), 1);
    EXPECT_TRUE (loop.getUnit (1).playing);
    EXPECT_GT (toneLevel (c, 0, 9000, 12288, 500.0, fs), 5.0 * toneLevel (c, 0, 9000, 12288, 300.0, fs));

    // Step off: the dry input returns within the 10 ms fade, both voices stop.
    auto d = effecttest::makeSine (700.0, fs, 4096, 0.5f);
    const auto dry = d;
    rig.setGate (0, false);
    rig.runAll (d, 512);
    for (int i = 1024; i < 4096; ++i)
        ASSERT_NEAR (d.getSample (0, i), dry.getSample (0, i), 1e-3f) << i;
    EXPECT_FALSE (loop.getUnit (0).playing || loop.getUnit (1).playing);
}
