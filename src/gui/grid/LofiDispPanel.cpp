/*
 * Draws the lo-fi preview: a sine cycle taken at 512 points, held between the points the rate
 * allows and floored to the level count. setSrBit stores the pair and restarts a short one-shot
 * timer; its callback rebuilds the wave through createImg, which strokes buildWave into wavePath.
 * resized updates only the line width and the background grid.
 */
#include "gui/grid/LofiDispPanel.h"

#include "gui/step/FxDispKit.h"
#include "gui/step/LofiDispPanel2.h"

namespace
{
constexpr juce::uint32 gridColour = 0xff383838, waveColour = 0xffb0b0b0;
constexpr int tableSize = 128;
} // namespace

// Maps p in 0..1 to 1 − (sin 2πp + 1) / 2: p 0 gives 0.5, p 0.25 gives 0.
LofiDispPanel::LofiDispPanel()
    : sineTable ([] (float p) { return 1.0f - (std::sin (juce::MathConstants<float>::twoPi * p) + 1.0f) / 2.0f; }, 0.0f, 1.0f,
                 tableSize)
{
    addAndMakeVisible (gridPath);
    addAndMakeVisible (wavePath);
    fxdisp::setFill (gridPath, juce::Colour (gridColour));
    fxdisp::setFill (wavePath, juce::Colour (waveColour));
}

LofiDispPanel::~LofiDispPanel()
{
    stopTimer (rebuildTimer);
}

void LofiDispPanel::setSrBit (SrBit rateAndLevels)
{
    srBit = rateAndLevels;
    // Restarting the timer on each call merges a burst of changes into one rebuild.
    startTimer (rebuildTimer, rebuildDelayMs);
}

void LofiDispPanel::timerCallback (int timerID)
{
    if (timerID != rebuildTimer)
        return;
    stopTimer (rebuildTimer);
    createImg (srBit);
}

std::vector<int> LofiDispPanel::holdPoints (int rate)
{
    std::vector<int> points;
    const int n = LofiDispPanel2::holdStep (rate);
    int counter = 0;
    // The counter drops by the step at each point and a value is taken whenever it reaches zero or
    // below: step 128 takes every point, step 64 takes 1, 2, 4, 6 and so on, a step of 0 or less
    // takes only point 1.
    for (int i = 1; i <= numPoints; ++i)
    {
        counter -= n;
        if (counter <= 0)
        {
            counter += holdUnit;
            points.push_back (i);
        }
    }
    return points;
}

juce::Path LofiDispPanel::buildWave (juce::Rectangle<float> area, SrBit rateAndLevels) const
{
    const float x0 = area.getX(), y0 = area.getY(), W = area.getWidth(), H = area.getHeight();
    // Half the level count, at least 1; 4 levels give 2, so values fall on steps of 0.5.
    const float half = 0.5f * (float) juce::jmax (rateAndLevels.second, 2);
    const int n = LofiDispPanel2::holdStep (rateAndLevels.first);

    juce::Path p;
    p.startNewSubPath (x0, y0 + 0.5f * H);
    int counter = 0;
    float value = 0.0f;
    for (int i = 1; i <= numPoints; ++i)
    {
        const float xf = (float) i / 511.0f;
        counter -= n;
        if (counter <= 0)
        {
            counter += holdUnit;
            // The table is read backwards and clamped; with half 2 a table value of 0.7 becomes
            // floor(1.4) / 2 = 0.5.
            value = std::floor (sineTable.processSample (juce::jlimit (0.0f, 1.0f, 1.0f - xf)) * half) / half;
        }
        p.lineTo (x0 + xf * W, value * H);
    }
    // The points are built without the area's offset; scaleToFit moves and stretches them into the
    // area with a margin of 10% of H (at least 1 px), skipped when there is no width.
    if (W > 0.0f)
    {
        const float s = juce::jmax (0.1f * H, 1.0f);
        p.scaleToFit (x0, y0 + s, W, juce::jmax (H - 2.0f * s, 0.0f), false);
    }
    return p;
}

void LofiDispPanel::createImg (SrBit rateAndLevels)
{
    // While disabled nothing is rebuilt; enablementChanged hides the wave.
    if (! isEnabled())
        return;
    // Built inline: the path is small, and a worker with a blocking wait would gain nothing.
    const auto area = fxdisp::lofiWaveArea (getLocalBounds().toFloat());
    juce::Path outline;
    juce::PathStrokeType (lineWidth).createStrokedPath (outline, buildWave (area, rateAndLevels));
    wavePath.setPath (outline);
}

void LofiDispPanel::createBgImg()
{
    fxdisp::setFill (gridPath, juce::Colour (gridColour));
    gridPath.setPath (fxdisp::lofiGridPath (getLocalBounds().toFloat()));
}

void LofiDispPanel::resized()
{
    lineWidth = fxdisp::lofiLineWidth ((float) getHeight());
    createBgImg();
}
