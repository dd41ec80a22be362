#pragma once

#include "engine/shared/ModEngineBase.h"
#include "engine/shared/TwodLfoShapeHelper.h"

struct TdLfoSettings;

/** 2D LFO of a grid voice: a synced or free phase drives one of six figures; X and Y go to
    the block's channels 0 and 1, scaled by the size and halved into [-0.5, 0.5]. */
class TdLfoEngine : public VxModEngineBase
{
public:
    TdLfoEngine (int track, int slot, MasterData& data);
    ~TdLfoEngine() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void processBlock (juce::dsp::AudioBlock<float> block, bool noteHeld) override;
    void updateDispSig() override {}
    void syncToHost (float ppq, bool force) override;

    void updatePhasorRate();
    void updatePhasorRateWithoutMod (bool);
    void handleParamMod (float& shape, float& size);
    void processShape (juce::dsp::AudioBlock<float>& xBlock, juce::dsp::AudioBlock<float>& yBlock, float);

    VxSimdPhasor& getPhasor() noexcept  { return phasor; }

    static constexpr float minSize = 0.0000001f;
    static constexpr float maxSize = 0.9999999f;
    static constexpr double shapeRampSamples = 512.0;

private:
    TdLfoSettings& settings() const noexcept;

    float lastX = 0.0f, lastY = 0.0f;
    VxSimdPhasor phasor;
    TwodLfoShapeHelper shapeHelper;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> shapeRamp { 0.0f };
};
