#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

/** Splits a signal into two allpass paths about 90 degrees apart (path B leads path A)
    with two fixed second-order sections per path; the band scales with the sample rate.
    State for two channels; nothing allocates. */
class HilbertEngine
{
public:
    HilbertEngine()                                     { initialize(); }

    void initialize() noexcept;
    void reset() noexcept;
    void prepare (const juce::dsp::ProcessSpec&) noexcept  { reset(); }

    /** Afterwards outA holds path A, io and outB path B; works on the channels the blocks
        share (at most two) and on io's length. */
    void processBlock (juce::dsp::AudioBlock<float>& io, juce::dsp::AudioBlock<float>& outA,
                       juce::dsp::AudioBlock<float>& outB, int numSamples) noexcept;

    struct Section
    {
        float b0 = 0, b1 = 0, b2 = 1, a1 = 0, a2 = 0;
        std::array<float, 2> z1 {}, z2 {};
    };

    static constexpr float snapLimit = 1.0e-8f;

private:
    void runSection (Section& s, juce::dsp::AudioBlock<float>& io, size_t numChannels) noexcept;

    std::array<Section, 4> sections;
};
