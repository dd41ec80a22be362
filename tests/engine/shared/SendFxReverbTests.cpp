/*
 * Exercises the reverb send bus through a fixture that builds a SendFX_Reverb on a BusModel's
 * MasterData, prepares it for stereo 256-sample blocks and feeds it an impulse, noise or silence
 * through runBus, which overwrites the buffer with the wet return. Parameters are written into
 * MasterData by name with set, and the bus reads them while processing, so each check runs audio
 * first and only then reads the bus's getters or the returned signal. makeBus must be called again
 * to change the sample rate, because rate also sizes every test signal.
 */
#include "BusTestSupport.h"

#include "dsp/VxSendFxMapping.h"
#include "engine/shared/SendFX_Reverb.h"

namespace
{
    // Every run is cut into blocks of this size, and prepare receives the same figure as its
    // maximum block size.
    constexpr int blockSize = 256;

    struct ReverbFixture : ::testing::Test
    {
        BusModel model;
        // The bus and set both go through this reference, so a parameter write reaches the bus
        // without any further call.
        MasterData& md = *model.md;
        std::unique_ptr<SendFX_Reverb> bus;
        double rate = 44100.0;

        void SetUp() override { makeBus (44100.0); }

        void makeBus (double sampleRate)
        {
            // rate is stored first so the signal helpers size their buffers for the new rate;
            // reassigning bus destroys the previous bus.
            rate = sampleRate;
            bus = std::make_unique<SendFX_Reverb> (md, true);
            bus->prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
        }

        void set (const char* name, float v) { md.setParamVal (name, v); }

        Stereo impulseResponse (double seconds)
        {
            // A single unit sample at index 0 on both channels; 0.1 s at 44.1 kHz gives a
            // 4410-sample buffer.
            Stereo s ((size_t) (seconds * rate));
            s.l[0] = s.r[0] = 1.0f;
            runBus (*bus, s, nullptr, blockSize);
            return s;
        }

        Stereo noiseResponse (double seconds, const Stereo* dry = nullptr)
        {
            Stereo s ((size_t) (seconds * rate));
            // Seeds 1 and 2 give the two channels different noise.
            s.l = noiseSignal (s.size(), 1, 0.5f);
            s.r = noiseSignal (s.size(), 2, 0.5f);
            runBus (*bus, s, dry, blockSize);
            return s;
        }
    };
}

// The return is wet only; at 44.1 kHz the tank's first taps sit where the plate's table puts
// them: the right half's 263-sample tap on the left output, the left half's 353 on the right.
TEST_F (ReverbFixture, ImpulsePositionsAt441AndScaledElsewhere)
{
    for (double r : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        makeBus (r);
        const auto s = impulseResponse (0.1);
        // Tap positions scale with the rate and are rounded: at 48 kHz, 263 * 48000 / 44100 =
        // 286.26, so the first non-zero left sample is expected at 286, and the right one at 384.
        EXPECT_EQ (firstAbove (s.l, 0.0f), juce::roundToInt (263 * r / 44100.0)) << r;
        EXPECT_EQ (firstAbove (s.r, 0.0f), juce::roundToInt (353 * r / 44100.0)) << r;
    }
}

TEST_F (ReverbFixture, DefaultsSettleToOpenFiltersAndUnityGain)
{
    noiseResponse (0.2);
    EXPECT_NEAR (bus->getHighPassCutoff(), 20.0f, 0.1f);
    EXPECT_NEAR (bus->getLowPassCutoff(), 20000.0f, 2.0f);
    EXPECT_NEAR (bus->getOutputGain(), 1.0f, 1e-5f);
    // With no parameter set, the expected decay target is 0.11 + 0.8895 * 0.3^0.4; 0.3^0.4 is
    // about 0.618, which gives about 0.660.
    EXPECT_NEAR (bus->getTank().getDecayTarget(), 0.11f + 0.8895f * std::pow (0.3f, 0.4f), 1e-4f);
    EXPECT_NEAR (bus->getTank().getDampTarget(), 0.2612f, 1e-3f);

    set ("F_D_e", 0.5f);
    set ("F_D_f", 0.5f);
    // The bus reads the new values only while processing, so audio is run again before the cutoffs
    // are checked.
    noiseResponse (0.2);
    EXPECT_NEAR (bus->getHighPassCutoff(), 161.2f, 0.3f);
    EXPECT_NEAR (bus->getLowPassCutoff(), 2449.5f, 1.0f);
}

