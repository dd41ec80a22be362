// Every engine, created through the slot's type switch: finite and allocation-free while
// processing; and the type switch itself under a render thread.
#include "support/CountingAllocator.h"
#include "fx/FxTestSupport.h"

#include <thread>

using namespace fxtest;

namespace
{
// One parameterised case: an engine type and a sample rate.
struct SweepCase
{
    int type;
    double rate;
};

std::string caseName (const testing::TestParamInfo<SweepCase>& info)
{
    // Produces names such as type3_48000, so a failing case shows its type and rate.
    return "type" + std::to_string (info.param.type) + "_" + std::to_string ((int) info.param.rate);
}

std::vector<SweepCase> sweepCases()
{
    std::vector<SweepCase> cases;
    // Types run from 1 to numTypes inclusive, and each is paired with every rate in
    // effecttest::sampleRates.
    for (int t = 1; t <= numTypes; ++t)
        for (double r : effecttest::sampleRates)
            cases.push_back ({ t, r });
    return cases;
}

class EngineSweep : public testing::TestWithParam<SweepCase>
{
};
} // namespace

TEST_P (EngineSweep, FiniteAndAllocationFreeOnSilenceAndFullScaleNoiseAtEveryBlockSize)
{
    const auto [type, rate] = GetParam();
    constexpr int maxBlock = 512;
    SlotRig rig (rate, maxBlock);
    rig.switchTo (type);
    // Confirms the switch took effect before any audio is processed.
    ASSERT_EQ (rig.engine().slotType, type);

    // Seeding with the type makes each case's parameter sequence reproducible.
    juce::Random rng (type);
    for (auto signal : { effecttest::Signal::silence, effecttest::Signal::noise })
    {
        auto buffer = effecttest::makeSignal (signal, 6000, rate, 2, type);
        int blockIndex = 0;
        for (int block : { 1, 7, 64, 333, maxBlock })
        {
            // Enough samples for four blocks plus a short remainder: for example 4 * 333 + 500 =
            // 1832 gives five full blocks and a final 167-sample block. Block size 1 runs 700
            // single-sample blocks.
            const int total = block == 1 ? 700 : 4 * block + 500;
            juce::AudioBuffer<float> work (2, total);
            for (int ch = 0; ch < 2; ++ch)
                work.copyFrom (ch, 0, buffer, ch, 0, total);
            // Counting covers only the processing loop; the buffer copies above it are not
            // counted.
            countAllocations = true;
            allocationCount = 0;
            for (int s = 0; s < total; s += block, ++blockIndex)
            {
                // Knobs, switches and the step flag move every few blocks, NaN among them.
                if (blockIndex % 3 == 0)
                {
                    auto& r = rig.rec();
                    // Knob values are drawn from -0.1 to 1.1, so they land slightly outside 0 to 1
                    // at both ends.
                    for (auto& k : r.knobs)
                        k = rng.nextFloat() * 1.2f - 0.1f;
                    // Every ninth block, one knob gets NaN, rotating through knobs 0 to 3; in the
                    // other updates that knob copies knobs[0].
                    r.knobs[(size_t) (blockIndex / 3) % 4] = blockIndex % 9 == 0 ? std::nanf ("") : r.knobs[0];
                    r.mix = rng.nextFloat();
                    for (auto& sw : r.switches)
                        sw = rng.nextBool();
                    // The gate position is random within the block, and the gate is on in three of
                    // four updates.
                    rig.setGate (rng.nextInt (juce::jmax (1, block)), rng.nextInt (4) != 0);
                }
                rig.run (work, s, std::min (block, total - s));
            }
            countAllocations = false;
            EXPECT_EQ (allocationCount.load(), 0) << "block " << block;
            ASSERT_TRUE (effecttest::allFinite (work)) << "block " << block;
            // After noise and out-of-range settings, the output peak must stay below 64.
            EXPECT_LT (effecttest::peak (work), 64.0f) << "block " << block;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (AllTypes, EngineSweep, testing::ValuesIn (sweepCases()), caseName);

TEST (SlotTypeSwitch, UnderARenderThreadBuildsOffTheAudioThreadAndTheRenderThreadNeverAllocates)
{
    SlotRig rig (48000.0, 256);
    // The four engine slots start on types 1 to 4.
    for (int k = 0; k < 4; ++k)
        rig.setType (1 + k, k);
    std::atomic<bool> stop { false };
    std::atomic<int> renderAllocations { 0 }, blocks { 0 };
    std::atomic<bool> finite { true };
    // One hit counter for each type value from 0 to numTypes, after clamping.
    std::array<std::atomic<int>, numTypes + 1> seen {};

    allocationCount = 0;
    std::thread render ([&]
    {
        auto noise = effecttest::makeSignal (effecttest::Signal::noise, 256, 48000.0);
        juce::AudioBuffer<float> buffer (2, 256);
        countAllocations = true;
        while (! stop.load())
        {
            for (int ch = 0; ch < 2; ++ch)
                buffer.copyFrom (ch, 0, noise, ch, 0, 256);
            juce::dsp::AudioBlock<float> block (buffer);
            rig.fx.process (juce::dsp::ProcessContextReplacing<float> (block));
            for (int k = 0; k < 4; ++k)
                ++seen[(size_t) juce::jlimit (0, numTypes, rig.engine (k).slotType)];
            if (! effecttest::allFinite (buffer))
                finite = false;
            ++blocks;
        }
        countAllocations = false;
        renderAllocations = allocationCount.load();
    });

    // The message side: keeps changing types (in and out of the table) and builds on request.
    juce::Random rng (5);
    // The message side keeps switching for about 2.5 seconds.
    const auto until = juce::Time::getMillisecondCounter() + 2500;
    while (juce::Time::getMillisecondCounter() < until)
    {
        // Types are drawn from -1 to numTypes + 1, so some lie outside the valid range; the slot
        // is also random.
        rig.setType (rng.nextInt (numTypes + 3) - 1, rng.nextInt (4));
        for (int i = 0; i < 8; ++i)
        {
            // buildRequestedEngines runs on this thread between short pauses while the render
            // thread keeps processing.
            rig.fx.buildRequestedEngines();
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    }
    stop = true;
    render.join();

    EXPECT_GT (blocks.load(), 100);
    EXPECT_EQ (renderAllocations.load(), 0);
    EXPECT_TRUE (finite.load());
    int typesHeard = 0;
    for (int t = 1; t <= numTypes; ++t)
        typesHeard += seen[(size_t) t].load() > 0 ? 1 : 0;
    // The render thread must have heard at least 12 different types.
    EXPECT_GE (typesHeard, 12);
}
