#pragma once

#include <juce_dsp/juce_dsp.h>

/** Turns a block of 0..1 LFO phases (channel 0) into one of eight unipolar waveforms, in
    place, optionally inverted to 1 - w. Stateless; allocates nothing. */
class ModWaveformGenerator
{
public:
    enum Waveform { sine = 0, triangle, rampUp, curvedRampUp, upDown, rectangle, twoStep, threeStep, numWaveforms };

    ModWaveformGenerator() = default;

    /** Types outside 0..7 leave the phases unchanged. */
    void processLfoWaveform (juce::dsp::AudioBlock<float>& block, int type, bool invert) const noexcept;
    /** The same for the samples at two indices only, each with the group of four it falls in,
        computed exactly as the full pass computes them; other samples are left as they were. */
    void processLfoWaveformAt (juce::dsp::AudioBlock<float>& block, int type, bool invert, int first, int second) const noexcept;

    void generateSin (juce::dsp::AudioBlock<float>& block, bool invert) const noexcept;
    void generateTri (juce::dsp::AudioBlock<float>& block, bool invert) const noexcept;
    void generateUp (juce::dsp::AudioBlock<float>& block, bool invert) const noexcept;
    void generateUpCurve (juce::dsp::AudioBlock<float>& block, bool invert) const noexcept;
    void generateUpDown (juce::dsp::AudioBlock<float>& block, bool invert) const noexcept;
    void generateRect (juce::dsp::AudioBlock<float>& block, bool invert) const noexcept;
    void generate2step (juce::dsp::AudioBlock<float>& block, bool invert) const noexcept;
    void generate3step (juce::dsp::AudioBlock<float>& block, bool invert) const noexcept;

    /** One value of a waveform, as the blocks compute it for samples outside whole groups of four. */
    static float shape (int type, float x) noexcept;

    // Breakpoints of the up-down shape: it rises to 0.65 at 0.35, falls to 0.35 at 0.65.
    static constexpr float upDownSlope = 1.85714f;
    static constexpr float upDownOffset = 0.85714f;
    static constexpr float upDownLow = 0.35f;
    static constexpr float upDownHigh = 0.65f;
    static constexpr float third = 0.33333334f;
    static constexpr float twoThirds = 0.6666667f;
    static constexpr float curveShift = 4.3f;
    static constexpr float curveSlope = 10.0f;
    static constexpr float expLimit = 88.3763f;
};
