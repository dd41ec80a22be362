#pragma once

#include <juce_dsp/juce_dsp.h>
#include <array>
#include <cmath>

/** The framework's topology-preserving state-variable filter (same coefficients, same
    arithmetic, sample for sample), for a stereo pair filtered one frame at a time: inline, one
    coefficient update for a cutoff and resonance change, no per-channel container lookups. */
class VxTptSvf
{
public:
    using Type = juce::dsp::StateVariableTPTFilterType;

    /** The values the recursion uses, as update() leaves them. */
    struct Coefficients
    {
        float g = 0.0f, h = 0.0f, R2 = 0.0f;
    };

    void prepare (double newSampleRate) noexcept
    {
        sampleRate = newSampleRate;
        reset();
        update();
    }

    void reset() noexcept
    {
        s1.fill (0.0f);
        s2.fill (0.0f);
    }

    void setType (Type newType) noexcept { type = newType; }

    void setCutoffAndResonance (float newCutoff, float newResonance) noexcept
    {
        // Settled settings come back every few frames: the same inputs give the same
        // coefficients without the tangent.
        if (upToDate && newCutoff == cutoff && newResonance == resonance)
            return;
        cutoff = newCutoff;
        resonance = newResonance;
        update();
    }

    /** Filters one frame of both channels in place. */
    void processFrame (float& left, float& right) noexcept
    {
        left = tick (0, left);
        right = tick (1, right);
    }

    Coefficients getCoefficients() const noexcept { return { g, h, R2 }; }
    Type getType() const noexcept { return type; }
    float getCutoff() const noexcept { return cutoff; }
    float getResonance() const noexcept { return resonance; }

private:
    friend class VxTptSvfBank;

    float tick (size_t ch, float x) noexcept
    {
        auto& ls1 = s1[ch];
        auto& ls2 = s2[ch];
        const auto yHP = h * (x - ls1 * (g + R2) - ls2);
        const auto yBP = yHP * g + ls1;
        ls1 = yHP * g + yBP;
        const auto yLP = yBP * g + ls2;
        ls2 = yBP * g + yLP;
        switch (type)
        {
            case Type::lowpass:  return yLP;
            case Type::bandpass: return yBP;
            case Type::highpass: return yHP;
            default:             return yLP;
        }
    }

    void update() noexcept
    {
        g = static_cast<float> (std::tan (juce::MathConstants<double>::pi * cutoff / sampleRate));
        R2 = static_cast<float> (1.0 / resonance);
        h = static_cast<float> (1.0 / (1.0 + R2 * g + g * g));
        upToDate = true;
    }

    float g = 0.0f, h = 0.0f, R2 = 0.0f;
    std::array<float, 2> s1 {}, s2 {};
    double sampleRate = 44100.0;
    Type type = Type::lowpass;
    float cutoff = 1000.0f;
    float resonance = 0.70710677f;
    bool upToDate = false;
};
