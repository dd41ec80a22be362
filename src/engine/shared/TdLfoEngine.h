#pragma once

#include "engine/shared/ModEngineBase.h"
#include "engine/shared/TwodLfoShapeHelper.h"

/** 2D LFO of a grid voice: a synced or free phase drives one of six figures; X and Y go to
    the block's channels 0 and 1, scaled by the size and halved into [-0.5, 0.5]. */
class TdLfoEngine : public VxPhasorModEngine<TdLfoSettings>
{
public:
    TdLfoEngine (int track, int slot, MasterData& data);
    ~TdLfoEngine() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void processBlock (juce::dsp::AudioBlock<float> block, bool noteHeld) override;
    void updateDispSig() override {}

    void handleParamMod (float& shape, float& size);
    void processShape (juce::dsp::AudioBlock<float>& xBlock, juce::dsp::AudioBlock<float>& yBlock, float);


    static constexpr float minSize = 0.0000001f;
    static constexpr float maxSize = 0.9999999f;
    static constexpr double shapeRampSamples = 512.0;

private:
    float lastX = 0.0f, lastY = 0.0f;
    TwodLfoShapeHelper shapeHelper;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> shapeRamp { 0.0f };
};
