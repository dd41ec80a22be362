#pragma once

#include <juce_dsp/juce_dsp.h>

#include "dsp/VxOwnedBlock.h"

#include <array>

/** Formant frequencies of five vowels ("A", "E", "I", "O", "U") for three voices (men,
    women, children) and their levels. */
struct FormantTables
{
    static constexpr int numVowels = 5;
    static constexpr int numVoices = 3;

    /** Vowels outside 1..4 read vowel 0; the voice is clamped to 0..2. */
    void getFreqAndAmp (int vowel, int voice, std::array<float, 3>& freqs, std::array<float, 3>& amps) const noexcept;

    struct Row { float freqs[numVoices][3]; float amps[3]; };
    static const Row rows[numVowels];
};

/** Band-pass of one formant: a two-channel state-variable band-pass whose Q steps every 32
    samples and whose level ramps per sample. Nothing allocates. */
class FormantBp2
{
public:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    void prepare (const juce::dsp::ProcessSpec& spec) noexcept;
    void reset() noexcept;
    void reset (float value) noexcept;
    void snapToZero() noexcept;

    void setCutoffHz (float hz) noexcept                { if (std::isfinite (hz)) cutoffHz = hz; }
    void setCutoffAndAmp (float hz, float amp) noexcept;

    /** In place at the cutoff as set. */
    void process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept;
    /** From input to output, the cutoff gliding toward its target once per 32 samples. */
    void processBlock (juce::dsp::AudioBlock<const float> input, juce::dsp::AudioBlock<float>& output) noexcept;

    /** tan w through the rational form used per 32-sample step. */
    static float tanApprox (float w) noexcept;

    float getCutoffHz() const noexcept          { return cutoffHz; }
    float getGlidedCutoffHz() const noexcept    { return smoothedCutoffHz; }

    static constexpr int chunkSize = 32;
    static constexpr float snapLimit = 1.0e-8f;

    float sampleRate = 44100.0f;
    float invSampleRate = 1.0f / 44100.0f;
    float glideCoeff = 0.0001f;
    Ramp ampSmoother { 1.0f };
    Ramp qSmoother { 1.0f };

private:
    void filterChunk (const float* const* in, float* const* out, size_t channels, size_t start, size_t len, float hz) noexcept;
    void applyAmp (juce::dsp::AudioBlock<float>& block) noexcept;

    float cutoffHz = 500.0f;
    float smoothedCutoffHz = 1.0f;
    float g = 0.0f, norm = 0.0f, k = 0.0f;
    std::array<float, 2> s1 {}, s2 {};
};

/** Three formant band-passes in parallel, summed and scaled by 0.6; a morph mode blends
    three vowels with one position. At most two channels; process allocates nothing. */
class VxVowelFilter2 : public juce::dsp::ProcessorBase
{
public:
    VxVowelFilter2() = default;
    ~VxVowelFilter2() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    /** Vowel clamped to 0..4, voice to 0..2. */
    void setVowel (int vowel, int voice);
    void setVowel (int vowel, int voice, bool morph, std::array<int, 3> morphVowels, float position);
    void updateMorphState();
    /** Q = 1 + 11 x^0.9 for all three bands. */
    void setReso (float x);
    /** Glide half-time 0.9 ms .. 0.6 s of the formant centres. */
    void setSmooth (float x);

    const FormantBp2& getBand (int i) const noexcept            { return bands[(size_t) juce::jlimit (0, 2, i)]; }
    const std::array<float, 3>& getCurrentFreqs() const noexcept { return currentFreqs; }

    static constexpr float outputScale = 0.6f;
    static constexpr float minRate = 8000.0f;

private:
    void load (int vowel);
    void blend (int vowelA, int vowelB, float w);

    float sampleRate = 44100.0f;
    bool morph = false;
    float morphPosition = 0.0f;
    int voice = 0;
    FormantTables formants;
    std::array<float, 3> currentFreqs {}, currentAmps {};
    VxOwnedBlock bandOutputs, inputCopy;
    std::array<FormantBp2, 3> bands;
    std::array<int, 3> morphVowels {};
};
