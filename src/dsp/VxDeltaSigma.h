#pragma once

#include <cmath>
#include <emmintrin.h>

/** The bit crusher's per-sample quantisers, both channels in the two low lanes of one
    vector. Templates on the floor they use: the SSE2 one here, or the SSE4.1 instruction
    (VxDeltaSigmaSse41.cpp, chosen at run time), which shortens the serial loop. Internal
    linkage, so each file's instruction set stays its own. */
namespace vx::deltasigma
{
    constexpr float floorLimit = 8388608.0f; // 2^23: larger floats are whole already
    constexpr float gateFirstOrder = 0.005f;
    constexpr float gateSecondOrder = 0.009f;

    namespace
    {
        /** Floor of four values without branches (SSE2). */
        struct FloorSse2
        {
            static inline __m128 apply (__m128 v) noexcept
            {
                const auto absMask = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
                auto t = _mm_cvtepi32_ps (_mm_cvttps_epi32 (v));
                t = _mm_sub_ps (t, _mm_and_ps (_mm_cmpgt_ps (t, v), _mm_set1_ps (1.0f)));
                const auto small = _mm_cmplt_ps (_mm_and_ps (v, absMask), _mm_set1_ps (floorLimit));
                return _mm_or_ps (_mm_and_ps (small, t), _mm_andnot_ps (small, v));
            }
        };

        /** Left and right sample i in the two low lanes (right 0 for one channel). */
        inline __m128 loadPair (float* const* s, int channels, int i) noexcept
        {
            const auto l = _mm_load_ss (s[0] + i);
            return channels > 1 ? _mm_unpacklo_ps (l, _mm_load_ss (s[1] + i)) : l;
        }

        inline void storePair (float* const* s, int channels, int i, __m128 v) noexcept
        {
            _mm_store_ss (s[0] + i, v);
            if (channels > 1)
                _mm_store_ss (s[1] + i, _mm_shuffle_ps (v, v, _MM_SHUFFLE (1, 1, 1, 1)));
        }

        inline __m128 gateOpen (__m128 x, float level) noexcept
        {
            const auto absMask = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
            return _mm_cmpge_ps (_mm_and_ps (x, absMask), _mm_set1_ps (level));
        }

        inline void storeLanes (__m128 v, float* dst, int channels) noexcept
        {
            alignas (16) float lanes[4];
            _mm_store_ps (lanes, v);
            for (int c = 0; c < channels; ++c)
                dst[c] = lanes[c];
        }

        /** First-order delta-sigma with dither and gate:
            i1 = i1 - q + x; q = floor ((i1 + d) levels + 0.5) step. */
        template <typename Floor>
        void firstOrder (float* const* s, int channels, const float* dither, int n, float levels, float step,
                         float* integrator, float* last) noexcept
        {
            auto i1 = _mm_setr_ps (integrator[0], integrator[1], 0.0f, 0.0f);
            auto q = _mm_setr_ps (last[0], last[1], 0.0f, 0.0f);
            const auto l = _mm_set1_ps (levels), st = _mm_set1_ps (step), half = _mm_set1_ps (0.5f);

            for (int i = 0; i < n; ++i)
            {
                const auto x = loadPair (s, channels, i);
                const auto open = gateOpen (x, gateFirstOrder);
                const auto in = _mm_and_ps (x, open);
                const auto d = _mm_and_ps (_mm_set1_ps (dither[i]), open);
                i1 = _mm_add_ps (_mm_sub_ps (i1, q), in);
                q = _mm_mul_ps (Floor::apply (_mm_add_ps (_mm_mul_ps (_mm_add_ps (i1, d), l), half)), st);
                storePair (s, channels, i, q);
            }

            storeLanes (i1, integrator, channels);
            storeLanes (q, last, channels);
        }

        /** Second-order delta-sigma with its gate:
            i1 = i1 - q + x; i2 = i2 - q + i1; q = floor (i2 levels + 0.5) step. */
        template <typename Floor>
        void secondOrder (float* const* s, int channels, int n, float levels, float step,
                          float* integrator1, float* integrator2, float* last) noexcept
        {
            auto i1 = _mm_setr_ps (integrator1[0], integrator1[1], 0.0f, 0.0f);
            auto i2 = _mm_setr_ps (integrator2[0], integrator2[1], 0.0f, 0.0f);
            auto q = _mm_setr_ps (last[0], last[1], 0.0f, 0.0f);
            const auto l = _mm_set1_ps (levels), st = _mm_set1_ps (step), half = _mm_set1_ps (0.5f);

            for (int i = 0; i < n; ++i)
            {
                const auto x = loadPair (s, channels, i);
                const auto in = _mm_and_ps (x, gateOpen (x, gateSecondOrder));
                i1 = _mm_add_ps (_mm_sub_ps (i1, q), in);
                i2 = _mm_add_ps (_mm_sub_ps (i2, q), i1);
                q = _mm_mul_ps (Floor::apply (_mm_add_ps (_mm_mul_ps (i2, l), half)), st);
                storePair (s, channels, i, q);
            }

            storeLanes (i1, integrator1, channels);
            storeLanes (i2, integrator2, channels);
            storeLanes (q, last, channels);
        }

        /** Rounding with dither: floor (x / step + 0.5 + d) step, four samples at a time. */
        template <typename Floor>
        void roundWithDither (float* s, const float* dither, int n, float step) noexcept
        {
            const auto inv = 1.0f / step;
            const auto iv = _mm_set1_ps (inv), st = _mm_set1_ps (step), half = _mm_set1_ps (0.5f);
            int i = 0;
            for (; i + 4 <= n; i += 4)
            {
                const auto v = _mm_add_ps (_mm_add_ps (_mm_mul_ps (_mm_loadu_ps (s + i), iv), half), _mm_loadu_ps (dither + i));
                _mm_storeu_ps (s + i, _mm_mul_ps (Floor::apply (v), st));
            }
            for (; i < n; ++i)
            {
                const auto v = _mm_add_ss (_mm_add_ss (_mm_mul_ss (_mm_set_ss (s[i]), iv), half), _mm_set_ss (dither[i]));
                s[i] = _mm_cvtss_f32 (_mm_mul_ss (Floor::apply (v), st));
            }
        }
    }

    /** SSE4.1 versions (VxDeltaSigmaSse41.cpp); call only when the processor has SSE4.1. */
    void firstOrderSse41 (float* const* s, int channels, const float* dither, int n, float levels, float step,
                          float* integrator, float* last) noexcept;
    void secondOrderSse41 (float* const* s, int channels, int n, float levels, float step,
                           float* integrator1, float* integrator2, float* last) noexcept;
    void roundWithDitherSse41 (float* s, const float* dither, int n, float step) noexcept;
    bool hasSse41() noexcept;
}
