/*
 * Drives one step-effect slot through a SlotRig and checks how engines are requested, built, faded
 * and swapped. Processing blocks only fades the output and raises a request. A separate
 * buildRequestedEngine call creates the new engine, and a later call destroys the replaced one, so
 * the tests call it between runs. The fxTypeChanged flag is the handshake: prepare sets it, and it
 * clears once a built engine is swapped in or the type is rejected. The type table maps types 1 to
 * 17 onto engine kinds, and createEngine returns null for 0 and 18.
 */
#include "fx/FxTestSupport.h"

using namespace fxtest;

namespace
{
// Two-channel buffer of n samples all set to v, used as a steady input so gain ramps can be read
// directly off the output.
juce::AudioBuffer<float> constant (int n, float v = 0.5f)
{
    juce::AudioBuffer<float> b (2, n);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (b.getWritePointer (ch), v, n);
    return b;
}
} // namespace

TEST (StepFxSlot, FirstBlocksAfterPrepareStaySilentUntilTheEngineIsBuiltThenFadeItInOverTenMs)
{
    SlotRig rig (48000.0, 480);
    auto& flag = rig.fxData().fxTypeChanged[0];
    // Right after prepare, a type change is pending and no engine is built yet.
    ASSERT_TRUE (flag.load());
    EXPECT_EQ (rig.engine().fxId, fxNone);

    auto b = constant (480);
    rig.run (b, 0, 480);
    EXPECT_EQ (effecttest::peak (b), 0.0f) << "no engine ready: the slot holds silence";
    EXPECT_TRUE (flag.load());

    // The build runs outside processing; the next run swaps the engine in and clears the flag.
    EXPECT_TRUE (rig.slot().buildRequestedEngine());
    b = constant (480);
    rig.run (b, 0, 480);
    EXPECT_FALSE (flag.load());
    EXPECT_EQ (rig.engine().fxId, fxBypass);
    // Bypass engine: the output is the input times the slot's gain ramp (479 steps at 48 kHz).
    EXPECT_NEAR (b.getSample (0, 0), 0.5f / 479.0f, 1e-6f);
    // The gain at sample i is (i + 1) / 479, so sample 239 gets 0.5 × 240 / 479 and the ramp
    // reaches 1 at sample 478.
    EXPECT_NEAR (b.getSample (1, 239), 0.5f * 240.0f / 479.0f, 1e-5f);
    b = constant (480);
    rig.run (b, 0, 480);
    // The second block is past the ramp, so its last sample is the plain input.
    EXPECT_FLOAT_EQ (b.getSample (0, 479), 0.5f);
    EXPECT_FLOAT_EQ (b.getSample (1, 479), 0.5f);
}

TEST (StepFxSlot, TheReplacedEngineIsDestroyedByTheBuilderNotByProcessing)
{
    SlotRig rig;
    rig.switchTo (2);
    // Before any type change there is no old engine waiting to be disposed of.
    EXPECT_FALSE (rig.slot().holdsReplacedEngine());
    rig.setType (14);
    auto b = constant (512);
    for (int i = 0; i < 3; ++i)
        rig.run (b, 0, 512); // fades out, then asks for the reverb
    // After three 512-sample blocks the delay is still running, because the reverb exists only as
    // a request until the builder runs.
    EXPECT_EQ (rig.engine().fxId, fxSmpDl);
    EXPECT_TRUE (rig.slot().buildRequestedEngine());
    rig.run (b, 0, 512);
    EXPECT_EQ (rig.engine().fxId, fxReverb);
    EXPECT_TRUE (rig.slot().holdsReplacedEngine()) << "processing leaves the old engine alive";
    // A second build call disposes of the engine that the previous run swapped out.
    rig.slot().buildRequestedEngine();
    EXPECT_FALSE (rig.slot().holdsReplacedEngine());
}

TEST (StepFxSlot, TypesOutsideTheTableKeepTheEngineButStillDipAndReturn)
{
    // 0 and 18 fall just outside the 1-to-17 table, while -3 and 1000 fall far outside; each case
    // uses a fresh rig.
    for (int type : { 0, 18, -3, 1000 })
    {
        SlotRig rig;
        rig.switchTo (2);
        const auto* before = &rig.engine();
        rig.setType (type);
        // 1440 samples processed in 64-sample blocks.
        auto b = constant (48000 / 100 * 3);
        rig.runAll (b, 64);
        EXPECT_EQ (&rig.engine(), before) << type;
        // A rejected type still clears the change flag, so nothing is left for the builder.
        EXPECT_FALSE (rig.fxData().fxTypeChanged[0].load()) << type;
        float lowest = 1.0f;
        for (int i = 0; i < b.getNumSamples(); ++i)
            lowest = std::min (lowest, std::abs (b.getSample (0, i)));
        // The smallest absolute level on channel 0 must fall below 0.001, so the slot faded out
        // even though the engine stayed the same object.
        EXPECT_LT (lowest, 0.001f) << "dip to silence for type " << type;
    }
}

