#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

/** Two-channel trapezoidal state-variable filter with a tanh-saturated band-pass state,
    whose output morphs from low-pass (0) through band-pass (0.5) to high-pass (1). The
    second channel can run a number of octaves away from the first. Coefficients change only
    in the setters; process allocates nothing. */
class VxMorphSvf
{
public:
    VxMorphSvf();

    void prepare (const juce::dsp::ProcessSpec& spec);
    /** Filters channels 0 and 1 in place; further channels are left as they are. */
    void process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept;

    void update() noexcept;
    void setCutoff (float hz) noexcept;
    void setReso (float newQ) noexcept;
    void setOffset (float octaves) noexcept;
    void setCutoffReso (float hz, float newQ) noexcept;
    void setCutoffResoOffset (float hz, float newQ, float octaves) noexcept;
    void updateOffsrCf() noexcept;
    void setMorphFactor (float m) noexcept;

    /** One sample of a channel; a channel beyond the prepared ones is taken as the last
        (audio thread: no exception may leave it). */
    float processSample (int channel, float x) noexcept;

    void reset() noexcept                  { reset (0.0f); }
    void reset (float value) noexcept;
    void snapToZero() noexcept;

    static constexpr float ceilingHz = 22000.0f;
    static constexpr float minOffsetCutoff = 20.0f;
    static constexpr float minSampleRate = 1000.0f;
    static constexpr float snapLimit = 1.0e-8f;

    std::array<float, 2> g {};
    std::array<float, 2> h {};
    std::array<float, 2> k {};
    // Two zeroed states until prepare sizes them for the process spec.
    std::vector<float> s1 = std::vector<float> (2, 0.0f);
    std::vector<float> s2 = std::vector<float> (2, 0.0f);
    float sampleRate = 44100.0f;
    float inverseRate = 1.0f / 44100.0f;
    float maxCutoff = ceilingHz;
    float cutoff = 1000.0f;
    float offsetCutoff = 1000.0f;
    float q = 0.70710677f;
    float offset = 0.0f;
    float lowPassWeight = 1.0f;
    float bandPassWeight = 0.0f;
    float highPassWeight = 0.0f;

private:
    float tick (size_t channel, float x) noexcept;
};
