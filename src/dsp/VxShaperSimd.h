#pragma once

#include <emmintrin.h>

/** Four-lane single-precision helpers of the waveshapers (clipper curves, drives). */
namespace vx::shaper
{
    /** Reciprocal estimate refined by one Newton step: r' = 2r - d r^2. */
    inline __m128 rcpNewton (__m128 d) noexcept
    {
        const auto r = _mm_rcp_ps (d);
        return _mm_sub_ps (_mm_add_ps (r, r), _mm_mul_ps (d, _mm_mul_ps (r, r)));
    }

    /** Sine of four values, Cephes single-precision method (|error| < 2e-7 over a few cycles). */
    inline __m128 sin (__m128 x) noexcept
    {
        const auto signMask = _mm_castsi128_ps (_mm_set1_epi32 ((int) 0x80000000));
        auto sign = _mm_and_ps (x, signMask);
        // Bounded so the octant index fits an int: huge inputs stay finite instead of overflowing.
        x = _mm_min_ps (_mm_andnot_ps (signMask, x), _mm_set1_ps (8388608.0f));

        auto j = _mm_cvttps_epi32 (_mm_mul_ps (x, _mm_set1_ps (1.27323954473516f)));
        j = _mm_and_si128 (_mm_add_epi32 (j, _mm_set1_epi32 (1)), _mm_set1_epi32 (~1));
        const auto y = _mm_cvtepi32_ps (j);

        // Octants 4..7 flip the sign; octants 2,3 (mod 4) take the cosine polynomial.
        const auto flip = _mm_castsi128_ps (_mm_slli_epi32 (_mm_and_si128 (j, _mm_set1_epi32 (4)), 29));
        const auto useCos = _mm_castsi128_ps (_mm_cmpeq_epi32 (_mm_and_si128 (j, _mm_set1_epi32 (2)), _mm_set1_epi32 (2)));
        sign = _mm_xor_ps (sign, flip);

        auto r = _mm_sub_ps (x, _mm_mul_ps (y, _mm_set1_ps (0.78515625f)));
        r = _mm_sub_ps (r, _mm_mul_ps (y, _mm_set1_ps (2.4187564849853515625e-4f)));
        r = _mm_sub_ps (r, _mm_mul_ps (y, _mm_set1_ps (3.77489497744594108e-8f)));
        const auto z = _mm_mul_ps (r, r);

        auto pc = _mm_set1_ps (2.443315711809948e-5f);
        pc = _mm_add_ps (_mm_mul_ps (pc, z), _mm_set1_ps (-1.388731625493765e-3f));
        pc = _mm_add_ps (_mm_mul_ps (pc, z), _mm_set1_ps (4.166664568298827e-2f));
        pc = _mm_mul_ps (_mm_mul_ps (pc, z), z);
        pc = _mm_add_ps (_mm_sub_ps (pc, _mm_mul_ps (z, _mm_set1_ps (0.5f))), _mm_set1_ps (1.0f));

        auto ps = _mm_set1_ps (-1.9515295891e-4f);
        ps = _mm_add_ps (_mm_mul_ps (ps, z), _mm_set1_ps (8.3321608736e-3f));
        ps = _mm_add_ps (_mm_mul_ps (ps, z), _mm_set1_ps (-1.6666654611e-1f));
        ps = _mm_add_ps (_mm_mul_ps (_mm_mul_ps (ps, z), r), r);

        const auto poly = _mm_or_ps (_mm_and_ps (useCos, pc), _mm_andnot_ps (useCos, ps));
        return _mm_xor_ps (poly, sign);
    }

    inline __m128 clamp (__m128 x, float lo, float hi) noexcept
    {
        return _mm_min_ps (_mm_max_ps (x, _mm_set1_ps (lo)), _mm_set1_ps (hi));
    }
}
