#include "engine/shared/TwodLfoShapeHelper.h"

#include "dsp/BiPhasor.h"

#include <algorithm>
#include <cmath>

namespace
{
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
        shape.skip ((int) n);
        return;
    }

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

    // Groups of four with the vector sine and cosine (single precision), the rest one by one.
    const int grouped = n & ~3;
    const float m = thirdTurns[figure];
    const bool needsMinus = figure != 0;
    const bool needsThird = figure == 0 || figure == 2 || figure == 3 || figure == 5;
    alignas (16) float plus[4], minus[4], third[4], sp[4], cp[4], sm[4], cm[4], s3[4], c3[4];

    // A settled shape gives one control value for the block: then t + c and t - c come from
    // the sine and cosine of t by the angle-sum identities, one vector call instead of two.
    const bool steadyControl = grouped > 0 && std::all_of (y, y + grouped, [c0 = y[0]] (float v) { return v == c0; });
    const float sc = steadyControl ? std::sin (y[0]) : 0.0f;
    const float cc = steadyControl ? std::cos (y[0]) : 1.0f;
    const bool thirdIsT = m == 1.0f;

    for (int i = 0; i < grouped; i += 4)
    {
        for (int l = 0; l < 4; ++l)
        {
            const float t = twoPi * phase[i + l];
            plus[l] = steadyControl ? t : t + y[i + l];
            minus[l] = t - y[i + l];
            third[l] = m * t;
        }
        vxsimd::sincos_ps (plus, sp, cp);
        if (steadyControl)
        {
            for (int l = 0; l < 4; ++l)
            {
                const float st = sp[l], ct = cp[l];
                if (thirdIsT)
                {
                    s3[l] = st;
                    c3[l] = ct;
                }
                sp[l] = st * cc + ct * sc;
                cp[l] = ct * cc - st * sc;
                sm[l] = st * cc - ct * sc;
                cm[l] = ct * cc + st * sc;
            }
        }
        else if (needsMinus)
        {
            vxsimd::sincos_ps (minus, sm, cm);
        }
        if (needsThird && ! (steadyControl && thirdIsT))
            vxsimd::sincos_ps (third, s3, c3);

        float* xo = x + i;
        float* yo = y + i;
        switch (figure)
        {
            case 0:
                for (int l = 0; l < 4; ++l) { xo[l] = sp[l]; yo[l] = s3[l]; }
                break;
            case 1:
                for (int l = 0; l < 4; ++l) { xo[l] = cp[l] * cp[l] * cp[l]; yo[l] = sm[l] * sm[l] * sm[l]; }
                break;
            case 2:
                for (int l = 0; l < 4; ++l) { xo[l] = twoThirds * cp[l] + oneThird * c3[l]; yo[l] = twoThirds * sm[l] + oneThird * s3[l]; }
                break;
            case 3:
                for (int l = 0; l < 4; ++l) { const float r = 0.7f * c3[l] + 0.3f; xo[l] = r * cp[l]; yo[l] = r * sm[l]; }
                break;
            case 4:
                for (int l = 0; l < 4; ++l) { xo[l] = cp[l]; yo[l] = sm[l]; }
                break;
            default:
                for (int l = 0; l < 4; ++l) { xo[l] = 0.8f * cp[l] - 0.2f * c3[l]; yo[l] = 0.8f * sm[l] - 0.2f * s3[l]; }
                break;
        }
    }

    for (int i = grouped; i < n; ++i)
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
    for (int j = 0; j <= 100; ++j)
    {
        float x = 0.0f, y = 0.0f;
        figurePoint (figure, q, scales[figure] * shape, x, y);
        const float px = area.getX() + 0.5f * area.getWidth() * (1.0f + size * x);
        const float py = area.getY() + area.getHeight() * (1.0f - (1.0f + size * y) * 0.5f);
        if (j == 0)
            path.startNewSubPath (px, py);
        else
            path.lineTo (px, py);
        q += 0.01f;
    }
}
