/*
 * Computes the 2D LFO figures. processCtrlBlk writes the per-sample control, the figure scale
 * times the ramped shape, into the y buffer. processShapeSig or processShapeSigAt then read that
 * control together with a phase ramp and overwrite x and y with the figure's coordinates.
 * shapeRange does the work: in groups of four with SSE2 where available, and one sample at a time
 * for the tail and on other builds. figurePoint holds the scalar formulas that the display path
 * also uses, and nothing is kept between calls.
 */
#include "engine/shared/TwodLfoShapeHelper.h"

#include "dsp/BiPhasor.h"
#include "dsp/VxBlockOps.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Per-figure multiplier of the shape; both the control block and the display path scale the
    // shape by it before it enters the angle as c.
    constexpr float scales[TwodLfoShapeHelper::numFigures] = { 3.14f, 3.1415927f, 3.1415927f, 6.2831855f, 3.1415927f, 1.5707964f };
    constexpr float twoThirds = 0.6666669845581055f;
    constexpr float oneThird = 0.33333298563957214f;
    constexpr float hypoTurns = -2.0000031f;
    constexpr float twoPi = 6.2831855f;
    // Multiple of t of each figure's third angle (Lissajous 2t, Hypocycloid -2t, Limacon t, Epicycloid 4t).
    constexpr float thirdTurns[TwodLfoShapeHelper::numFigures] = { 2.0f, 1.0f, hypoTurns, 1.0f, 1.0f, 4.0f };
}

float TwodLfoShapeHelper::controlScale (int figure) noexcept
{
    return figure >= 0 && figure < numFigures ? scales[figure] : 0.0f;
}

void TwodLfoShapeHelper::figurePoint (int figure, float p, float c, float& x, float& y) noexcept
{
    // p is a fraction of a turn, so p = 0.25 gives t = pi/2. c is added to the angle for x and
    // subtracted for y, so a nonzero control skews the figure.
    const float t = twoPi * p;
    switch (figure)
    {
        case 0: x = std::sin (t + c); y = std::sin (2.0f * t); break;
        case 1:
        {
            const float a = std::cos (t + c), b = std::sin (t - c);
            x = a * a * a;
            y = b * b * b;
            break;
        }
        case 2:
        {
            // The double-precision figures evaluate in double and round to float once per
            // coordinate.
            const double td = t, cd = c, h = (double) hypoTurns * td;
            x = (float) (twoThirds * std::cos (td + cd) + oneThird * std::cos (h));
            y = (float) (twoThirds * std::sin (td - cd) + oneThird * std::sin (h));
            break;
        }
        case 3:
        {
            const double td = t, cd = c, r = 0.7 * std::cos (td) + 0.3;
            x = (float) (r * std::cos (td + cd));
            y = (float) (r * std::sin (td - cd));
            break;
        }
        case 4: x = std::cos (t + c); y = std::sin (t - c); break;
        case 5:
        {
            const double td = t, cd = c;
            x = (float) (0.8 * std::cos (td + cd) - 0.2 * std::cos (4.0 * td));
            y = (float) (0.8 * std::sin (td - cd) - 0.2 * std::sin (4.0 * td));
            break;
        }
        // Any other figure leaves x and y as they were.
        default: break;
    }
}

void TwodLfoShapeHelper::processCtrlBlk (juce::dsp::AudioBlock<float>& block,
                                         juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>& shape, int figure) const noexcept
{
    if (figure < 0 || figure >= numFigures)
        return;

    const auto n = block.getNumSamples();
    if (block.getNumChannels() == 0)
    {
        // With no channels to fill, the ramp still advances by the block length so it keeps pace
        // with time.
        shape.skip ((int) n);
        return;
    }

    // Every sample starts at the figure's scale and is multiplied by the shape. While the ramp
    // moves, each sample takes its own value; otherwise the target covers the whole block. For
    // figure 3 and shape 0.5, every sample reads 3.1415927.
    block.fill (scales[figure]);
    if (shape.isSmoothing())
    {
        for (size_t i = 0; i < n; ++i)
        {
            const float s = shape.getNextValue();
            for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
                block.getChannelPointer (ch)[i] *= s;
        }
    }
    else
    {
        block.multiplyBy (shape.getTargetValue());
    }
}

