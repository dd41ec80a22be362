// The whole step-mode playing path allocates nothing once it runs: triggers, voice starts and
// steals, rolls, every effect, and a transport stop and restart that resets the buses.
#include "EngineTestSupport.h"
#include "support/CountingAllocator.h"
#include "support/FullStepLoad.h"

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
