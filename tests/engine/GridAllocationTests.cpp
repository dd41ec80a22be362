// A steady-state grid block with all sixteen tracks playing allocates nothing.
#include "support/CountingAllocator.h"
#include "GridTestSupport.h"

using namespace gridtest;

namespace
{
/** Sixteen tracks with blocks of one to four steps, every lane on (rolls included), and
    every voice stage switched on: drive, tilt EQ, compressor, lo-fi, ring modulator, sends,
    four modulators routed. */
void everyStageOn (GridRig& rig)
{
    for (int t = 0; t < 16; ++t)
    {
        rig.assign (t, t % 3, 0.05f * (float) (t % 8), 0.05f * (float) (t % 8) + 0.1f);
        auto& r = rig.track (t);
        r.filterDriveOn = true;
        r.filterDrive.value = 0.3f;
        r.resonance.value = 0.4f;
        r.cutoff.value = 0.7f;
        r.fx.tiltOn = r.fx.compOn = r.fx.lofiOn = r.fx.ringOn = true;
        r.fx.sendDelay.value = 0.5f;
        r.fx.sendReverb.value = 0.5f;
        r.cutoff.handleParamVals ("A_A_h1", 5.0f);
        r.cutoff.handleParamVals ("A_A_h2", 0.5f);
        r.pan.handleParamVals ("A_A_o1", 3.0f);
        r.pan.handleParamVals ("A_A_o2", 0.5f);
        r.trigDelay.value = 0.2f;
        r.lfos[0].on = r.lfos2d[1].on = r.sahs[0].on = r.envs[1].on = true;
        r.volume.handleParamVals ("A_A_p3", 14.0f);
        r.volume.handleParamVals ("A_A_p4", 0.3f);
        r.fx.ringFreq.handleParamVals ("X_A_D_b1", 9.0f);
        r.fx.ringFreq.handleParamVals ("X_A_D_b2", 0.4f);

        auto& pat = rig.pattern();
        pat.stepLaneOn[(size_t) t].fill (true);
        const int len = 1 + t % 4;
        for (int s = 0; s < 32; ++s)
        {
            pat.rollLane[(size_t) t][(size_t) s] = s % 3;
            pat.stepShape[(size_t) t][(size_t) s] = s % 3;
        }
        pat.trackLength[(size_t) t] = 7 + t;
        pat.trackDirection[(size_t) t] = t % 6;
        auto& blocks = pat.blocks[(size_t) t];
        blocks.clear();
        for (int s = 0; s + len <= 32; s += len)
            blocks.push_back ({ s, s + len });
    }
    rig.md.gridSeqData.patternDataChanged = true;
}
} // namespace

TEST (GridAllocation, SixteenTracksWithEveryStageOnAllocateNothing)
{
    GridRig rig;
    everyStageOn (rig);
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
