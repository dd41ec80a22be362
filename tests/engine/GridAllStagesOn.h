#pragma once

// Grid mode under full load, shared by the allocation test and the engine benchmark: all
// sixteen tracks playing blocks of one to four steps with every lane on (rolls included) and
// every voice stage on: drive, tilt EQ, compressor, lo-fi, ring modulator, both sends and
// four modulators routed per track.

#include "engine/GridMode_Engine.h"
#include "model/MasterData.h"

inline void switchEveryGridStageOn (MasterData& md, GridMode_Engine& engine)
{
    auto& pat = md.gridSeqData.patterns[0];
    for (int t = 0; t < 16; ++t)
    {
        const auto ti = (size_t) t;
        engine.sampler.updateTrkSampleAssign (t, t % 3, 0.05f * (float) (t % 8), 0.05f * (float) (t % 8) + 0.1f);
        auto& r = md.gridSamplers[ti];
        r.filterDriveOn = true;
        r.filterDrive.value = 0.3f;
        r.resonance.value = 0.4f;
        r.cutoff.value = 0.7f;
        r.trigDelay.value = 0.2f;
        r.fx.tiltOn = r.fx.compOn = r.fx.lofiOn = r.fx.ringOn = true;
        r.fx.sendDelay.value = 0.5f;
        r.fx.sendReverb.value = 0.5f;
        r.lfos[0].on = r.lfos2d[1].on = r.sahs[0].on = r.envs[1].on = true;
        r.cutoff.handleParamVals ("A_A_h1", 5.0f);
        r.cutoff.handleParamVals ("A_A_h2", 0.5f);
        r.pan.handleParamVals ("A_A_o1", 3.0f);
        r.pan.handleParamVals ("A_A_o2", 0.5f);
        r.volume.handleParamVals ("A_A_p3", 14.0f);
        r.volume.handleParamVals ("A_A_p4", 0.3f);
        r.fx.ringFreq.handleParamVals ("X_A_D_b1", 9.0f);
        r.fx.ringFreq.handleParamVals ("X_A_D_b2", 0.4f);

        pat.stepLaneOn[ti].fill (true);
        for (size_t s = 0; s < 32; ++s)
        {
            pat.rollLane[ti][s] = (int) s % 3;
            pat.stepShape[ti][s] = (int) s % 3;
        }
        pat.trackLength[ti] = 7 + t;
        pat.trackDirection[ti] = t % 6;
        const int len = 1 + t % 4;
        pat.blocks[ti].clear();
        for (int s = 0; s + len <= 32; s += len)
            pat.blocks[ti].push_back ({ s, s + len });
    }
    md.gridSeqData.patternDataChanged = true;
}