void TwodLfoShapeHelper::processShapeSig (int figure, float* x, float* y, const float* phase, int n) const noexcept
{
    if (figure < 0 || figure >= numFigures)
        return;
    // n rounded down to a multiple of four (n = 10 gives 8); only these samples decide whether the
    // control counts as steady.
    const int grouped = n & ~3;
    // For n = 0 the control is read as 0 and the range is empty.
    shapeRange (figure, x, y, phase, n, hasSteadyControl (y, grouped), n > 0 ? y[0] : 0.0f, 0, n);
}

void TwodLfoShapeHelper::processShapeSigAt (int figure, float* x, float* y, const float* phase, int n, int first, int second) const noexcept
{
    if (figure < 0 || figure >= numFigures || n <= 0)
        return;
    const int grouped = n & ~3;
    // Decided over the whole block, before any sample is overwritten, as the full pass does.
    const bool steady = hasSteadyControl (y, grouped);
    const float control = y[0];
    int a0, a1, b0, b1;
    // Each index is limited to 0..n-1 and widened to the group of four that holds it.
    vx::blockops::groupSpan (juce::jlimit (0, n - 1, first), n, a0, a1);
    vx::blockops::groupSpan (juce::jlimit (0, n - 1, second), n, b0, b1);
    shapeRange (figure, x, y, phase, n, steady, control, a0, a1);
    // The phase may alias x: a group already shaped is not shaped again.
    if (b0 != a0)
        shapeRange (figure, x, y, phase, n, steady, control, b0, b1);
}

bool TwodLfoShapeHelper::hasSteadyControl (const float* y, int grouped) noexcept
{
    // Steady means every grouped sample equals the first, compared exactly. Fewer than four
    // samples never count as steady.
    return grouped > 0 && std::all_of (y, y + grouped, [c0 = y[0]] (float v) { return v == c0; });
}

