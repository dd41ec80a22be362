#pragma once

#include "engine/shared/ModEngineBase.h"

/** Envelope of a grid voice: at note start an exponential attack to 1, a hold, an
    exponential decay to 0; a note stop fades the present value out in 5 ms. The times are
    read at note start. */
class EnvEngine : public VxModEngineBase
{
public:
    enum class EnvState { idle = 0, attack, decay, hold, sustain, release };

    EnvEngine (int track, int slot, MasterData& data);
    ~EnvEngine() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override {}
    void updateParams() {}
    void startNote (float velocity);
    void stopNote();
    void processBlock (juce::dsp::AudioBlock<float> block, bool noteHeld) override;

    EnvState getState() const noexcept      { return envState; }
    float getValue() const noexcept         { return envValue; }
    float getAttackTime() const noexcept    { return attackTime; }
    float getDecayTime() const noexcept     { return decayTime; }
    int getHoldCountdown() const noexcept   { return holdCountdown; }

    static constexpr float targetRatio = 0.5f;
    static constexpr float endLevel = 0.00011f;
    static constexpr float stopFadeSeconds = 0.005f;
    static constexpr int minHoldSamples = 4;

private:
    EnvSettings& settings() const noexcept  { return record (static_cast<const EnvSettings*> (nullptr)); }
    void enterRelease() noexcept;
    /** Audio thread: the stage and level the envelope panel draws (relaxed stores). */
    void publishDisplay() noexcept;

    EnvState envState = EnvState::idle;
    float attackTime = 0.1f, decayTime = 0.1f;
    float sustainLevel = 1.0f;
    float releaseTime = 0.1f;
    double envSampleRate = 44100.0;
    float envValue = 0.0f;
    float attackCoef = 0.0f, decayCoef = 0.0f;
    float releaseStep = 1.0f / 4410.0f;
    float attackBase = 0.0f, decayBase = 0.0f;
    int holdCountdown = 0;
    int holdLength = 0;
    juce::dsp::LookupTableTransform<float> timeCurve;
};
