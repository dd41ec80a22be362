#pragma once

#include <emmintrin.h>

/** Four-lane single-precision helpers of the effect blocks: reciprocal, sine, log, exp and
    power (Cephes methods), clamp. */
namespace vx::shaper
{
    /** Octant index scale of the sine's range reduction. */
    constexpr float fourOverPi = 1.27323954473516f;

    /** Reciprocal estimate refined by one Newton step: r' = 2r - d r^2. */
    inline __m128 rcpNewton (__m128 d) noexcept
    {
        const auto r = _mm_rcp_ps (d);
        return _mm_sub_ps (_mm_add_ps (r, r), _mm_mul_ps (d, _mm_mul_ps (r, r)));
    }

    /** The sine polynomial of a reduced argument r (|r| <= pi/4) and its square z. */
    inline __m128 sinPolynomial (__m128 r, __m128 z) noexcept
    {
        auto ps = _mm_set1_ps (-1.9515295891e-4f);
        ps = _mm_add_ps (_mm_mul_ps (ps, z), _mm_set1_ps (8.3321608736e-3f));
        ps = _mm_add_ps (_mm_mul_ps (ps, z), _mm_set1_ps (-1.6666654611e-1f));
        return _mm_add_ps (_mm_mul_ps (_mm_mul_ps (ps, z), r), r);
    }

    /** Sine of four values, Cephes single-precision method (|error| < 2e-7 over a few cycles). */
    inline __m128 sin (__m128 x) noexcept
    {
        const auto signMask = _mm_castsi128_ps (_mm_set1_epi32 ((int) 0x80000000));
        auto sign = _mm_and_ps (x, signMask);
        // Bounded so the octant index fits an int: huge inputs stay finite instead of overflowing.
        x = _mm_min_ps (_mm_andnot_ps (signMask, x), _mm_set1_ps (8388608.0f));

        auto j = _mm_cvttps_epi32 (_mm_mul_ps (x, _mm_set1_ps (fourOverPi)));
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

        const auto ps = sinPolynomial (r, z);

        const auto poly = _mm_or_ps (_mm_and_ps (useCos, pc), _mm_andnot_ps (useCos, ps));
        return _mm_xor_ps (poly, sign);
    }

    /** The same bits as sin, with a short path for four values that all lie within +-pi/4
        (|x| 4/pi < 1): there the range reduction leaves |x| unchanged and picks the sine
        polynomial. For shapers whose arguments mostly do. */
    inline __m128 sinMostlyFirstOctant (__m128 x) noexcept
    {
        const auto signMask = _mm_castsi128_ps (_mm_set1_epi32 ((int) 0x80000000));
        const auto a = _mm_andnot_ps (signMask, x);
        const auto inside = _mm_cmplt_ps (_mm_mul_ps (a, _mm_set1_ps (fourOverPi)), _mm_set1_ps (1.0f));
        if (_mm_movemask_ps (inside) == 0xf)
            return _mm_xor_ps (sinPolynomial (a, _mm_mul_ps (a, a)), _mm_and_ps (x, signMask));
        return sin (x);
    }

    inline __m128 clamp (__m128 x, float lo, float hi) noexcept
    {
        return _mm_min_ps (_mm_max_ps (x, _mm_set1_ps (lo)), _mm_set1_ps (hi));
    }

    /** Natural logarithm of four positive values (Cephes single-precision method). */
    inline __m128 log (__m128 x) noexcept
    {
        const auto one = _mm_set1_ps (1.0f);
        x = _mm_max_ps (x, _mm_castsi128_ps (_mm_set1_epi32 (0x00800000))); // smallest normal

        auto e = _mm_srli_epi32 (_mm_castps_si128 (x), 23);
        x = _mm_and_ps (x, _mm_castsi128_ps (_mm_set1_epi32 (~0x7f800000)));
        x = _mm_or_ps (x, _mm_set1_ps (0.5f));
        e = _mm_sub_epi32 (e, _mm_set1_epi32 (0x7f));
        auto fe = _mm_add_ps (_mm_cvtepi32_ps (e), one);

        // Mantissa in [sqrt(1/2), sqrt(2)).
        const auto small = _mm_cmplt_ps (x, _mm_set1_ps (0.707106781186547524f));
        const auto tmp = _mm_and_ps (x, small);
        x = _mm_sub_ps (x, one);
        fe = _mm_sub_ps (fe, _mm_and_ps (one, small));
        x = _mm_add_ps (x, tmp);

        const auto z = _mm_mul_ps (x, x);
        auto y = _mm_set1_ps (7.0376836292e-2f);
        for (const auto c : { -1.1514610310e-1f, 1.1676998740e-1f, -1.2420140846e-1f, 1.4249322787e-1f,
                              -1.6668057665e-1f, 2.0000714765e-1f, -2.4999993993e-1f, 3.3333331174e-1f })
            y = _mm_add_ps (_mm_mul_ps (y, x), _mm_set1_ps (c));
        y = _mm_mul_ps (_mm_mul_ps (y, x), z);
        y = _mm_add_ps (y, _mm_mul_ps (fe, _mm_set1_ps (-2.12194440e-4f)));
        y = _mm_sub_ps (y, _mm_mul_ps (z, _mm_set1_ps (0.5f)));
        return _mm_add_ps (_mm_add_ps (x, y), _mm_mul_ps (fe, _mm_set1_ps (0.693359375f)));
    }

    /** e^x of four values (Cephes single-precision method), inputs limited to +-88.3. */
    inline __m128 exp (__m128 x) noexcept
    {
        const auto one = _mm_set1_ps (1.0f);
        x = clamp (x, -88.3762626647949f, 88.3762626647949f);

        auto fx = _mm_add_ps (_mm_mul_ps (x, _mm_set1_ps (1.44269504088896341f)), _mm_set1_ps (0.5f));
        auto t = _mm_cvtepi32_ps (_mm_cvttps_epi32 (fx));
        fx = _mm_sub_ps (t, _mm_and_ps (_mm_cmpgt_ps (t, fx), one)); // floor

        x = _mm_sub_ps (x, _mm_mul_ps (fx, _mm_set1_ps (0.693359375f)));
        x = _mm_sub_ps (x, _mm_mul_ps (fx, _mm_set1_ps (-2.12194440e-4f)));
        const auto z = _mm_mul_ps (x, x);

        auto y = _mm_set1_ps (1.9875691500e-4f);
        for (const auto c : { 1.3981999507e-3f, 8.3334519073e-3f, 4.1665795894e-2f, 1.6666665459e-1f, 5.0000001201e-1f })
            y = _mm_add_ps (_mm_mul_ps (y, x), _mm_set1_ps (c));
        y = _mm_add_ps (_mm_add_ps (_mm_mul_ps (y, z), x), one);

        const auto pow2n = _mm_slli_epi32 (_mm_add_epi32 (_mm_cvttps_epi32 (fx), _mm_set1_epi32 (0x7f)), 23);
        return _mm_mul_ps (y, _mm_castsi128_ps (pow2n));
    }

    /** x^p of four positive values as e^(p ln x). */
    inline __m128 pow (__m128 x, __m128 p) noexcept
    {
        return exp (_mm_mul_ps (p, log (x)));
    }
}