void TwodLfoShapeHelper::shapeRange (int figure, float* x, float* y, const float* phase, int n, bool steadyControl, float control,
                                     int from, int to) noexcept
{
    // Groups of four with the vector sine and cosine (single precision), the rest one by one.
    const int grouped = n & ~3;
    // The vector loop stops at the last full group and never runs past to; the scalar loop below
    // covers the tail.
    const int groupEnd = juce::jmin (grouped, to);
   #if VX_HAS_SSE2
    const __m128 twoPiV = _mm_set1_ps (twoPi);
    const __m128 mV = _mm_set1_ps (thirdTurns[figure]);
    // Figures 0, 2 and 5 use a third angle of thirdTurns times t. Figure 3 uses t itself for its
    // radius, and figures 1 and 4 need neither.
    const bool needsThird = figure == 0 || figure == 2 || figure == 5;
    // A settled shape gives one control value for the block: t + c and t - c then come from
    // the sine and cosine of t by the angle-sum identities, one vector call instead of two.
    const __m128 scV = _mm_set1_ps (steadyControl ? std::sin (control) : 0.0f);
    const __m128 ccV = _mm_set1_ps (steadyControl ? std::cos (control) : 1.0f);

    for (int i = from; i < groupEnd; i += 4)
    {
        const __m128 t = _mm_mul_ps (twoPiV, _mm_loadu_ps (phase + i));
        __m128 sp, cp, sm, cm, s3 = _mm_setzero_ps(), c3 = _mm_setzero_ps();
        if (steadyControl)
        {
            __m128 st, ct;
            vxsimd::sincos_ps (t, st, ct);
            // The steady path already has the sine and cosine of t, so figure 3 takes them as its
            // third angle here.
            s3 = st;
            c3 = ct;
            sp = _mm_add_ps (_mm_mul_ps (st, ccV), _mm_mul_ps (ct, scV));
            cp = _mm_sub_ps (_mm_mul_ps (ct, ccV), _mm_mul_ps (st, scV));
            sm = _mm_sub_ps (_mm_mul_ps (st, ccV), _mm_mul_ps (ct, scV));
            cm = _mm_add_ps (_mm_mul_ps (ct, ccV), _mm_mul_ps (st, scV));
        }
        else
        {
            const __m128 c = _mm_loadu_ps (y + i);
            vxsimd::sincos_ps (_mm_add_ps (t, c), sp, cp);
            vxsimd::sincos_ps (_mm_sub_ps (t, c), sm, cm);
            // Without a steady control, figure 3 needs its own sine and cosine of t.
            if (figure == 3)
                vxsimd::sincos_ps (t, s3, c3);
        }
        if (needsThird)
            vxsimd::sincos_ps (_mm_mul_ps (mV, t), s3, c3);

        __m128 xo, yo;
        switch (figure)
        {
            case 0:  xo = sp; yo = s3; break;
            case 1:  xo = _mm_mul_ps (_mm_mul_ps (cp, cp), cp); yo = _mm_mul_ps (_mm_mul_ps (sm, sm), sm); break;
            case 2:
                xo = _mm_add_ps (_mm_mul_ps (_mm_set1_ps (twoThirds), cp), _mm_mul_ps (_mm_set1_ps (oneThird), c3));
                yo = _mm_add_ps (_mm_mul_ps (_mm_set1_ps (twoThirds), sm), _mm_mul_ps (_mm_set1_ps (oneThird), s3));
                break;
            case 3:
            {
                const __m128 r = _mm_add_ps (_mm_mul_ps (_mm_set1_ps (0.7f), c3), _mm_set1_ps (0.3f));
                xo = _mm_mul_ps (r, cp);
                yo = _mm_mul_ps (r, sm);
                break;
            }
            case 4:  xo = cp; yo = sm; break;
            default:
                xo = _mm_sub_ps (_mm_mul_ps (_mm_set1_ps (0.8f), cp), _mm_mul_ps (_mm_set1_ps (0.2f), c3));
                yo = _mm_sub_ps (_mm_mul_ps (_mm_set1_ps (0.8f), sm), _mm_mul_ps (_mm_set1_ps (0.2f), s3));
                break;
        }
        juce::ignoreUnused (cm);
        _mm_storeu_ps (x + i, xo);
        _mm_storeu_ps (y + i, yo);
    }
   #else
    juce::ignoreUnused (steadyControl, control);
    for (int i = from; i < groupEnd; ++i)
    {
        // The control is read from y[i] before that same slot is overwritten, so every sample uses
        // its own control.
        const float p = phase[i], c = y[i];
        figurePoint (figure, p, c, x[i], y[i]);
    }
   #endif

    // Covers the tail from max(grouped, from) up to to; for n = 10 over the full range, samples 8
    // and 9 go through figurePoint.
    for (int i = juce::jmax (grouped, from); i < to; ++i)
    {
        const float p = phase[i], c = y[i];
        figurePoint (figure, p, c, x[i], y[i]);
    }
}

void TwodLfoShapeHelper::createShapePath (juce::Path& path, int figure, juce::Rectangle<float> area, float, float shape, float size) const
{
    if (figure < 0 || figure >= numFigures)
        return;

    float q = 0.0f;
    // 101 points with the phase stepped by 0.01 (added up, so the last phase lands near 1) close
    // the figure. The control is fixed at scale times shape, as with a settled ramp.
    for (int j = 0; j <= 100; ++j)
    {
        float x = 0.0f, y = 0.0f;
        figurePoint (figure, q, scales[figure] * shape, x, y);
        // Coordinates in [-1, 1] map into the area with y flipped so positive is up: with size 1,
        // x = -1 lands on the left edge and y = 1 on the top edge.
        const float px = area.getX() + 0.5f * area.getWidth() * (1.0f + size * x);
        const float py = area.getY() + area.getHeight() * (1.0f - (1.0f + size * y) * 0.5f);
        if (j == 0)
            path.startNewSubPath (px, py);
        else
            path.lineTo (px, py);
        q += 0.01f;
    }
}