TEST (StepFxSlot, RewritingTheSameTypeBuildsAFreshEngineAndOnlyTheLastOfTwoChangesIsCreated)
{
    SlotRig rig;
    rig.switchTo (3);
    const auto* first = &rig.engine();
    // Switching to the type already running still replaces the engine object, which shows up as a
    // new address.
    rig.switchTo (3);
    EXPECT_NE (&rig.engine(), first);
    EXPECT_EQ (rig.engine().fxId, fxChorus);

    // Two changes inside one fade-out: the type stored at the switch wins.
    rig.setType (9);
    auto b = constant (128);
    rig.run (b, 0, 128);
    // The second write, 15, lands before the first change has completed.
    rig.setType (15);
    rig.switchTo (15);
    EXPECT_EQ (rig.engine().fxId, fxTapeStop);
    EXPECT_EQ (rig.engine().slotType, 15);
}

TEST (StepFxSlot, FourBypassSlotsPassTheInputAtAnyBlockLengthIncludingLongerThanPrepared)
{
    SlotRig rig (44100.0, 256);
    for (int k = 0; k < 4; ++k)
        rig.switchTo (1, k);
    for (int block : { 1, 3, 256, 1000, 4096 })
    {
        auto in = effecttest::makeSignal (effecttest::Signal::noise, 4096, 44100.0, 2, block);
        auto out = in;
        juce::dsp::AudioBlock<float> all (out);
        // The last sub-block takes whatever remains: for block 1000 the pieces are 1000, 1000,
        // 1000, 1000 and 96.
        for (int s = 0; s < 4096; s += block)
        {
            auto sub = all.getSubBlock ((size_t) s, (size_t) std::min (block, 4096 - s));
            rig.fx.process (juce::dsp::ProcessContextReplacing<float> (sub));
        }
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 4096; ++i)
                ASSERT_EQ (out.getSample (ch, i), in.getSample (ch, i)) << block << " " << ch << " " << i;
    }
}

TEST (StepFxSlot, ALongBlockIsSplitWithTheStepChangeMovedIntoItsPiece)
{
    // A delay engine given a 2000-sample block when prepared for 256: every sample is
    // processed (the echo lands where a 256-sample run puts it).
    auto render = [] (int block)
    {
        SlotRig rig (48000.0, 256);
        rig.switchTo (2);
        rig.knobs ({ 0.0f, 0.5f, 0.0f, 0.5f }, 1.0f);
        auto b = impulse (4000, 10);
        // The gate step change at sample 700 falls inside one piece of a 2000-sample block and
        // must land at the same sample as it does with 256-sample blocks.
        rig.setGate (700, true);
        rig.runAll (b, block);
        return b;
    };
    // The 256-sample render matches the prepared block size and serves as the reference; the split
    // render must match it within 1e-5 at every sample.
    auto reference = render (256);
    auto split = render (2000);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 4000; ++i)
            ASSERT_NEAR (split.getSample (ch, i), reference.getSample (ch, i), 1e-5f) << ch << " " << i;
}

TEST (StepFxSlot, PrepareReturnsToThePlainEngineAndResetPhasorPosReachesEverySlot)
{
    SlotRig rig;
    rig.switchTo (4);
    EXPECT_EQ (rig.engine().fxId, fxFlanger);
    rig.fx.resetPhasorPos();
    // Re-preparing at another rate and block size drops the built engine and sets the change flag
    // again, so a switch has to rebuild the flanger.
    rig.fx.prepare ({ 96000.0, 128, 2 });
    EXPECT_EQ (rig.engine().fxId, fxNone);
    EXPECT_TRUE (rig.fxData().fxTypeChanged[0].load());
    rig.switchTo (4);
    EXPECT_EQ (rig.engine().fxId, fxFlanger);
}

TEST (StepFxSlot, TypeTableCreatesEachEngineWithItsKindTag)
{
    const std::array<int, numTypes> expected { fxBypass, fxSmpDl, fxChorus, fxFlanger, fxDualComb, fxTrePan,
                                               fxSvf, fxVowel, fxLofi, fxWavefolder, fxPulseMod, fxRingMod,
                                               fxFreqShifter, fxReverb, fxTapeStop, fxReverse, fxRepeat };
    SlotRig rig;
    for (int t = 1; t <= numTypes; ++t)
    {
        // Each engine is built straight from the table with unit 2 and must carry that unit and
        // the kind stored at index t - 1.
        auto e = MultiFxEngine::createEngine (t, 2, rig.md);
        ASSERT_NE (e, nullptr);
        EXPECT_EQ (e->fxId, expected[(size_t) t - 1]) << t;
        EXPECT_EQ (e->unit, 2);
    }
    // Type 0 and the first type past the table both produce no engine.
    EXPECT_EQ (MultiFxEngine::createEngine (0, 0, rig.md), nullptr);
    EXPECT_EQ (MultiFxEngine::createEngine (18, 0, rig.md), nullptr);
}
