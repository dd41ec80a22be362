// The step engine's block: voices, unit chain, unit level ramp, send buses and their returns,
// and the step-effect lane the step clock publishes.
#include "EngineTestSupport.h"
#include "engine/shared/VxSharedData.h"

using namespace enginetest;

namespace
{
constexpr int constantSlot = 1; // 0.5 on both channels

float unitLevelGain (float volume)
{
    const juce::SharedResourcePointer<SharedTable> table;
    return juce::jlimit (1.0e-7f, 0.9999999f, table->tables[SharedTable::unitLevel].processSample (volume));
}

/** Every step plays its sixteenth of the constant slot; only the steps in `on` sound. */
void playConstantSlot (EngineRig& rig, std::initializer_list<int> on)
{
    for (int p = 0; p < 32; ++p)
        for (int s = 0; s < 16; ++s)
        {
            rig.unitA (p).slices[(size_t) s] = { constantSlot, (float) s / 16.0f, (float) (s + 1) / 16.0f, 0.0f, 1.0f };
            rig.unitA (p).stepOn[(size_t) s] = std::find (on.begin(), on.end(), s) != on.end();
        }
}

std::vector<float> render (EngineRig& rig, int blocks, int channel)
{
    std::vector<float> out;
    for (int b = 0; b < blocks; ++b)
    {
        rig.block();
        out.insert (out.end(), rig.out.getReadPointer (channel), rig.out.getReadPointer (channel) + blockSize);
    }
    return out;
}
} // namespace

TEST (StepEngine, UnitChainRunsBeforeTheLevelRampWhichReachesItsTargetIn38Samples)
{
    // Two identical engines with the unit drive on; one changes its unit level. A level ramp
    // after the (non-linear) drive scales the output exactly by the ramp's value.
    EngineRig steady, changed;
    for (auto* rig : { &steady, &changed })
    {
        for (int p = 0; p < 32; ++p)
        {
            for (auto& slice : rig->unitA (p).slices)
                slice = { constantSlot, 0.0f, 1.0f, 0.0f, 1.0f }; // each voice outlasts its step
            auto& fx = rig->unitA (p).fx;
            fx.driveOn = true;
            fx.driveAmount.setValue (0.9f);
        }
        for (int b = 0; b < 20; ++b)
            rig->block();
    }
    changed.unitA().unitVolume = 0.35f;
    steady.block();
    changed.block();

    const float from = unitLevelGain (StepUnitData::defaultUnitVolume);
    const float to = unitLevelGain (0.35f);
    ASSERT_LT (to, 0.6f * from);
    const int rampSamples = (int) std::floor (0.0008 * sampleRate);
    ASSERT_EQ (rampSamples, 38);
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < blockSize; ++k)
        {
            const float a = steady.out.getSample (c, k);
            ASSERT_GT (std::abs (a), 0.05f) << "the steady engine sounds at " << k;
            const float expected = k < rampSamples - 1 ? from + (float) (k + 1) * (to - from) / (float) rampSamples : to;
            ASSERT_NEAR (changed.out.getSample (c, k) / a, expected / from, 1e-4f) << "channel " << c << " sample " << k;
        }
}

TEST (StepEngine, SendsReachTheirBusesAndTheReturnsAreAddedToBothChannels)
{
    struct Case { float delay, reverb; bool tail; };
    const Case cases[] = { { 0.0f, 0.0f, false }, { 1.0f, 0.0f, true }, { 0.0f, 1.0f, true } };
    for (const auto& c : cases)
    {
        EngineRig rig;
        playConstantSlot (rig, { 0 }); // one 3000-sample voice per bar
        for (int p = 0; p < 32; ++p)
        {
            rig.unitA (p).sendDelayBase = c.delay;
            rig.unitA (p).sendReverbBase = c.reverb;
        }
        const auto left = render (rig, 150, 0);
        rig.ppq = 0.0;
        rig.engine->reset();
        const auto right = render (rig, 150, 1);
        // The dry voice is over after 3000 samples; what follows comes from the buses.
        for (const auto* side : { &left, &right })
        {
            float tail = 0.0f;
            for (size_t k = 8000; k < side->size(); ++k)
                tail = std::max (tail, std::abs ((*side)[k]));
            if (c.tail)
                EXPECT_GT (tail, 1.0e-3f) << "delay " << c.delay << " reverb " << c.reverb;
            else
                EXPECT_EQ (tail, 0.0f);
        }
    }
}

TEST (StepEngine, StepEffectLanePublishesEachSlotsFlagAndOffsetPerStep)
{
    EngineRig rig;
    auto& fx = rig.md.stepModeData.stepFxData;
    for (int s = 0; s < 16; ++s)
    {
        fx.slots[0][0].stepOn[(size_t) s] = s % 2 == 0;
        fx.slots[1][0].stepOn[(size_t) s] = s == 3;
        fx.slots[2][0].stepOn[(size_t) s] = true;
        fx.slots[3][0].stepOn[(size_t) s] = false;
    }

    int lastStep = -1, changes = 0;
    for (int b = 0; b < 200; ++b)
    {
        rig.block();
        const int s = fx.laneStep;
        if (s == lastStep)
            continue;
        ASSERT_EQ (s, (lastStep + 1) % 16) << "forward, one step at a time";
        lastStep = s;
        ++changes;
        // The first sample of this block whose tick lies in step s.
        const auto& clk = rig.engine->getClockBlock();
        int first = 0;
        for (int i = 0; i < blockSize; ++i)
            if ((int) (clk.getSample (0, i) / 240.0f) % 16 == s)
            {
                first = i;
                break;
            }
        for (int k = 0; k < 4; ++k)
        {
            const bool on = fx.slots[(size_t) k][0].stepOn[(size_t) s];
            EXPECT_EQ (fx.slotGates[(size_t) k].on, on) << "slot " << k << " step " << s;
            // A gate opens 16 samples early so the effect can fade in.
            EXPECT_EQ (fx.slotGates[(size_t) k].startSample, on ? std::max (first - 16, 0) : first) << "slot " << k << " step " << s;
        }
    }
    EXPECT_GE (changes, 16);
}
