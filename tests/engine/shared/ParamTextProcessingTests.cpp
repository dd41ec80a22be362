#include "BusTestSupport.h"

#include "engine/shared/MasterFxEngine.h"
#include "engine/shared/SendFX_Delay.h"
#include "engine/shared/SendFX_Reverb.h"
#include "params/Tromblet2_ParamProfile.h"

#include <cmath>
#include <functional>

// A host shows the value texts; each test pins one parameter's text to what the processing
// does with the same value, at the ends and the middle of its range.
namespace
{
    constexpr int blockSize = 256;
    const float probeValues[] = { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f };

    struct Shown
    {
        double value;       // in the processing's unit (Hz, ms, %)
        double resolution;  // one unit of the last digit shown
    };

    /** The number a text shows, in Hz for "kHz" texts, and the step of its last digit. */
    Shown parseText (const juce::String& text)
    {
        const auto number = text.upToFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf ("%", false, false)
                                .upToFirstOccurrenceOf ("Hz", false, false).trim();
        const auto decimals = number.containsChar ('.') ? number.length() - number.indexOfChar ('.') - 1 : 0;
        const auto scale = text.contains ("kHz") ? 1000.0 : 1.0;
        return { number.getDoubleValue() * scale, std::pow (10.0, -decimals) * scale };
    }

    struct TextFixture : ::testing::Test
    {
        BusModel model;
        MasterData& md = *model.md;
        Tromblet2_ParamProfile profile;

        juce::String textOf (const char* id, float v)
        {
            const auto index = profile.getParamIndexFromString (id);
            return profile.valueToTextFuncs[(size_t) index] (v, 0);
        }

        template <typename Bus>
        void runBlocks (Bus& bus, int blocks)
        {
            Stereo s ((size_t) (blockSize * blocks));
            runBus (bus, s, nullptr, blockSize);
        }

        /** For every probe value: set the parameter, let `processing` report its number and
            compare it with the text, within the text's last digit. */
        void expectTextMatches (const char* id, const std::function<double (float)>& processing, double slack = 0.0)
        {
            for (auto v : probeValues)
            {
                md.setParamVal (id, v);
                const auto text = textOf (id, v);
                const auto shown = parseText (text);
                const auto actual = processing (v);
                EXPECT_NEAR (shown.value, actual, shown.resolution + slack) << id << " at " << v << ": \"" << text << "\"";
            }
        }
    };
}

TEST_F (TextFixture, DelayHighPassShowsTheLoopCutoff)
{
    SendFX_Delay bus (md, true);
    bus.prepare ({ 48000.0, blockSize, 2 });
    expectTextMatches ("F_C_j", [&] (float) { runBlocks (bus, 60); return (double) bus.getHighPassCutoff(); });
}

TEST_F (TextFixture, DelayLowPassShowsTheLoopCutoff)
{
    SendFX_Delay bus (md, true);
    bus.prepare ({ 48000.0, blockSize, 2 });
    expectTextMatches ("F_C_k", [&] (float) { runBlocks (bus, 60); return (double) bus.getLowPassCutoff(); });
}

TEST_F (TextFixture, FreeTimeShowsTheDelayTime)
{
    md.setParamVal ("F_C_b", 0.0f);
    SendFX_Delay bus (md, true);
    bus.prepare ({ 48000.0, blockSize, 2 });
    expectTextMatches ("F_C_f", [&] (float) { runBlocks (bus, 1); return 1000.0 * bus.getTimeLeft(); });
}

TEST_F (TextFixture, TimeOffsetShowsTheRightChannelsTime)
{
    SendFX_Delay bus (md, true);
    bus.prepare ({ 48000.0, blockSize, 2 });
    expectTextMatches ("F_C_h", [&] (float)
    {
        runBlocks (bus, 1);
        return 100.0 * ((double) bus.getTimeRight() / (double) bus.getTimeLeft() - 1.0);
    });
}

TEST_F (TextFixture, DelayModRateShowsTheLfoRate)
{
    SendFX_Delay bus (md, true);
    bus.prepare ({ 48000.0, blockSize, 2 });
    expectTextMatches ("F_C_m", [&] (float) { runBlocks (bus, 1); return (double) bus.getModRateHz(); });
}

TEST_F (TextFixture, ReverbHighPassShowsTheInputCutoff)
{
    SendFX_Reverb bus (md, true);
    bus.prepare ({ 48000.0, blockSize, 2 });
    expectTextMatches ("F_D_e", [&] (float) { runBlocks (bus, 30); return (double) bus.getHighPassCutoff(); });
}

TEST_F (TextFixture, ReverbLowPassShowsTheInputCutoff)
{
    SendFX_Reverb bus (md, true);
    bus.prepare ({ 48000.0, blockSize, 2 });
    expectTextMatches ("F_D_f", [&] (float) { runBlocks (bus, 30); return (double) bus.getLowPassCutoff(); });
}

TEST_F (TextFixture, ReverbModRateShowsTheChorusAndTankRate)
{
    SendFX_Reverb bus (md, true);
    bus.prepare ({ 48000.0, blockSize, 2 });
    expectTextMatches ("F_D_g", [&] (float) { runBlocks (bus, 1); return (double) bus.getModRateHz(); });
    md.setParamVal ("F_D_g", 0.3f);
    runBlocks (bus, 1);
    EXPECT_NEAR (bus.getModRateHz(), 0.125f, 0.001f);   // the default runs at 0.125 Hz
}

TEST_F (TextFixture, PreDelayShowsThePreDelay)
{
    const double rate = 48000.0;
    SendFX_Reverb bus (md, true);
    bus.prepare ({ rate, blockSize, 2 });
    expectTextMatches ("F_D_b", [&] (float)
    {
        runBlocks (bus, 1);
        return 1000.0 * (double) bus.getDiffuser().getPreDelayTarget() / rate;
    });
}

// The release the master compressor runs at, read back from its coefficient.
TEST_F (TextFixture, MasterCompReleaseShowsTheCompressorsRelease)
{
    const double rate = 8000.0;   // the lowest rate keeps the coefficient far from 1
    juce::dsp::AudioBlock<float> unused;
    MasterFxChain chain (md, unused, true);
    chain.prepare ({ rate, blockSize, 2 });
    chain.reset();
    md.setParamVal ("I_B_a", 1.0f);
    juce::AudioBuffer<float> buf (2, blockSize);
    expectTextMatches ("I_B_e", [&] (float)
    {
        for (int b = 0; b < 20; ++b)
        {
            buf.clear();
            chain.processBlock (buf);
        }
        const auto coef = (double) chain.getComp().getCompressor().getReleaseCoef();
        const auto samples = (double) VxCompressor::timeConstLog / std::log (coef);
        return samples / (0.001 * rate);
    }, 1.0);
}
