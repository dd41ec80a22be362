// A steady-state grid block with all sixteen tracks playing allocates nothing.
#include "support/CountingAllocator.h"
#include "GridAllStagesOn.h"
#include "GridTestSupport.h"

using namespace gridtest;

TEST (GridAllocation, SixteenTracksWithEveryStageOnAllocateNothing)
{
    GridRig rig;
    switchEveryGridStageOn (rig.md, *rig.engine);
    // Four hundred warm-up blocks run before counting, so one-time setup falls outside the
    // measured stretch.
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
    // Over 600 blocks the sixteen tracks must average more than four active voices per block, so
    // the zero count covers blocks that really play.
    EXPECT_GT (voicesSounding, 600 * 4);
    for (int c = 0; c < 2; ++c)
    {
        // Only the last block is checked for finite samples.
        const auto range = rig.out.findMinMax (c, 0, blockSize);
        EXPECT_TRUE (std::isfinite (range.getStart()) && std::isfinite (range.getEnd()));
    }
}
