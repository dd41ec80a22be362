/*
 * Runs one grid-voice LFO per block. It reads the settings record, updates the phasor rate, and
 * optionally aligns to the host. It then writes the phase ramp into the block and reshapes it in
 * place. The order of stages matters: waveform, squaring and saturation work on 0..1 values, the
 * offset is added before smoothing, and the bipolar shift, level and final clip come last.
 */
#include "engine/shared/LfoEngine.h"

#include "model/MasterData.h"

#include <cmath>

VxLfoEngine::VxLfoEngine (int t, int s, MasterData& d) : VxPhasorModEngine (t, s, d)
{
    // A 128-point table of tanh(1.5x) over -1..1, scaled so that ±1 maps back to ±1.
    saturationCurve.initialise ([] (float x) { return std::tanh (1.5f * x) * saturationNorm; }, -1.0f, 1.0f, 128);
}

void VxLfoEngine::prepare (const juce::dsp::ProcessSpec& s)
{
    VxPhasorModEngine::prepare (s);
    phasor.prepare (s);
    smoother.prepare (s);
    // The level ramp lasts floor(0.001 × sample rate) samples, for example 44 at 44100 Hz.
    levelRamp.reset ((int) std::floor (levelRampSeconds * s.sampleRate));
}

void VxLfoEngine::reset()
{
    smoother.reset();
    phasor.reset();
    // After a reset the level starts at 0 and ramps to the record's level once handleParamMod sets
    // the target, which avoids a jump.
    levelRamp.setCurrentAndTargetValue (0.0f);
}

void VxLfoEngine::handleParamMod (float&, float&, float& smooth, float& level)
{
    // Values at or below the threshold switch smoothing off, which also lets the single-sample
    // read path be used.
    if (smooth > smoothOffBelow)
        smoother.setSmthTimeSec (sharedTable->lookup (SharedTable::smoothSeconds, smooth));
    else
        smoother.setSmthTimeSec (0.0f);

    // A non-finite level keeps the previous target.
    if (std::isfinite (level))
        levelRamp.setTargetValue (level);
}

void VxLfoEngine::processWaveform (juce::dsp::AudioBlock<float>& block, int waveform, bool invert)
{
    waveformGenerator.processLfoWaveform (block, waveform, invert);
}

void VxLfoEngine::processBlock (juce::dsp::AudioBlock<float> block, bool)
{
    auto& r = settings();
    const int n = (int) block.getNumSamples();
    if (n < 1 || block.getNumChannels() == 0)
        return;

    // While switched off, the phasor still advances by n samples so its phase stays continuous.
    // The output is zeroed and the display phase reads 0.
    if (! r.on)
    {
        updatePhasorRate();
        phasor.advance (n);   // nobody reads the ramp, but the phase runs on
        r.displayPhase = 0.0f;
        block.clear();
        return;
    }

    updatePhasorRate();
    // These are local copies; only smooth and level are read by handleParamMod, so phase and
    // offset pass through unchanged.
    float phase = r.phase, offset = r.offset, smooth = r.smooth, level = r.level;
    handleParamMod (phase, offset, smooth, level);

    // Alignment has to happen before phasor.process so that this block's ramp starts from the
    // aligned position.
    if (wantsHostSync (r.sync))
        syncToHost (hostPosition(), false);

    phasor.setPhaseOffset (phase);
    phasor.process (block, n);
    auto ch0 = block.getSingleChannelBlock (0);
    const int waveform = juce::jlimit (0, (int) ModWaveformGenerator::numWaveforms - 1, (int) r.waveform);
    // Every stage after the waveform works sample by sample, except the smoother.
    if (readIndex >= 0 && ! smoother.isActive())
        waveformGenerator.processLfoWaveformAt (ch0, waveform, r.invert, readIndex, n - 1);
    else
        waveformGenerator.processLfoWaveform (ch0, waveform, r.invert);

    if (r.exponential)
        block.multiplyBy (block);   // squares every sample

    if (r.saturate)
    {
        auto* x = block.getChannelPointer (0);
        for (int i = 0; i < n; ++i)
            x[i] = saturationCurve.processSampleUnchecked (juce::jlimit (-1.0f, 1.0f, x[i]));
    }

    // Offset 0.5 gives no shift, 0.75 gives +0.5 and 0 gives -1. The clip at the end brings the
    // result back into range.
    const float shift = 2.0f * offset - 1.0f;
    if (shift != 0.0f && std::isfinite (shift))
        block.add (shift);

    if (smoother.isActive())
        smoother.process (block, n);

    // Moves 0..1 to -0.5..0.5.
    if (r.bipolar)
        block.add (-0.5f);

    applyLevel (block, levelRamp);

    const float lo = r.bipolar ? -0.5f : 0.0f;
    const float hi = r.bipolar ? 0.5f : 1.0f;
    auto* x = block.getChannelPointer (0);
    // A final clip into the unipolar or bipolar range; for example, 1.3 after the offset becomes
    // 1.
    for (int i = 0; i < n; ++i)
        x[i] = juce::jlimit (lo, hi, x[i]);

    r.displayPhase = phasor.getCurPhasePos();
}