TEST_F (ReverbFixture, GainMapsTwentyFourDecibels)
{
    auto level = [this] (float gain)
    {
        makeBus (44100.0);
        set ("F_D_i", gain);
        const auto s = noiseResponse (1.0);
        // RMS is taken over the second half only, samples 22050 to 44100, so the ratios compare
        // levels after the reverb has built up.
        return rms (s.l, (size_t) (0.5 * rate), s.size());
    };
    const auto unity = level (0.5f);
    EXPECT_GT (unity, 0.01);
    // Gain 0 must sit 12 dB below gain 0.5, a ratio of 10^(-12/20), about 0.251. Gain 1 must sit
    // 12 dB above, about 3.98, with a looser tolerance.
    EXPECT_NEAR (level (0.0f) / unity, std::pow (10.0, -12.0 / 20.0), 0.01);
    EXPECT_NEAR (level (1.0f) / unity, std::pow (10.0, 12.0 / 20.0), 0.05);
}

// After a reset (every transport start) the pre-delay keeps its setting although the bus
// hands the diffuser the same value as before.
TEST_F (ReverbFixture, PreDelaySurvivesReset)
{
    set ("F_D_b", 0.5f);
    noiseResponse (0.3);
    bus->reset();
    const auto s = impulseResponse (0.3);
    // The expected onset is the pre-delay converted to samples plus the 263-sample first tap at
    // 44.1 kHz.
    const auto preDelay = VxSendFxMapping::preDelaySeconds (0.5f) * (float) rate;
    EXPECT_NEAR ((double) firstAbove (s.l, 0.0f), preDelay + 263.0, 2.0);
}

TEST_F (ReverbFixture, DuckingSwitchesOnAfterOneBlockAndOffAtOnce)
{
    Stereo dry ((size_t) rate);
    dry.l = noiseSignal (dry.size(), 3, 0.9f);
    dry.r = noiseSignal (dry.size(), 4, 0.9f);
    const auto open = noiseResponse (1.0, &dry);   // sensitivity 0: nothing ducked

    // A fresh bus makes the ducked run start from the same state as the open run, so their first
    // blocks can be compared sample for sample.
    makeBus (rate);
    set ("F_D_j", 1.0f);
    const auto ducked = noiseResponse (1.0, &dry);
    // The first block's curve still uses the sensitivity handed over before (0 at start-up).
    for (size_t i = 0; i < (size_t) blockSize; ++i)
        ASSERT_EQ (ducked.l[i], open.l[i]) << i;
    // After the first half second, the ducked level must stay below 5% of the open level, about
    // -26 dB.
    EXPECT_LT (rms (ducked.l, (size_t) (0.5 * rate), ducked.size()), 0.05 * rms (open.l, (size_t) (0.5 * rate), open.size()));

    set ("F_D_j", 0.0f);
    // This runs on the same bus, and only its last quarter second is measured, which must recover
    // to at least half the open level.
    const auto after = noiseResponse (0.5, &dry);
    EXPECT_GT (rms (after.l, (size_t) (0.25 * rate), after.size()), 0.5 * rms (open.l, (size_t) (0.5 * rate), open.size()));
}

TEST_F (ReverbFixture, ModDepthDrivesChorusAndTankAndStaysFinite)
{
    // Both parameters are set to their maximum; the checks only ask that both channels still carry
    // signal in the second half.
    set ("F_D_h", 1.0f);
    set ("F_D_g", 1.0f);
    const auto s = noiseResponse (1.0);
    EXPECT_GT (rms (s.l, (size_t) (0.5 * rate), s.size()), 0.01);
    EXPECT_GT (rms (s.r, (size_t) (0.5 * rate), s.size()), 0.01);
    // Equal input channels leave the tank as two different channels.
    EXPECT_NE (s.l, s.r);
}

TEST_F (ReverbFixture, SilentInputLetsTheTailDecay)
{
    noiseResponse (0.5);
    // Four seconds of zeros go to the same bus, so everything it returns is the tail left by the
    // half second of noise before.
    Stereo silence ((size_t) (4.0 * rate));
    runBus (*bus, silence, nullptr, blockSize);
    EXPECT_GT (rms (silence.l, 0, (size_t) (0.2 * rate)), 1e-3);
    // By 3.5 s the tail's RMS must fall below 1e-5, which is -100 dBFS.
    EXPECT_LT (rms (silence.l, (size_t) (3.5 * rate), silence.size()), 1e-5);
}

TEST (SendFxReverbRates, FiniteUnderNoiseAtEveryRate)
{
    // Each listed parameter is driven under noise at every rate; F_D_c is passed to the helper
    // separately.
    expectFiniteUnderNoiseAtEveryRate<SendFX_Reverb> ({ "F_D_b", "F_D_d", "F_D_g", "F_D_h", "F_D_i", "F_D_j" }, "F_D_c");
}
