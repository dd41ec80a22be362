#pragma once

#include "dsp/VxLadderFilter.h"
#include "dsp/VxTptOnePole.h"
#include "fx/VxFxEngineBase.h"

/** A 24 dB per octave ladder low-pass at twice the sample rate; the gate's dry path is
    delayed by the oversampler's latency. No slot type creates it. */
class VxLadderEngine : public VxFxEngineBase
{
public:
    VxLadderEngine (int slotIndex, int fxId, MasterData& data);
    ~VxLadderEngine() override;
    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    void reset() override;
    void process (const Context& context) override;
    int getNumLatency() override;
    void updateParams (Block&, int);

    float cutoffFor (float x) const noexcept { return cutoffCurve.processSample (vxfx::clip (x, 0.00001f, 1.0f)); }

    static constexpr int chunk = 64, maxDryDelay = 64;
    VxLadderFilter<float> filter;

private:
    float cutoffTarget = 1.0f;
    Ramp resonance { 0.0f }, drive { 1.0f };
    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler;
    juce::dsp::LookupTableTransform<float> cutoffCurve;
    VxFracDelayLine dryDelay;
    float latency = 0.0f;
};
