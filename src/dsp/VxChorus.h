#pragma once

#include "dsp/VxTptOnePole.h"
#include "dsp/VxCurveTable.h"
#include "dsp/VxStereoPhasor.h"

#include <array>
#include <vector>

/** Stereo chorus: the input is tone-filtered, run through a delay line swept by a stereo LFO
    with subtracted feedback, and blended with the dry signal. At most two channels. */
class VxChorus : public juce::dsp::ProcessorBase
{
public:
    VxChorus();
    ~VxChorus() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    void setRate (float hz);
    /** 0..1 -> 0.01 + 0.98 x. */
    void setDepth (float x);
    /** 0..1 -> 0.9 x^2. */
    void setFeedback (float x);
    /** 0..1 -> wet proportion 0.5 x, at most 0.5. */
    void setMix (float x);
    /** Centre delay in ms, 1..100. */
    void setCentreDelay (float ms);
    /** 0..1 -> channel 1 leads by half a cycle times x. */
    void setStereo (float x);
    /** 0..1 -> 20 Hz .. 1 kHz. */
    void setHpFreq (float x);
    /** 0..1 -> 800 Hz .. top (20 kHz, or 0.49 times the rate). */
    void setLpFreq (float x);

    float getMix() const noexcept { return mix; }
    float getDepth() const noexcept { return depth; }
    float getFeedback() const noexcept { return feedback; }
    float getCentreDelayMs() const noexcept { return centreDelayMs; }
    float getStereoOffset() const noexcept { return lfo.stereoOffsetValue; }
    float getLowPassCutoff() const noexcept { return lowPass.getCutoffFrequency(); }
    float getHighPassCutoff() const noexcept { return highPass.getCutoffFrequency(); }
    /** Transport start: the LFO restarts its cycle; the delay line keeps its signal. */
    void resetLfo() noexcept { lfo.reset(); }

    static constexpr int delayCapacity = 5000;
    static constexpr float wetInputGain = 0.15f, wetDelayGain = 1.15f, outputGain = 1.3f;

private:
    void update();

    VxCurveTable lfoShape;
    VxFracDelayLine delayLine;
    std::array<juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>, 2> centreDelay;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> depthRamp;
    std::vector<juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>> feedbackRamps;
    juce::dsp::DryWetMixer<float> mixer;
    std::vector<float> feedbackState;
    juce::AudioBuffer<float> lfoBuffer;
    std::vector<float> delayed;
    VxTptOnePole<float> lowPass, highPass;
    VxStereoPhasor lfo;
    double sampleRate = 44100.0;
    float maxLowPassFreq = 8000.0f;
    float samplesPerMs = 44.1f;
    float rate = 1.0f;
    float depth = 0.25f;
    float feedback = 0.0f;
    float mix = 0.5f;
    float centreDelayMs = 7.0f;
    float sweepMs = 5.0f;
    bool invertFeedback = false;
};

/** Stereo flanger: a swept delay with the tone filters and a saturating positive feedback
    inside the loop; the wet signal is the filtered delayed signal alone. At most two channels. */
class VxFlanger : public juce::dsp::ProcessorBase
{
public:
    VxFlanger();
    ~VxFlanger() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    void setRate (float hz);
    /** 0..1 -> 0.01 + 0.98 x. */
    void setDepth (float x);
    /** 0..1 -> 0.15 + 0.78 x^0.7. */
    void setFeedback (float x);
    /** Wet proportion 0..1. */
    void setMix (float x);
    void setCentreDelay (float ms);
    /** 0 raised cosine, 1 squared triangle; anything else throws when processing. */
    /** 0 or 1; other values are clamped so the shape lookup can never fail on the audio thread. */
    void setWaveIndex (int i) { waveIndex = juce::jlimit (0, 1, i); }
    int getWaveIndex() const noexcept { return waveIndex; }
    /** 0..1 -> stereo offset x^2 cycles, taken over at the next update. */
    void setStereo (float x);
    void setHpFreq (float x);

    float getFeedback() const noexcept { return feedback; }
    float getStereoOffset() const noexcept { return lfo.stereoOffsetValue; }
    float getLowPassCutoff() const noexcept { return lowPass.getCutoffFrequency(); }
    void resetLfo() noexcept { lfo.reset(); }

    static constexpr float sweepMs = 5.5f;
    static constexpr float extraDelaySamples = 31.0f;

private:
    void update();

    std::array<VxCurveTable, 2> lfoShapes;
    VxFracDelayLine delayLine;
    std::array<juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>, 2> centreDelay;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> depthRamp, stereoRamp;
    std::vector<juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>> feedbackRamps;
    juce::dsp::DryWetMixer<float> mixer;
    std::vector<float> feedbackState;
    juce::AudioBuffer<float> lfoBuffer;
    VxTptOnePole<float> highPass, lowPass;
    VxStereoPhasor lfo;
    double sampleRate = 44100.0;
    float samplesPerMs = 44.1f;
    float rate = 1.0f;
    float depth = 0.25f;
    float feedback = 0.0f;
    float mix = 0.5f;
    float centreDelayMs = 7.0f;
    int waveIndex = 0;
    bool invertFeedback = false;
};
