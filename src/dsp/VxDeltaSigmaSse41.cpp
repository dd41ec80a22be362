// The bit crusher's quantisers built for SSE4.1, whose floor instruction shortens their
// serial loops. Only the kernels below get the wider instruction set: every header is
// included before the target switch.
#include <cmath>
#include <emmintrin.h>
#include <smmintrin.h>

#pragma GCC push_options
#pragma GCC target ("sse4.1")

#include "dsp/VxDeltaSigma.h"

namespace vx::deltasigma
{
    namespace
    {
        struct FloorSse41
        {
            static inline __m128 apply (__m128 v) noexcept { return _mm_floor_ps (v); }
        };
    }

    void firstOrderSse41 (float* const* s, int channels, const float* dither, int n, float levels, float step,
                          float* integrator, float* last) noexcept
    {
        firstOrder<FloorSse41> (s, channels, dither, n, levels, step, integrator, last);
    }

    void secondOrderSse41 (float* const* s, int channels, int n, float levels, float step,
                           float* integrator1, float* integrator2, float* last) noexcept
    {
        secondOrder<FloorSse41> (s, channels, n, levels, step, integrator1, integrator2, last);
    }

    void roundWithDitherSse41 (float* s, const float* dither, int n, float step) noexcept
    {
        roundWithDither<FloorSse41> (s, dither, n, step);
    }
}

#pragma GCC pop_options

namespace vx::deltasigma
{
    bool hasSse41() noexcept
    {
        return __builtin_cpu_supports ("sse4.1");
    }
}
