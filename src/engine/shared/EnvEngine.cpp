/*
 * Runs a grid voice's envelope sample by sample. startNote reads the attack, decay and hold
 * settings through a shaped time curve and turns them into one-pole coefficients and a hold count,
 * at the rate prepare stored. processBlock steps the stages on channel 0, copies the result to the
 * other channels and publishes stage and level for the panel. stopNote, or switching the envelope
 * off, turns the present level into a linear fade to silence.
 */
#include "engine/shared/EnvEngine.h"

#include "dsp/VxCurves.h"
#include "model/MasterData.h"

#include <cmath>

EnvEngine::EnvEngine (int t, int s, MasterData& d) : VxModEngineBase (t, s, d)
{
    timeCurve.initialise ([] (float x)
                          { return (float) vx::curves::normalisedPower ((double) x, vx::curves::ln300, vx::curves::oneOver299); },
                          0.0f, 1.0f, 128);
}

void EnvEngine::prepare (const juce::dsp::ProcessSpec& s)
{
    VxModEngineBase::prepare (s);
    // A zero or non-finite rate keeps the previous one, which is 44.1 kHz before any valid
    // prepare.
    if (s.sampleRate > 0.0 && std::isfinite (s.sampleRate))
        envSampleRate = s.sampleRate;
}

void EnvEngine::startNote (float)
{
    const auto& r = settings();
    const double sr = envSampleRate;
    // A non-finite setting reads as its shortest time rather than reaching the table.
    auto curve = [this] (float x) { return timeCurve.processSample (std::isfinite (x) ? x : 0.0f); };
    // As the curve goes from 0 to 1, attack spans 1 to 500 ms and decay spans 1 to 1000 ms.
    attackTime = (curve (r.attack) * 499.0f + 1.0f) * 0.001f;
    decayTime = (curve (r.decay) * 999.0f + 1.0f) * 0.001f;
    sustainLevel = 0.0f;
    releaseTime = stopFadeSeconds;

    // Hold spans up to one second: a curve value of 0.5 at 48 kHz gives 24000 samples. Three
    // samples or fewer become minHoldSamples.
    const int hold = (int) ((double) curve (r.hold) * sr);
    const float ln3 = std::log ((1.0f + targetRatio) / targetRatio);

    // Starting from 0, the level climbs towards 1.5 and meets 1 when attackCoef^n = 1/3, which
    // happens after attackTime * rate samples: 10 ms at 48 kHz takes 480.
    attackCoef = (float) std::exp (-ln3 / ((double) attackTime * sr));
    attackBase = (1.0f - attackCoef) * (1.0f + targetRatio);
    decayCoef = (float) std::exp (-ln3 / ((double) decayTime * sr));
    // Decay falls from 1 towards -0.5 and crosses 0 after decayTime * rate samples, by the same
    // one-third rule.
    decayBase = targetRatio * (decayCoef - 1.0f);
    releaseStep = 0.0f;

    holdCountdown = hold <= 3 ? minHoldSamples : hold;
    holdLength = holdCountdown;
    // A retrigger during the stop fade starts again from silence (and without the hold).
    if (envState == EnvState::release)
    {
        envValue = 0.0f;
        holdCountdown = 0;
    }
    envState = EnvState::attack;
}

void EnvEngine::enterRelease() noexcept
{
    holdCountdown = 0;
    if (envState == EnvState::idle)
        return;
    envState = EnvState::release;
    // A linear fade over stopFadeSeconds from wherever the level stands: at 48 kHz a level of 0.8
    // drops by 0.8 / 240 per sample.
    releaseStep = (float) ((double) envValue / ((double) releaseTime * envSampleRate));
}

void EnvEngine::stopNote()
{
    enterRelease();
}

void EnvEngine::processBlock (juce::dsp::AudioBlock<float> block, bool)
{
    const int n = (int) block.getNumSamples();
    if (n < 1 || block.getNumChannels() == 0)
        return;

    if (! settings().on)
    {
        // While the envelope is off, each block restarts the fade from the held level and outputs
        // silence, so the level only moves again once it is switched back on.
        enterRelease();
        block.clear();
        publishDisplay();
        return;
    }

    if (envState == EnvState::idle)
    {
        block.clear();
        publishDisplay();
        return;
    }

    if (envState == EnvState::sustain)
    {
        block.fill (sustainLevel);
        return;
    }

    // The state lives in locals for the loop: the block's stores could otherwise alias the
    // members and force a reload every sample.
    auto state = envState;
    float value = envValue;
    int hold = holdCountdown;
    float* out = block.getChannelPointer (0);
    for (int i = 0; i < n; ++i)
    {
        float e = 0.0f;
        switch (state)
        {
            case EnvState::attack:
                value = value * attackCoef + attackBase;
                if (value >= 1.0f)
                {
                    value = 1.0f;
                    // After the peak the envelope enters hold if a count remains, otherwise decay;
                    // a retrigger from the fade has no hold and goes straight on.
                    state = hold > 0 ? EnvState::hold : (decayCoef > 0.0f ? EnvState::decay : EnvState::release);
                }
                e = value;
                break;
            case EnvState::hold:
                e = value;
                if (--hold <= 0)
                    state = EnvState::decay;
                break;
            case EnvState::decay:
                value = value * decayCoef + decayBase;
                if (value <= endLevel)
                {
                    value = sustainLevel;
                    state = EnvState::release;
                }
                e = value;
                break;
            case EnvState::sustain:
                value = sustainLevel;
                e = sustainLevel;
                break;
            case EnvState::release:
                value -= releaseStep;
                if (value <= 0.0f)
                {
                    value = 0.0f;
                    state = EnvState::idle;
                    hold = 0;
                }
                e = value;
                break;
            case EnvState::idle:
                e = 0.0f;
                break;
        }
        out[i] = e;
    }
    envState = state;
    envValue = value;
    holdCountdown = hold;
    publishDisplay();

    for (size_t ch = 1; ch < block.getNumChannels(); ++ch)
        juce::FloatVectorOperations::copy (block.getChannelPointer (ch), out, n);
}

void EnvEngine::publishDisplay() noexcept
{
    // Panel encoding: -1 outside the shaped stages, 0..1 during attack, 1..2 as the hold elapses
    // (holdLength 100 with 25 left gives 1.75), and 2..3 as decay falls.
    float phase = -1.0f;
    switch (envState)
    {
        case EnvState::attack:  phase = juce::jlimit (0.0f, 1.0f, envValue); break;
        case EnvState::hold:    phase = 1.0f + (holdLength > 0 ? 1.0f - (float) holdCountdown / (float) holdLength : 1.0f); break;
        case EnvState::decay:   phase = 2.0f + juce::jlimit (0.0f, 1.0f, 1.0f - envValue); break;
        case EnvState::idle:
        case EnvState::sustain:
        case EnvState::release: break;
    }
    auto& r = settings();
    r.displayPhase.store (phase, std::memory_order_relaxed);
    r.displayLevel.store (envValue, std::memory_order_relaxed);
}
