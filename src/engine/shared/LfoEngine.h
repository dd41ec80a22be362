#pragma once

#include "dsp/ModWaveformGenerator.h"
#include "dsp/VxSmoother.h"
#include "engine/shared/ModEngineBase.h"

/** LFO of a grid voice: a synced or free phase ramp shaped into one of eight waveforms,
    optionally squared, saturated, offset, smoothed, made bipolar, scaled and clipped. */
class VxLfoEngine : public VxPhasorModEngine<LfoSettings>
{
public:
    VxLfoEngine (int track, int slot, MasterData& data);
    ~VxLfoEngine() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void processBlock (juce::dsp::AudioBlock<float> block, bool noteHeld) override;
    void updateDispSig() override {}

    void handleParamMod (float& phase, float& offset, float& smooth, float& level);
    void processWaveform (juce::dsp::AudioBlock<float>& block, int waveform, bool invert);

    static constexpr float saturationNorm = 1.104791392982512f;   // 1 / tanh(1.5)
    static constexpr float smoothOffBelow = 0.00001f;
    static constexpr double levelRampSeconds = 0.001;

private:
    ModWaveformGenerator waveformGenerator;
    VxSmoother smoother;
    juce::dsp::LookupTableTransform<float> saturationCurve;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> levelRamp { 0.0f };
};
