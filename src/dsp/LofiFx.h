#pragma once

#include <juce_dsp/juce_dsp.h>
#include <tuple>
#include <vector>

#include "dsp/VxDeltaSigma.h"
#include "dsp/VxDryWetMixer.h"
#include "dsp/VxFxOnePole.h"

/** Sample-rate reducer: holds samples at a target rate measured against a 44.1 kHz
    reference, ramped per sample; one hold counter shared by the channels (at most two). */
class VxSrr : public juce::dsp::ProcessorBase
{
public:
    VxSrr();
    ~VxSrr() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    /** 0..1 -> 100 Hz .. 44054 Hz. */
    void setSrFactor (float factor);
    static int rateForFactor (float factor) noexcept;

    int getTargetRate (size_t channel = 0) const noexcept { return rateRamps[channel].getTargetValue(); }
    int getCurrentRate (size_t channel = 0) const noexcept { return rateRamps[channel].getCurrentValue(); }
    int getHoldPhase() const noexcept { return holdPhase; }

    static constexpr int referenceRate = 44100;
    static constexpr float rampSeconds = 0.05f;

private:
    float sampleRate = 44100.0f;
    std::vector<juce::SmoothedValue<int, juce::ValueSmoothingTypes::Linear>> rateRamps;
    int holdPhase = 0;
    float heldSample[2] = { 0.0f, 0.0f };
};

/** Quantiser between a "quality" gain pair: 0 first-order delta-sigma with dither,
    1 second-order delta-sigma, 2 rounding with dither; other modes only apply the gains. */
class VxBitCrusher : public juce::dsp::ProcessorBase
{
public:
    VxBitCrusher();
    ~VxBitCrusher() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    void setQuantizeMode (int newMode) noexcept { mode = newMode; }
    int getQuantizeMode() const noexcept { return mode; }
    void setBitFactor (float x) { bitFactor.setTargetValue (x); }
    void setQualityFactor (float q);

    /** Quality gain into the quantiser for q in 0..1 (1/g comes out of it). */
    static float qualityGain (float q, int mode) noexcept;

    float levelsFor (float x) const noexcept { return levelsCurve.processSample (x); }
    float stepFor (float x) const noexcept { return stepCurve.processSample (x); }
    float getPreGainTarget() const noexcept { return preGain.getGainLinear(); }
    float getPostGainTarget() const noexcept { return postGain.getGainLinear(); }
    float getIntegrator1 (int ch) const noexcept { return integrator1[ch]; }
    float getIntegrator2 (int ch) const noexcept { return integrator2[ch]; }

    static constexpr float ditherAmount = 0.00001526f;
    static constexpr float gateFirstOrder = vx::deltasigma::gateFirstOrder;  // below it the input counts as 0
    static constexpr float gateSecondOrder = vx::deltasigma::gateSecondOrder;
    static constexpr float gainRampSeconds = 0.01f;
    static constexpr float bitRampSeconds = 0.0001f;

private:
    void quantise (juce::dsp::AudioBlock<float>& block, const float* dither, int n, float x) noexcept;
    void makeDither (int n) noexcept;
    void stateCare() noexcept;

    /** The quantisers' floor instruction is there (chosen once, off the audio thread). */
    const bool useSse41;
    float sampleRate = 44100.0f;
    int mode = 0;
    float integrator1[2] = { 0.0f, 0.0f }, integrator2[2] = { 0.0f, 0.0f }, lastOutput[2] = { 0.0f, 0.0f };
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> bitFactor;
    juce::dsp::Gain<float> preGain, postGain;
    juce::Random random;
    juce::HeapBlock<float> noise;
    size_t noiseSize = 0;
    juce::dsp::LookupTableTransform<float> levelsCurve, stepCurve;
};

/** Lo-fi stage: reducer, crusher, one-pole high-pass and low-pass tone, dry/wet mix.
    The owner supplies the dry-sample memory. */
class LofiFx : public juce::dsp::ProcessorBase
{
public:
    /** quantise mode, rate, bits, quality, mix, high-pass tone, low-pass tone (floats 0..1). */
    using Params = std::tuple<int, float, float, float, float, float, float>;

    LofiFx();
    ~LofiFx() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    /** Once per block before process, while the lo-fi is switched on. */
    void updateParams (const Params& params);
    void updateParams (int quantiseMode, float rate, float bits, float quality, float mix,
                       float highTone, float lowTone);

    void setDryBlock (const juce::dsp::AudioBlock<float>& block) { mixer.setDryBlock (block); }
    VxDryWetMixer<float>& getMixer() noexcept { return mixer; }
    VxSrr& getReducer() noexcept { return reducer; }
    VxBitCrusher& getCrusher() noexcept { return crusher; }

    bool isHighPassOn() const noexcept { return highPassOn; }
    bool isLowPassOn() const noexcept { return lowPassOn; }
    float getHighPassCutoff() const noexcept { return highPass.getCutoffFrequency(); }
    float getLowPassCutoff() const noexcept { return lowPass.getCutoffFrequency(); }

    static constexpr float toneRampSeconds = 0.0004f;

private:
    void applyHighTone();
    void applyLowTone();
    void runFilter (VxFxOnePole& filter, juce::dsp::AudioBlock<float>& block);

    juce::dsp::ProcessSpec spec { 44100.0, 0, 0 };
    VxSrr reducer;
    VxBitCrusher crusher;
    VxFxOnePole highPass, lowPass;
    bool highPassOn = true, lowPassOn = true;
    VxDryWetMixer<float> mixer;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> highCut { 0.1f }, lowCut { 0.99f };
    float highCutRange[2] = { 20.0f, 1500.0f };
    float lowCutRange[2] = { 100.0f, 21000.0f };
};
