// The whole step-mode playing path allocates nothing once it runs: triggers, voice starts and
// steals, rolls, every effect, and a transport stop and restart that resets the buses.
#include "EngineTestSupport.h"
#include "support/CountingAllocator.h"
#include "support/FullStepLoad.h"
#include "GridAllStagesOn.h"
#include "GridTestSupport.h"

using namespace enginetest;

namespace
{
/** Two bars playing, a few stopped blocks, then a restart from the top (a fresh start resets
    the engine and its buses). Returns the peak output level. */
float playStopAndRestart (EngineRig& rig)
{
    float peak = 0.0f;
    rig.ppq = 0.0;
    for (int b = 0; b < 400; ++b)
    {
        rig.block();
        peak = std::max (peak, rig.out.getMagnitude (0, blockSize));
    }
    for (int b = 0; b < 10; ++b)
        rig.block (false);
    rig.ppq = 0.0;
    for (int b = 0; b < 200; ++b)
    {
        rig.block();
        peak = std::max (peak, rig.out.getMagnitude (1, blockSize));
    }
    return peak;
}
} // namespace

TEST (EngineAllocation, PlayingStoppingAndRestartingAllocatesNothing)
{
    EngineRig rig;
    vxtest::configureFullStepLoad (rig.md, 2);
    // Whole-slot slices outlast their step: the fifth start steals a voice.
    for (int p = 0; p < 32; ++p)
        for (int s = 0; s < 16; s += 2)
            rig.unitA (p).slices[(size_t) s] = { 0, 0.0f, 1.0f, 0.0f, 1.0f };

    EXPECT_GT (playStopAndRestart (rig), 0.01f) << "the first pass plays";

    allocationCount = 0;
    countAllocations = true;
    const float peak = playStopAndRestart (rig);
    countAllocations = false;
    EXPECT_GT (peak, 0.01f);
    EXPECT_EQ (allocationCount.load(), 0);
}

// A steady-state grid block with all sixteen tracks playing allocates nothing.
TEST (GridAllocation, SixteenTracksWithEveryStageOnAllocateNothing)
{
    gridtest::GridRig rig;
    switchEveryGridStageOn (rig.md, *rig.engine);
    for (int b = 0; b < 400; ++b)
        rig.block();

    int voicesSounding = 0;
    allocationCount = 0;
    countAllocations = true;
    for (int b = 0; b < 600; ++b)
    {
        rig.block();
        for (int t = 0; t < 16; ++t)
            voicesSounding += rig.voice (t).isVoiceActive() ? 1 : 0;
    }
    countAllocations = false;
    EXPECT_EQ (allocationCount.load(), 0);
    EXPECT_GT (voicesSounding, 600 * 4);
    for (int c = 0; c < 2; ++c)
    {
        const auto range = rig.out.findMinMax (c, 0, blockSize);
        EXPECT_TRUE (std::isfinite (range.getStart()) && std::isfinite (range.getEnd()));
    }
}
