#pragma once

#include <juce_dsp/juce_dsp.h>
#include <tuple>

#include "dsp/VxBiquadCascade.h"

/** Mappings shared by the equalisers. */
namespace vx::eq
{
    /** fMin * (fMax / fMin)^x in double precision, at least 20 Hz. */
    float frequency (float x, float fMin, float fMax) noexcept;
    /** Linear factor of 24 * g - 12 dB (0 at or below -100 dB). */
    float gainFactor (float g) noexcept;
    float dbToGain (float db) noexcept;

    constexpr float minValue = 0.00000001f;
    constexpr float maxValue = 0.999999f;
    constexpr float minFrequency = 20.0f;
    constexpr float rampSeconds = 0.0005f;
    constexpr int subBlockSize = 64;
}

/** Master three-band EQ: low shelf, peak, high shelf, each with ramped frequency and gain.
    Transparent until its first settings; designs coefficients per 64-sample sub-block only
    for bands whose values move, and anew for all designed bands after a rate change. */
class EQ3 : public juce::dsp::ProcessorBase
{
public:
    /** low gain, low frequency, mid gain, mid frequency, high gain, high frequency (0..1). */
    using Params = std::tuple<float, float, float, float, float, float>;

    EQ3();
    ~EQ3() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    /** Once per block before process, while the EQ is switched on. */
    void updateParams (const Params& params);
    void updateParams (float lowGainValue, float lowFreqValue, float midGainValue,
                       float midFreqValue, float highGainValue, float highFreqValue);
    void updateFilterState();

    enum Band { low = 0, mid = 1, high = 2, numBands = 3 };

    /** Frequency in Hz of a band value over that band's range (at the prepared rate). */
    float bandFrequency (int band, float value) const noexcept;
    const juce::dsp::IIR::Coefficients<float>& getCoefficients (int band) const noexcept { return *filters.coefficients[(size_t) band]; }
    int getSmoothingActive() const noexcept { return smoothingActive; }
    float getFreqRangeTop() const noexcept { return freqRange[0][1]; }
    int getRampSteps() const noexcept { return rampSteps; }

    static constexpr float lowQ = 0.75f, midQ = 0.71f, highQ = 0.75f;
    static constexpr float maxShelfFreq = 22050.0f;

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    void designBand (int band);
    bool anyRampRunning() const noexcept;

    juce::dsp::ProcessSpec spec { 44100.0, 0, 0 };
    int smoothingActive = 0;
    /** Low shelf, peak, high shelf, in processing order. */
    VxBiquadCascade<numBands> filters;
    float freqRange[numBands][2] = { { 20.0f, 20000.0f }, { 20.0f, 20000.0f }, { 20.0f, 20000.0f } };
    Ramp gain[numBands], freq[numBands];
    /** Rate each band's coefficients were designed for; 0 while they are the flat placeholders. */
    double designedRate[numBands] = { 0.0, 0.0, 0.0 };
    int rampSteps = 0;
};

/** Unit tilt EQ: opposed low and high shelves on one centre frequency with a shared Q.
    Silent until its first settings, which design the shelves at once. */
class TiltEq : public juce::dsp::ProcessorBase
{
public:
    /** centre frequency, tilt, Q (0..1). */
    using Params = std::tuple<float, float, float>;

    TiltEq();
    ~TiltEq() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    /** Once per block before process, while the tilt EQ is switched on. */
    void updateParams (const Params& params);
    void updateParams (float centreValue, float tiltValue, float qValue);
    void updateFilterState();

    float centreFrequency (float value) const noexcept;
    const juce::dsp::IIR::Coefficients<float>& getLowCoefficients() const noexcept { return *shelves.coefficients[0]; }
    const juce::dsp::IIR::Coefficients<float>& getHighCoefficients() const noexcept { return *shelves.coefficients[1]; }
    int getSmoothingActive() const noexcept { return smoothingActive; }
    float getFreqRangeTop() const noexcept { return freqRange[1]; }

    static constexpr float maxShelfFreq = 22050.0f;
    static constexpr float constructionRampSeconds = 0.0004f;

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    void design();
    bool needsUpdate() const noexcept;

    juce::dsp::ProcessSpec spec { 44100.0, 0, 0 };
    int smoothingActive = 0;
    bool forceUpdate = true;
    /** Low shelf, high shelf, in processing order. */
    VxBiquadCascade<2> shelves;
    float freqRange[2] = { 50.0f, 12000.0f };
    Ramp lowGain, highGain, lowFreq, highFreq, lowQ, highQ;
    /** Rate the shelves were designed for; 0 while they are the silent placeholders. */
    double designedRate = 0.0;
};
