/*
 * Checks the LFO shaper ModWaveformGenerator by writing phases into a one-channel block, shaping
 * it in place, and comparing the result with golden points, with the inverted form 1 - w, or with
 * a full pass. Each case runs a block of four or more samples next to a block of fewer than four,
 * so the grouped path and the per-sample path must agree. processLfoWaveformAt is also checked:
 * shaping only two chosen samples must match the full processLfoWaveform pass exactly.
 */
#include <gtest/gtest.h>

#include "dsp/ModWaveformGenerator.h"

#include <cmath>
#include <vector>

namespace
{
    /** Runs one type over the given phases; blocks of at least four exercise the grouped path. */
    std::vector<float> shapeOf (int type, std::vector<float> phases, bool invert = false)
    {
        // The phases vector is taken by value, so the block shapes a private copy and the caller's
        // input is untouched.
        float* c[] = { phases.data() };
        juce::dsp::AudioBlock<float> block (c, 1, phases.size());
        ModWaveformGenerator().processLfoWaveform (block, type, invert);
        return phases;
    }

    // One expectation: waveform type, input phase x and expected output w.
    struct Golden { int type; float x; float w; };
}

TEST (ModWaveformGenerator, GoldenPointsGroupedAndScalarAgree)
{
    // Nearly equal pairs such as 0.35 and 0.3499999 for type 4, or 0.4999 and 0.5 for type 5, pin
    // the output on both sides of a breakpoint in both paths.
    const Golden cases[] = {
        { 0, 0.0f, 0.0f }, { 0, 0.25f, 0.5f }, { 0, 0.5f, 1.0f }, { 0, 0.75f, 0.5f },
        { 1, 0.25f, 0.5f }, { 1, 0.75f, 0.5f },
        { 2, 0.3f, 0.3f },
        { 3, 0.0f, 0.0f }, { 3, 0.43f, 0.3007f }, { 3, 1.0f, 0.99666f },
        { 4, 0.35f, 0.65f }, { 4, 0.3499999f, 0.65f }, { 4, 0.65f, 0.35f }, { 4, 0.6499999f, 0.35f }, { 4, 1.0f, 1.0f },
        { 5, 0.4999f, 0.0f }, { 5, 0.5f, 1.0f },
        { 6, 0.33333334f, 0.0f }, { 6, 0.5f, 0.5f }, { 6, 0.9f, 1.0f },
        { 7, 0.25f, 0.0f }, { 7, 0.5f, 0.33333334f }, { 7, 0.7f, 0.6666667f }, { 7, 0.8f, 1.0f },
    };

    for (const auto& c : cases)
    {
        // Four equal copies fill exactly one group, while the single sample can only take the
        // per-sample path; both must land within 2e-4 of w.
        const auto grouped = shapeOf (c.type, { c.x, c.x, c.x, c.x });
        const auto scalar = shapeOf (c.type, { c.x });
        EXPECT_NEAR (grouped[0], c.w, 2.0e-4f) << "type " << c.type << " x " << c.x;
        EXPECT_NEAR (scalar[0], c.w, 2.0e-4f) << "type " << c.type << " x " << c.x;
    }
}

TEST (ModWaveformGenerator, InvertAndOutOfRangeTypes)
{
    // Inverting type 0 swaps its ends: the golden 0 -> 0 and 0.5 -> 1 become 1 and 0.
    const auto inverted = shapeOf (0, { 0.0f, 0.25f, 0.5f, 0.75f }, true);
    EXPECT_NEAR (inverted[0], 1.0f, 1.0e-5f);
    EXPECT_NEAR (inverted[2], 0.0f, 1.0e-5f);

    // A block of three takes the scalar path in every sample, inverted too.
    for (int type = 0; type < 8; ++type)
    {
        const std::vector<float> x { 0.1f, 0.6f, 0.9f };
        const auto w = shapeOf (type, x);
        const auto wi = shapeOf (type, x, true);
        for (size_t i = 0; i < x.size(); ++i)
            EXPECT_NEAR (wi[i], 1.0f - w[i], 1.0e-6f) << type;
    }

    // Types outside 0..7 leave the block as it was, so the fifth sample still holds its phase 0.5
    // exactly.
    for (int type : { 8, -1, 1000 })
        EXPECT_EQ (shapeOf (type, { 0.1f, 0.2f, 0.3f, 0.4f, 0.5f })[4], 0.5f) << type;
}

// Shaping two samples only gives them the very values of the full pass, whether they fall in a
// whole group of four, in the scalar tail or in the same group, inverted or not.
TEST (ModWaveformGenerator, TwoSamplesShapedAloneMatchTheFullPass)
{
    // 203 samples are 50 groups of four (0..199) plus a tail of three (200..202), so the index
    // pairs cover group with tail, tail with reversed order, two samples in group 32 (128..131),
    // and a duplicate index.
    constexpr int n = 203;
    std::vector<float> phases ((size_t) n);
    for (int i = 0; i < n; ++i)
        phases[(size_t) i] = std::fmod (0.013f * (float) i + 0.37f, 1.0f);

    const std::pair<int, int> indexPairs[] = { { 0, n - 1 }, { 130, n - 1 }, { 129, 131 }, { 201, 200 }, { 7, 7 } };
    for (int type = 0; type < ModWaveformGenerator::numWaveforms; ++type)
        for (bool invert : { false, true })
        {
            const auto full = shapeOf (type, phases, invert);
            for (auto [first, second] : indexPairs)
            {
                auto sparse = phases;
                float* c[] = { sparse.data() };
                juce::dsp::AudioBlock<float> block (c, 1, sparse.size());
                // EXPECT_EQ below demands bit-identical values, not just close ones.
                ModWaveformGenerator().processLfoWaveformAt (block, type, invert, first, second);
                for (int i : { first, second })
                    EXPECT_EQ (sparse[(size_t) i], full[(size_t) i]) << "type " << type << " invert " << invert << " sample " << i;
            }
        }
}
