#pragma once

#include "dsp/VxTptSvf.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <emmintrin.h>

/** Up to four stereo VxTptSvf filters run side by side, two to a vector. One filter's
    recursion is a long serial chain of dependent operations; four chains at once hide most of
    its latency. Every lane does the scalar filter's operations in the same order, so the
    output is the same to the bit. Audio thread; allocates nothing. */
class VxTptSvfBank
{
public:
    /** New coefficients taking effect before frame `at`. */
    struct CoefficientChange
    {
        int at = 0;
        VxTptSvf::Coefficients c;
    };

    /** One filter's block: frames [0, length) of left and right filtered in place, starting
        with `start` and switching at each change (in order of `at`). Its state afterwards is
        that after `length` frames; frames from `length` to the longest run of the group are
        overwritten with values the owner must ignore. Its type is the filter's own. */
    struct Run
    {
        VxTptSvf* filter = nullptr;
        float* left = nullptr;
        float* right = nullptr;
        int length = 0;
        VxTptSvf::Coefficients start;
        const CoefficientChange* changes = nullptr;
        int numChanges = 0;
    };

    static void process (const Run* runs, int count) noexcept
    {
        for (int first = 0; first < count; first += lanesPerGroup)
            processGroup (runs + first, std::min (lanesPerGroup, count - first));
    }

private:
    static constexpr int lanesPerGroup = 4;
    static constexpr int channels = 2 * lanesPerGroup;

    /** A group of fewer than four repeats its last run in the spare slots: a repeat computes
        the same values from the same state and stores them to the same place. */
    static void processGroup (const Run* group, int count) noexcept
    {
        std::array<const Run*, lanesPerGroup> r {};
        for (int j = 0; j < lanesPerGroup; ++j)
            r[(size_t) j] = group + std::min (j, count - 1);

        alignas (16) float g[channels], h[channels], gR[channels], s1[channels], s2[channels];
        alignas (16) std::uint32_t lp[channels], bp[channels], hp[channels];
        const auto setCoefficients = [&] (int j, const VxTptSvf::Coefficients& c)
        {
            for (int ch = 2 * j; ch < 2 * j + 2; ++ch)
            {
                g[ch] = c.g;
                h[ch] = c.h;
                gR[ch] = c.g + c.R2;
            }
        };

        int longest = 0;
        std::array<int, lanesPerGroup> cursor {};
        for (int j = 0; j < lanesPerGroup; ++j)
        {
            const auto& run = *r[(size_t) j];
            setCoefficients (j, run.start);
            const auto t = run.filter->type;
            for (int c = 0; c < 2; ++c)
            {
                const auto ch = (size_t) (2 * j + c);
                s1[ch] = run.filter->s1[(size_t) c];
                s2[ch] = run.filter->s2[(size_t) c];
                const bool isBand = t == VxTptSvf::Type::bandpass, isHigh = t == VxTptSvf::Type::highpass;
                bp[ch] = isBand ? allBits : 0u;
                hp[ch] = isHigh ? allBits : 0u;
                lp[ch] = ! isBand && ! isHigh ? allBits : 0u;
            }
            longest = std::max (longest, run.length);
        }

        auto s1a = _mm_load_ps (s1), s1b = _mm_load_ps (s1 + 4);
        auto s2a = _mm_load_ps (s2), s2b = _mm_load_ps (s2 + 4);
        const auto mask = [] (const std::uint32_t* m) { return _mm_castsi128_ps (_mm_load_si128 (reinterpret_cast<const __m128i*> (m))); };
        const auto lpa = mask (lp), lpb = mask (lp + 4);
        const auto bpa = mask (bp), bpb = mask (bp + 4);
        const auto hpa = mask (hp), hpb = mask (hp + 4);

        float* base[channels];
        for (int j = 0; j < lanesPerGroup; ++j)
        {
            base[2 * j] = r[(size_t) j]->left;
            base[2 * j + 1] = r[(size_t) j]->right;
        }

        for (int k = 0;;)
        {
            bool saved = false;
            for (int j = 0; j < lanesPerGroup; ++j)
            {
                const auto& run = *r[(size_t) j];
                auto& next = cursor[(size_t) j];
                while (next < run.numChanges && run.changes[next].at <= k)
                    setCoefficients (j, run.changes[next++].c);
                if (run.length == k && ! saved)
                {
                    _mm_store_ps (s1, s1a); _mm_store_ps (s1 + 4, s1b);
                    _mm_store_ps (s2, s2a); _mm_store_ps (s2 + 4, s2b);
                    saved = true;
                }
                if (run.length == k)
                    for (int c = 0; c < 2; ++c)
                    {
                        run.filter->s1[(size_t) c] = s1[2 * j + c];
                        run.filter->s2[(size_t) c] = s2[2 * j + c];
                    }
            }
            if (k >= longest)
                break;

            int end = longest;
            for (int j = 0; j < lanesPerGroup; ++j)
            {
                const auto& run = *r[(size_t) j];
                if (cursor[(size_t) j] < run.numChanges)
                    end = std::min (end, run.changes[cursor[(size_t) j]].at);
                if (run.length > k)
                    end = std::min (end, run.length);
            }

            const auto ga = _mm_load_ps (g), gb = _mm_load_ps (g + 4);
            const auto ha = _mm_load_ps (h), hb = _mm_load_ps (h + 4);
            const auto gRa = _mm_load_ps (gR), gRb = _mm_load_ps (gR + 4);
            for (; k < end; ++k)
            {
                const auto xa = _mm_setr_ps (base[0][k], base[1][k], base[2][k], base[3][k]);
                const auto xb = _mm_setr_ps (base[4][k], base[5][k], base[6][k], base[7][k]);
                const auto ya = tick (xa, s1a, s2a, ga, ha, gRa, lpa, bpa, hpa);
                const auto yb = tick (xb, s1b, s2b, gb, hb, gRb, lpb, bpb, hpb);
                store (ya, base, 0, k);
                store (yb, base, 4, k);
            }
        }
    }

