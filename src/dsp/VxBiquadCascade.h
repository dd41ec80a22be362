/*
 * Runs NumStages biquads in series over each channel in place. The coefficients are
 * reference-counted framework objects, and each channel keeps its state in one flat array. process
 * filters only as many channels as prepare gave state to, so before prepare it does nothing. A
 * two-channel block takes an SSE path that carries both channels in one vector. The coefficients
 * are copied once per block, so a coefficient object swapped in takes effect at the next block.
 */
#pragma once

#include <juce_dsp/juce_dsp.h>
#include <array>
#include <emmintrin.h>
#include <vector>

/** A fixed chain of biquads (transposed direct form II, the framework filter's arithmetic),
    one shared coefficient set per stage, one state per stage and channel. All stages run in
    one loop per channel so consecutive samples overlap in the pipeline. */
template <int NumStages>
class VxBiquadCascade
{
public:
    using Coefficients = juce::dsp::IIR::Coefficients<float>;
    static constexpr size_t numStages = (size_t) NumStages;

    VxBiquadCascade()
    {
        /* Every stage starts as b0 = 1 with all other terms 0, a pass-through until the owner
           replaces it. */
        for (auto& c : coefficients)
            c = new Coefficients (1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
    }

    /** Audio thread never: sizes the per-channel state. */
    void prepare (size_t numChannels)
    {
        /* assign allocates and zeroes a 2 * NumStages state per channel: s1 at 2k and s2 at 2k + 1
           for stage k. */
        states.assign (numChannels, {});
    }

    void reset() noexcept
    {
        for (auto& s : states)
            s.fill (0.0f);
    }

    /** Filters every prepared channel of the block in place; afterwards states within
        +-1e-8 are set to 0. */
    void process (juce::dsp::AudioBlock<float> block) noexcept
    {
        const auto n = block.getNumSamples();
        const auto numChannels = juce::jmin (block.getNumChannels(), states.size());

        /* The raw coefficients come normalised by a0 in the order b0, b1, b2, a1, a2. Copying them
           to the stack keeps the sample loop off the shared objects. */
        float c[numStages][5];
        for (size_t k = 0; k < numStages; ++k)
        {
            const auto* raw = coefficients[k]->getRawCoefficients();
            for (size_t j = 0; j < 5; ++j)
                c[k][j] = raw[j];
        }

        if (numChannels == 2)
        {
            processStereo (block, c);
            return;
        }

        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            auto& st = states[ch];
            /* The states are copied to locals for the sample loop and written back once at the
               end. */
            float s1[numStages], s2[numStages];
            for (size_t k = 0; k < numStages; ++k)
            {
                s1[k] = st[2 * k];
                s2[k] = st[2 * k + 1];
            }

            auto* x = block.getChannelPointer (ch);
            for (size_t i = 0; i < n; ++i)
            {
                auto v = x[i];
                /* Each sample passes through every stage before the next sample starts, so all
                   stage states advance together. */
                for (size_t k = 0; k < numStages; ++k)
                {
                    const auto y = v * c[k][0] + s1[k];
                    s1[k] = v * c[k][1] - y * c[k][3] + s2[k];
                    s2[k] = v * c[k][2] - y * c[k][4];
                    v = y;
                }
                x[i] = v;
            }

            for (size_t k = 0; k < numStages; ++k)
            {
                /* States within ±1e-8 become 0, so a decaying tail does not linger in the denormal
                   range between blocks. */
                st[2 * k] = snap (s1[k]);
                st[2 * k + 1] = snap (s2[k]);
            }
        }
    }

    std::array<Coefficients::Ptr, numStages> coefficients;

private:
    /** Both channels in the two low lanes of one vector: the same arithmetic, half the steps. */
    void processStereo (juce::dsp::AudioBlock<float>& block, const float (&c)[numStages][5]) noexcept
    {
        __m128 b0[numStages], b1[numStages], b2[numStages], a1[numStages], a2[numStages], s1[numStages], s2[numStages];
        for (size_t k = 0; k < numStages; ++k)
        {
            b0[k] = _mm_set1_ps (c[k][0]);
            b1[k] = _mm_set1_ps (c[k][1]);
            b2[k] = _mm_set1_ps (c[k][2]);
            a1[k] = _mm_set1_ps (c[k][3]);
            a2[k] = _mm_set1_ps (c[k][4]);
            s1[k] = _mm_setr_ps (states[0][2 * k], states[1][2 * k], 0.0f, 0.0f);
            s2[k] = _mm_setr_ps (states[0][2 * k + 1], states[1][2 * k + 1], 0.0f, 0.0f);
        }

        auto* left = block.getChannelPointer (0);
        auto* right = block.getChannelPointer (1);
        const auto n = block.getNumSamples();

        for (size_t i = 0; i < n; ++i)
        {
            /* load_ss zeroes the upper lanes, so v is [left, right, 0, 0] and the upper lanes just
               carry zeros. */
            auto v = _mm_unpacklo_ps (_mm_load_ss (left + i), _mm_load_ss (right + i));
            for (size_t k = 0; k < numStages; ++k)
            {
                const auto y = _mm_add_ps (_mm_mul_ps (v, b0[k]), s1[k]);
                s1[k] = _mm_add_ps (_mm_sub_ps (_mm_mul_ps (v, b1[k]), _mm_mul_ps (y, a1[k])), s2[k]);
                s2[k] = _mm_sub_ps (_mm_mul_ps (v, b2[k]), _mm_mul_ps (y, a2[k]));
                v = y;
            }
            _mm_store_ss (left + i, v);
            /* Lane 1 is broadcast to lane 0 so that store_ss can write the right channel. */
            _mm_store_ss (right + i, _mm_shuffle_ps (v, v, _MM_SHUFFLE (1, 1, 1, 1)));
        }

        /* _mm_store_ps needs 16-byte-aligned targets. */
        alignas (16) float t1[4], t2[4];
        for (size_t k = 0; k < numStages; ++k)
        {
            _mm_store_ps (t1, s1[k]);
            _mm_store_ps (t2, s2[k]);
            for (size_t ch = 0; ch < 2; ++ch)
            {
                states[ch][2 * k] = snap (t1[ch]);
                states[ch][2 * k + 1] = snap (t2[ch]);
            }
        }
    }

    static float snap (float v) noexcept { return (v < -1.0e-8f || v > 1.0e-8f) ? v : 0.0f; }

    std::vector<std::array<float, 2 * numStages>> states;
};
