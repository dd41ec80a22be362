#pragma once

#include "dsp/VxSmoother.h"
#include "engine/shared/ModEngineBase.h"

/** Sample-and-hold of a grid voice: each wrap of a synced or free phase draws a new uniform
    random value (at most one per 512 samples) and holds it, as a step or, with glide, as a
    line from the previous value over one cycle; optionally bipolar, smoothed and scaled. */
class SahEngine : public VxPhasorModEngine<SahSettings>
{
public:
    SahEngine (int track, int slot, MasterData& data);
    ~SahEngine() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void processBlock (juce::dsp::AudioBlock<float> block, bool noteHeld) override;
    void updateDispSig() override {}

    void handleParamMod (float& smooth, float& level);

    /** Pins the random sequence (each instance starts from its own seed otherwise). */
    void setRandomSeed (juce::int64 seed) noexcept  { random.setSeed (seed); }

    float getHeldValue() const noexcept             { return heldValue; }

    static constexpr int minSpacing = 512;
    static constexpr float displayJitter = 0.0000001f;
    static constexpr float smoothOffBelow = 0.00001f;
    static constexpr double levelRampSeconds = 0.001;

private:
    void fillHeld (float* x, int from, int to, bool glide) noexcept;

    float lastPhase = 0.0f;
    float heldValue = 0.0f;
    int spacingCountdown = 0;
    float shownPhase = 0.0f, shownValue = 0.0f;
    VxSmoother smoother;
    juce::Random random;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> glideRamp { 0.0f };
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> levelRamp { 0.0f };
};