    static constexpr std::uint32_t allBits = 0xffffffffu;

    /** The scalar tick, lane by lane: yHP = h (x - s1 (g + R2) - s2), yBP = yHP g + s1, ... */
    static __m128 tick (__m128 x, __m128& s1, __m128& s2, __m128 g, __m128 h, __m128 gR,
                        __m128 lp, __m128 bp, __m128 hp) noexcept
    {
        const auto yHP = _mm_mul_ps (h, _mm_sub_ps (_mm_sub_ps (x, _mm_mul_ps (s1, gR)), s2));
        const auto hg = _mm_mul_ps (yHP, g);
        const auto yBP = _mm_add_ps (hg, s1);
        s1 = _mm_add_ps (hg, yBP);
        const auto bg = _mm_mul_ps (yBP, g);
        const auto yLP = _mm_add_ps (bg, s2);
        s2 = _mm_add_ps (bg, yLP);
        return _mm_or_ps (_mm_or_ps (_mm_and_ps (lp, yLP), _mm_and_ps (bp, yBP)), _mm_and_ps (hp, yHP));
    }

    static void store (__m128 y, float* const* base, int first, int k) noexcept
    {
        _mm_store_ss (base[first] + k, y);
        _mm_store_ss (base[first + 1] + k, _mm_shuffle_ps (y, y, _MM_SHUFFLE (1, 1, 1, 1)));
        _mm_store_ss (base[first + 2] + k, _mm_shuffle_ps (y, y, _MM_SHUFFLE (2, 2, 2, 2)));
        _mm_store_ss (base[first + 3] + k, _mm_shuffle_ps (y, y, _MM_SHUFFLE (3, 3, 3, 3)));
    }
};
