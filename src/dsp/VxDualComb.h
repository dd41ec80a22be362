#pragma once

#include <juce_dsp/juce_dsp.h>

#include "dsp/VxOwnedBlock.h"
#include "dsp/VxSlide.h"

#include <array>
#include <vector>

/** Stereo comb resonator: per channel a feedback comb through tanh, a 120 Hz high-pass and a
    13 kHz low-pass, then a Schroeder allpass diffuser whose coefficient is the tone; delay
    times glide per sample; cross mode couples the channels (ping-pong). Two channels;
    process allocates nothing. */
class VxDualComb : public juce::dsp::ProcessorBase
{
public:
    VxDualComb();
    ~VxDualComb() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    void setDelayRaw (float combDelay, bool combSync, float diffuserDelay, bool diffuserSync);
    void forceToSetDelayTime (float combDelay, bool combSync, float diffuserDelay, bool diffuserSync);
    void setFb (float amount, bool cross);
    void setTone (float x);
    void setGain (float x);
    void setMix (float x);
    void updateDelayTime (int numSamples);

    /** Delay in seconds of a 0..1 setting in the short (1..35 ms) or long (1..300 ms) range. */
    static float delaySeconds (float raw, bool longRange) noexcept;
    /** Loop drive 0.3 + 0.699 feedback^0.3. */
    static float loopDrive (float feedback) noexcept;

    float getToneTarget() const noexcept        { return toneSmoother.getTargetValue(); }
    float getCombDelay() const noexcept         { return currentDelays[0]; }
    float getDiffuserDelay() const noexcept     { return currentDelays[1]; }

    static constexpr float smootherBaseHz = 9.0f;
    static constexpr float highPassHz = 120.0f;
    static constexpr float lowPassHz = 13000.0f;
    static constexpr float crossCombFactor = 1.1f;
    static constexpr float crossDiffuserFactor = 0.9f;
    static constexpr float maxDelaySeconds = 0.5f;

    /** A two-channel ring read with first-order allpass interpolation. */
    struct DelayBuffer
    {
        void prepare (float rate);
        void clear() noexcept;
        float read (size_t ch, float seconds) noexcept;
        void write (size_t ch, float x) noexcept;
        void snapStates() noexcept;

        float rate = 1000.0f;
        int size = 1;
        std::array<std::vector<float>, 2> ring;
        std::array<int, 2> writePos {};
        std::array<float, 2> state {};
        float lastDelay = -1.0f;
        int whole = 0;
        float coef = 1.0f;
    };

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    float sampleRate = 44100.0f;
    std::array<float, 2> combInputs {}, allpassStates {}, currentDelays {};
    float combDelayRaw = 0.0f, diffuserDelayRaw = 0.0f;
    bool combSynced = false, diffuserSynced = false, crossFeedback = false;
    Ramp feedbackSmoother { 0.5f }, toneSmoother { 0.5f };
    DelayBuffer combLine, allpassLine;
    juce::dsp::FirstOrderTPTFilter<float> lowPass, highPass;
    juce::dsp::Gain<float> outputGain;
    juce::dsp::DryWetMixer<float> mixer;
    vx::vxdsp::VxDynSmoother<float> delaySmoother;
    VxOwnedBlock delayTimes;
};
