#pragma once

#include <juce_dsp/juce_dsp.h>
#include <cmath>

/** First-order TPT low-pass or high-pass of the effect stages: the framework filter's design
    (G = g / (1 + g), g = tan(pi fc / fs)) with a shorter recursion, inlined so whole channel
    runs stay in registers; stereo runs interleave the two channels. Up to two channels. */
class VxFxOnePole
{
public:
    enum class Type { lowpass, highpass };

    static constexpr int maxChannels = 2;

    VxFxOnePole() { update(); }

    void setType (Type newType) noexcept { type = newType; }

    void prepare (const juce::dsp::ProcessSpec& spec) noexcept
    {
        sampleRate = spec.sampleRate;
        update();
        reset();
    }

    void reset() noexcept { state[0] = state[1] = 0.0f; }

    void setCutoffFrequency (float hz) noexcept
    {
        cutoff = hz;
        update();
    }

    float getCutoffFrequency() const noexcept { return cutoff; }

    float processSample (int channel, float x) noexcept { return step (x, state[channel], coeffs, type == Type::highpass); }

    /** Filters n samples of one channel in place. */
    void process (float* samples, int n, int channel) noexcept
    {
        auto s = state[channel];
        const auto c = coeffs;
        const auto highpass = type == Type::highpass;
        for (int i = 0; i < n; ++i)
            samples[i] = step (samples[i], s, c, highpass);
        state[channel] = s;
    }

    /** Two channels at once: the two recursions overlap in the pipeline. */
    void processStereo (float* left, float* right, int n) noexcept
    {
        cascadeStereo (this, nullptr, left, right, n);
    }

    /** `first` then `second` (either may be null) over two channels in one loop. */
    static void cascadeStereo (VxFxOnePole* first, VxFxOnePole* second, float* left, float* right, int n) noexcept
    {
        VxFxOnePole none;
        auto& a = first != nullptr ? *first : none;
        auto& b = second != nullptr ? *second : none;
        const auto useA = first != nullptr, useB = second != nullptr;
        const auto ga = a.coeffs, gb = b.coeffs;
        const auto hpA = a.type == Type::highpass, hpB = b.type == Type::highpass;
        auto a0 = a.state[0], a1 = a.state[1], b0 = b.state[0], b1 = b.state[1];

        for (int i = 0; i < n; ++i)
        {
            auto l = left[i], r = right[i];
            if (useA)
            {
                l = step (l, a0, ga, hpA);
                r = step (r, a1, ga, hpA);
            }
            if (useB)
            {
                l = step (l, b0, gb, hpB);
                r = step (r, b1, gb, hpB);
            }
            left[i] = l;
            right[i] = r;
        }

        a.state[0] = a0; a.state[1] = a1;
        b.state[0] = b0; b.state[1] = b1;
    }

    /** States within +-1e-8 become 0, keeping denormals out of the recursion. */
    void snapToZero() noexcept
    {
        for (auto& s : state)
            if (! (s < -1.0e-8f || s > 1.0e-8f))
                s = 0.0f;
    }

private:
    struct Coeffs
    {
        float g, oneMinusG, a, b;
    };

    /** One sample: y = G x + (1 - G) s, then s = 2y - s, written as s = (1 - 2G) s + 2G x so
        the recursion is one multiply and one add long. */
    static float step (float x, float& s, const Coeffs& c, bool highpass) noexcept
    {
        const auto y = c.g * x + c.oneMinusG * s;
        s = c.a * s + c.b * x;
        return highpass ? x - y : y;
    }

    void update() noexcept
    {
        const auto g = (float) std::tan (juce::MathConstants<double>::pi * cutoff / sampleRate);
        const auto G = g / (1.0f + g);
        coeffs = { G, 1.0f - G, 1.0f - 2.0f * G, 2.0f * G };
    }

    double sampleRate = 44100.0;
    float cutoff = 1000.0f;
    Coeffs coeffs { 0.0f, 1.0f, 1.0f, 0.0f };
    float state[maxChannels] = { 0.0f, 0.0f };
    Type type = Type::lowpass;
};
