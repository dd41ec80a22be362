/*
 * Runs one step unit's effect chain. The constructor clamps the unit index and binds the
 * compressor to that unit's meter slot in the shared step data. prepare sizes a two-channel
 * scratch block, which the compressor, lo-fi and drive stages share as their dry buffer. process
 * re-reads the unit's record of the playing pattern on every block, then walks the four stage
 * positions in the stored order.
 */
#include "engine/shared/StepMode_UnitFx.h"

#include "model/MasterData.h"

namespace
{
    // Unit indexes outside 0..numUnits-1 are pulled to the nearest end, so -1 becomes unit 0; the
    // meter slot and the record lookup then stay in range.
    int clampUnit (int u) { return juce::jlimit (0, vxmodel::numUnits - 1, u); }
    // The lo-fi amounts are passed on limited to [0, 1], so a stored 1.3 arrives as 1.
    float unit01 (float v) { return juce::jlimit (0.0f, 1.0f, v); }
}

// comp is bound by reference to the meter slot of the clamped unit, the same index the record
// lookups use.
StepMode_UnitFx::StepMode_UnitFx (int u, MasterData& d, juce::dsp::AudioBlock<float>&)
    : unit (clampUnit (u)),
      comp (d.stepModeData.unitCompMeters[(size_t) clampUnit (u)]),
      data (d)
{
}

void StepMode_UnitFx::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    tiltEq.prepare (spec);
    comp.prepare (spec);
    lofi.prepare (spec);
    drive.prepare (spec);

    // Allocates two channels of at least one sample each (a maximumBlockSize of 0 still gives 1),
    // 16-byte aligned. Each prepare rebuilds the block, so the three stages get the dry pointer
    // again right after.
    scratch = juce::dsp::AudioBlock<float> (scratchMemory, 2, juce::jmax<size_t> (1, spec.maximumBlockSize), 16);
    scratch.clear();
    comp.setDryBlock (scratch);
    lofi.setDryBlock (scratch);
    drive.setDryBlock (scratch);
    reset();
}

void StepMode_UnitFx::reset()
{
    tiltEq.reset();
}

void StepMode_UnitFx::updateParams()
{
    // The record is fetched fresh for the clamped playing pattern, so a pattern change takes
    // effect at the next block.
    const auto& rec = data.stepModeData.samplerData.unit (unit, data.stepModeData.playingPatternClamped()).fx;
    fxOrder = rec.fxOrder.get();

    tiltOn = rec.tiltOn;
    // A switched-off stage keeps its last values, because values are pushed only while the stage
    // is on.
    if (tiltOn)
        tiltEq.updateParams (rec.tiltCenter.value, rec.tiltAmount.value, rec.tiltQ.value);

    compOn = rec.compOn;
    if (compOn)
        comp.updateParams (rec.compThreshold.value, rec.compRatio.value, rec.compAttack.value, rec.compRelease.value,
                           rec.compGain.value, rec.compMix.value, rec.compMakeup);

    lofiOn = rec.lofiOn;
    if (lofiOn)
        lofi.updateParams (rec.lofiType, unit01 (rec.lofiRate.value), unit01 (rec.lofiBits.value), unit01 (rec.lofiQuality.value),
                           unit01 (rec.lofiMix.value), rec.lofiHighpass.value, rec.lofiLowpass.value);

    driveOn = rec.driveOn;
    if (driveOn)
        drive.updateParams (rec.driveMode, rec.driveAmount.value, rec.driveGain.value, rec.driveMix.value);
}

void StepMode_UnitFx::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    updateParams();
    // Each of the four positions names a stage. A value outside 0..3 hits default and does
    // nothing, and a stage listed twice runs twice.
    for (const auto type : fxOrder)
    {
        switch (type)
        {
            case tiltStage:  if (tiltOn)  tiltEq.process (context); break;
            case compStage:  if (compOn)  comp.process (context);   break;
            case lofiStage:  if (lofiOn)  lofi.process (context);   break;
            case driveStage: if (driveOn) drive.process (context);  break;
            default: break;   // an empty position
        }
    }
}
