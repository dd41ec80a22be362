#include "gui/step/LofiDispPanel2.h"

namespace
{
constexpr juce::uint32 gridColour = 0xff454545, waveColour = 0xffcccccc;
constexpr int tableSize = 128, holdUnit = 128;
constexpr double ratePerHz = 2.2675737e-5; // 1 / 44100

void setFill (juce::DrawablePath& d, juce::Colour c)
{
    d.setFill (juce::FillType (c));
    d.setStrokeFill (juce::FillType (juce::Colours::transparentBlack));
    d.setStrokeThickness (0.0f);
    d.setInterceptsMouseClicks (false, false);
}
} // namespace

LofiDispPanel2::LofiDispPanel2()
    : waveTable ([] (float x) { return 1.0f - (std::sin (6.2831855f * x) + 1.0f) / 2.0f; }, 0.0f, 1.0f, tableSize)
{
    setFill (gridPath, juce::Colour (gridColour));
    setFill (wavePath, juce::Colour (waveColour));
    addAndMakeVisible (gridPath);
    addAndMakeVisible (wavePath);
}

LofiDispPanel2::~LofiDispPanel2()
{
    stopTimer (rebuildTimer);
}

void LofiDispPanel2::setSrBit (SrBit rateAndLevels)
{
    srBit = rateAndLevels;
    startTimer (rebuildTimer, rebuildDelayMs);
}

void LofiDispPanel2::timerCallback (int timerID)
{
    if (timerID != rebuildTimer)
        return;
    stopTimer (rebuildTimer);
    createImg (srBit);
}

int LofiDispPanel2::holdStep (int rate)
{
    const double r = (double) rate * ratePerHz;
    return (int) (r * r * 127.0 + 1.0);
}

juce::Path LofiDispPanel2::buildWave (juce::Rectangle<float> area, SrBit rateAndLevels) const
{
    const float X = area.getX(), Y = area.getY(), W = area.getWidth(), H = area.getHeight();
    const int L = juce::jmax (rateAndLevels.second, 2);
    const int half = L / 2;
    const int step = holdStep (rateAndLevels.first);

    juce::Path p;
    p.startNewSubPath (X, Y + H / 2.0f);
    int counter = 0;
    float value = 0.0f;
    for (int i = 1; i <= numPoints; ++i)
    {
        counter -= step;
        if (counter <= 0)
        {
            counter += holdUnit;
            const float x = juce::jlimit (0.0f, 1.0f, 1.0f - (float) i / 511.0f);
            value = std::floor (waveTable.processSample (x) * (float) half) * (2.0f / (float) L);
        }
        p.lineTo (X + W * (float) i / 511.0f, H * value);
    }
    if (W > 0.0f)
    {
        const float t = juce::jmax (0.1f * H, 1.0f);
        p.scaleToFit (X, Y + t, W, juce::jmax (H - 2.0f * t, 0.0f), false);
    }
    return p;
}

void LofiDispPanel2::createImg (SrBit rateAndLevels)
{
    if (! isEnabled())
        return;
    const auto b = getLocalBounds().toFloat();
    const juce::Rectangle<float> area (b.getX() + 1.0f, b.getY() + 1.0f, juce::jmax (b.getWidth() - 2.0f, 0.0f),
                                       juce::jmax (b.getHeight() - 2.0f, 0.0f));
    juce::Path outline;
    juce::PathStrokeType (lineWidth).createStrokedPath (outline, buildWave (area, rateAndLevels));
    wavePath.setPath (outline);
}

void LofiDispPanel2::createBgImg()
{
    const auto b = getLocalBounds().toFloat();
    const float x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    juce::Path p;
    for (int k = 1; k <= 19; ++k)
        p.addLineSegment ({ x + (float) k * 0.05f * w, y, x + (float) k * 0.05f * w, y + h }, 0.5f);
    for (int k = 1; k <= 12; ++k)
        p.addLineSegment ({ x, y + (float) k * 0.077f * h, x + w, y + (float) k * 0.077f * h }, 0.5f);
    gridPath.setPath (p);
}

void LofiDispPanel2::resized()
{
    const float h = (float) getHeight();
    lineWidth = h >= 50.0f ? juce::jmin (0.02f * h, 4.0f) : 1.0f;
    createBgImg();
}
