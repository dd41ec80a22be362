#pragma once

#include "model/MasterData.h"

// The heaviest step-mode setting: every step on and rolling through lane E, four-voice poly
// on slices that outlast their step (so voices are stolen), every unit effect, both sends and
// every master stage. Shared by the allocation tests and the engine benchmark.
namespace vxtest
{
inline void configureFullStepLoad (MasterData& md, int numSlotsUsed = 3)
{
    auto& sd = md.stepModeData;
    for (int p = 0; p < 32; ++p)
    {
        auto& u = sd.samplerData.units[0][(size_t) p];
        u.mono = false;
        u.sendDelayBase = 0.5f;
        u.sendReverbBase = 0.5f;
        u.filterDrive = 0.3f;
        u.resonance = 0.4f;
        u.cutoffBase = 0.7f;
        u.lanes.E.on = true;
        for (int s = 0; s < 16; ++s)
        {
            u.slices[(size_t) s] = { s % numSlotsUsed, s / 16.0f, (s + 1) / 16.0f, 0.0f, 1.0f };
            u.stepOn[(size_t) s] = true;
            u.lanes.E.stepValues[(size_t) s] = 3;
            u.lanes.E.stepChoices[(size_t) s] = 1 + s % 3;
        }
        u.fx.tiltOn = u.fx.compOn = u.fx.lofiOn = u.fx.driveOn = true;
    }
    sd.masterFx.eqOn = sd.masterFx.compOn = sd.masterFx.clipOn = true;
    md.masterVolume = 0.8f;
}
} // namespace vxtest
