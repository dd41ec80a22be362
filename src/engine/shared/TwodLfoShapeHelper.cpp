#include "engine/shared/TwodLfoShapeHelper.h"

#include <cmath>

namespace
{
    constexpr float scales[TwodLfoShapeHelper::numFigures] = { 3.14f, 3.1415927f, 3.1415927f, 6.2831855f, 3.1415927f, 1.5707964f };
    constexpr float twoThirds = 0.6666669845581055f;
    constexpr float oneThird = 0.33333298563957214f;
    constexpr float hypoTurns = -2.0000031f;
    constexpr float twoPi = 6.2831855f;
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
    for (int i = 0; i < n; ++i)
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
