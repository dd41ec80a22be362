#pragma once

#include <juce_dsp/juce_dsp.h>

/** Sidechain ducker: turns a source block into a per-sample gain curve
    (pushSourceSamples) and applies it to an effect block (processBlock). */
class VxDucker_Engine : public juce::dsp::ProcessorBase
{
public:
    VxDucker_Engine();
    ~VxDucker_Engine() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    /** Not used: the owners call pushSourceSamples and processBlock. */
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override;

    /** Sensitivity 0..1 -> 7 * x^1.3. */
    void setSens (float x);
    /** 0..1 -> 3 ms .. about 1405 ms. */
    void setAttack (float x);
    /** 0..1 -> 20.1 ms .. 1500 ms. */
    void setRelease (float x);

    static float logScale (float x);
    static double releaseMs (float x);

    /** Audio thread: builds this block's gain curve from the source. */
    void pushSourceSamples (juce::dsp::AudioBlock<const float> source);
    /** Audio thread: multiplies every channel of the target by the gain curve. */
    void processBlock (juce::dsp::AudioBlock<float> target);

    float getSensitivity() const noexcept { return sensitivity; }
    const float* getGainCurve() const noexcept { return gainBlock.getNumChannels() > 0 ? gainBlock.getChannelPointer (0) : nullptr; }

    static constexpr float sensitivityScale = 7.0f;
    static constexpr float monoSumGain = 0.707f;
    static constexpr float defaultAttackMs = 100.0f;
    static constexpr float defaultReleaseMs = 500.0f;

private:
    juce::dsp::ProcessSpec spec { 44100.0, 0, 0 };
    float sensitivity = 0.0f;
    /** RMS level follower with the ballistics of juce::dsp::BallisticsFilter (attack and
        release coefficients e^(-2 pi 1000 / (ms * rate))), stepped inline in the block loop. */
    struct LevelFollower
    {
        void prepare (double rate) { sampleRate = rate > 0.0 ? rate : 44100.0; update(); reset(); }
        void setAttackTime (float ms) { attackMs = ms; update(); }
        void setReleaseTime (float ms) { releaseMs = ms; update(); }
        void reset() { state = 0.0f; }
        void snapToZero() { if (std::abs (state) < 1.0e-8f) state = 0.0f; }
        float coefficient (float ms) const;
        void update() { attackCoef = coefficient (attackMs); releaseCoef = coefficient (releaseMs); }

        double sampleRate = 44100.0;
        float attackMs = 1.0f, releaseMs = 100.0f;
        float attackCoef = 0.0f, releaseCoef = 0.0f;
        float state = 0.0f;
    };
    LevelFollower levelFollower;
    juce::dsp::LookupTableTransform<float> expCurve;   // kept for the switchable engines' mapping
    juce::dsp::LookupTableTransform<float> sensCurve;
    juce::HeapBlock<char> gainStorage;
    juce::dsp::AudioBlock<float> gainBlock;
};
