/*
 * Draws one sine cycle as the lo-fi effect would leave it: sampled from a lookup table, held for
 * several points according to the rate, and floored to the number of levels. setSrBit stores the
 * pair and restarts a one-shot timer, so a burst of calls costs only one rebuild. The timer then
 * strokes the polyline from buildWave and gives the outline to wavePath as a fill. resized must
 * run first, because it sets the stroke width that createImg reads.
 */
#include "gui/step/LofiDispPanel2.h"

#include "gui/step/FxDispKit.h"

namespace
{
constexpr juce::uint32 gridColour = 0xff454545, waveColour = 0xffcccccc;
constexpr int tableSize = 128, holdUnit = 128;
constexpr double ratePerHz = 2.2675737e-5; // 1 / 44100
} // namespace

LofiDispPanel2::LofiDispPanel2()
    : waveTable ([] (float x) { return 1.0f - (std::sin (6.2831855f * x) + 1.0f) / 2.0f; }, 0.0f, 1.0f, tableSize)
{
    fxdisp::setFill (gridPath, juce::Colour (gridColour));
    fxdisp::setFill (wavePath, juce::Colour (waveColour));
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
    // At 44100 Hz r is 1 and the step is 128, so every point takes a new value; at 22050 Hz the
    // step is 0.25 × 127 + 1, truncated to 32.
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
        // With a step of 32 the counter goes -32 (refilled to 96), 64, 32, 0, so a new value is
        // read every fourth point and held in between.
        counter -= step;
        if (counter <= 0)
        {
            counter += holdUnit;
            const float x = juce::jlimit (0.0f, 1.0f, 1.0f - (float) i / 511.0f);
            // With 4 levels half is 2, so a table value of 0.7 floors 1.4 to 1 and gives a height
            // of 0.5.
            value = std::floor (waveTable.processSample (x) * (float) half) * (2.0f / (float) L);
        }
        p.lineTo (X + W * (float) i / 511.0f, H * value);
    }
    if (W > 0.0f)
    {
        const float t = juce::jmax (0.1f * H, 1.0f);
        // The raw y values only matter relative to each other: the bounds are stretched to the
        // area, less a margin of 10 % of its height (at least one pixel) at top and bottom.
        p.scaleToFit (X, Y + t, W, juce::jmax (H - 2.0f * t, 0.0f), false);
    }
    return p;
}

void LofiDispPanel2::createImg (SrBit rateAndLevels)
{
    if (! isEnabled())
        return;
    const auto area = fxdisp::lofiWaveArea (getLocalBounds().toFloat());
    juce::Path outline;
    juce::PathStrokeType (lineWidth).createStrokedPath (outline, buildWave (area, rateAndLevels));
    wavePath.setPath (outline);
}

void LofiDispPanel2::createBgImg()
{
    gridPath.setPath (fxdisp::lofiGridPath (getLocalBounds().toFloat()));
}

void LofiDispPanel2::resized()
{
    lineWidth = fxdisp::lofiLineWidth ((float) getHeight());
    createBgImg();
}
