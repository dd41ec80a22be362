/*
 * Draws the tilt EQ's magnitude curve, grid and position circle as filled DrawablePaths, and turns
 * mouse drags into centre and tilt requests. setDrawInfo feeds calcFilterCoefs, which builds a low
 * and a high shelf at one shared centre with opposite gains and multiplies their magnitudes at 80
 * log-spaced frequencies. createPath then maps that response to pixels, and drawPosCircle places
 * the circle. Drag positions are stored and delivered later, through AsyncUpdater, to the nearest
 * VxTiltDragHost ancestor.
 */
#include "gui/step/TiltEqDispPanel2.h"

#include "gui/step/FxDispKit.h"
#include "gui/step/TrackFxHosts.h"

namespace
{
constexpr juce::uint32 minorColour = 0xff454545, majorColour = 0xff656565, curveColour = 0xffffffff,
                       circleColour = 0xfffaca55;
constexpr float shelfDb = 12.0f, circleFactor = 0.165f;
// Vertical axis: 0 dB at half height, +-12.9 dB at 0.05 and 0.95 of the height.
constexpr float dbOffset = 12.9f, dbScale = 0.034883719f, topFraction = 0.95f, xStep = 0.0132f;
constexpr float lnLowest = 2.995732273553991f, lnSpan = 6.956545443151569f, freqStep = 0.0126582f;

} // namespace

TiltEqDispPanel2::TiltEqDispPanel2()
{
    fxdisp::setFill (minorGridPath, juce::Colour (minorColour));
    fxdisp::setFill (majorGridPath, juce::Colour (majorColour));
    fxdisp::setFill (curvePath, juce::Colour (curveColour));
    fxdisp::setFill (circlePath, juce::Colour (circleColour));
    for (auto* p : { &minorGridPath, &majorGridPath, &curvePath, &circlePath })
        addAndMakeVisible (*p);
    for (int i = 0; i < numPoints; ++i)
        frequencies[(size_t) i] = frequencyAt (i);
}

double TiltEqDispPanel2::frequencyAt (int i)
{
    if (i == 0)
        return 20.0;
    // i times freqStep reaches about 1 at i = 79, so the points are evenly spaced in log frequency
    // across lnSpan; the float cast rounds each frequency to float precision.
    return (double) (float) std::exp (lnLowest + ((float) i * freqStep) * lnSpan);
}

float TiltEqDispPanel2::centreHz (float c)
{
    return std::exp (std::log (lowestCentre) + (std::log (highestCentre) - std::log (lowestCentre)) * c);
}

void TiltEqDispPanel2::setDrawInfo (std::tuple<float, float, float>&& info)
{
    std::tie (centre, tilt, q) = info;
    calcFilterCoefs();
}

void TiltEqDispPanel2::calcFilterCoefs()
{
    using Coefs = juce::dsp::IIR::Coefficients<float>;
    using Array = juce::dsp::IIR::ArrayCoefficients<float>;
    const float fc = juce::jmax (centreHz (centre), 20.0f);
    // A q of 0 gives 0.38, 0.5 gives 0.64 and 1 gives 0.90, the same values tiltQ prints.
    const float shelfQ = 0.52f * q + 0.38f;
    // The shelf gains are opposite: tilt 0.5 gives 0 dB on both shelves, tilt 1 gives -12 dB below
    // the centre and +12 dB above it, and tilt 0 gives the reverse.
    lowShelf = new Coefs (Array::makeLowShelf (sampleRate, fc, shelfQ,
                                                juce::Decibels::decibelsToGain (shelfDb - 2.0f * shelfDb * tilt)));
    highShelf = new Coefs (Array::makeHighShelf (sampleRate, juce::jmin (fc, 22050.0f), shelfQ,
                                                  juce::Decibels::decibelsToGain (2.0f * shelfDb * tilt - shelfDb)));
    for (size_t i = 0; i < (size_t) numPoints; ++i)
        response[i] = (float) (lowShelf->getMagnitudeForFrequency (frequencies[i], sampleRate)
                               * highShelf->getMagnitudeForFrequency (frequencies[i], sampleRate));
    createPath();
}

void TiltEqDispPanel2::createPath()
{
    const float W = juce::jmax ((float) getWidth() - 2.0f, 0.0f), H = juce::jmax ((float) getHeight() - 2.0f, 0.0f);
    juce::Path line;
    float S = 0.0f;
    for (size_t i = 0; i < (size_t) numPoints; ++i)
    {
        const float M = response[i];
        // A zero magnitude is drawn as -100 dB, which lands far below the bottom edge: H times
        // (0.95 + 87.1 times 0.0349) is about 3.99 H.
        const float db = M > 0.0f ? 20.0f * std::log10 (M) : -100.0f;
        curvePoints[i] = { W * S, H * (topFraction - (db + dbOffset) * dbScale) };
        if (i == 0)
            line.startNewSubPath (curvePoints[i]);
        else
            line.lineTo (curvePoints[i]);
        // x advances by xStep for each point, so the last point lies at 79 times 0.0132 = 1.0428
        // of W.
        S += xStep;
    }
    juce::Path stroked;
    // The polyline is stroked into a 1-pixel outline because the DrawablePath fills its path
    // rather than stroking it.
    juce::PathStrokeType (1.0f).createStrokedPath (stroked, line);
    curvePath.setPath (stroked);
    drawPosCircle();
}

void TiltEqDispPanel2::drawPosCircle()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    if (w <= 0.0f || h <= 0.0f)
        return;
    circleSize = circleFactor * h;
    // These unclamped values are the box that mouseMove hit-tests; for example, h 100, w 200 and
    // centre and tilt at 0.5 give a size of 16.5 at (91.75, 41.75).
    circleLeft = centre * w - circleSize / 2.0f;
    circleTop = (1.0f - tilt) * h - circleSize / 2.0f;
    const float x = bounds.getX(), y = bounds.getY();
    const float innerW = juce::jmax (w - 1.0f, 0.0f), innerH = juce::jmax (h - 1.0f, 0.0f);
    // Only the drawn circle is clamped to stay 0.5 px inside the bounds, so at tilt 1 it sits at
    // the top edge while the hit box still starts at -8.25 for h 100.
    const float left = juce::jlimit (x + 0.5f, x + 0.5f + juce::jmax (innerW - circleSize, 0.0f), circleLeft);
    const float top = juce::jlimit (y + 0.5f, y + 0.5f + juce::jmax (innerH - circleSize, 0.0f), circleTop);
    juce::Path circle;
    circle.addEllipse (left, top, juce::jmin (innerW, circleSize), juce::jmin (innerH, circleSize));
    if (! (hover || isMouseButtonDown()))
    {
        juce::Path outline;
        juce::PathStrokeType (1.0f).createStrokedPath (outline, circle);
        circle = outline;
    }
    circlePath.setPath (circle);
}

void TiltEqDispPanel2::createBgImg()
{
    juce::Path minor, major;
    fxdisp::tiltEqGridPaths (bounds, minor, major);
    minorGridPath.setPath (minor);
    majorGridPath.setPath (major);
}

void TiltEqDispPanel2::resized()
{
    bounds = getLocalBounds().toFloat();
    circleSize = circleFactor * bounds.getHeight();
    createBgImg();
}

void TiltEqDispPanel2::enablementChanged()
{
    curvePath.setVisible (isEnabled());
    circlePath.setVisible (isEnabled());
    createPath();
}

void TiltEqDispPanel2::mouseMove (const juce::MouseEvent& e)
{
    const bool inside = e.position.x >= circleLeft && e.position.x < circleLeft + circleSize && e.position.y >= circleTop
                        && e.position.y < circleTop + circleSize;
    if (inside != hover)
    {
        hover = inside;
        drawPosCircle();
    }
}

void TiltEqDispPanel2::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    drawPosCircle();
}

void TiltEqDispPanel2::mouseUp (const juce::MouseEvent&)
{
    drawPosCircle();
}

void TiltEqDispPanel2::mouseDrag (const juce::MouseEvent& e)
{
    mouseX = e.position.x;
    mouseY = e.position.y;
    // Drags are collapsed: when several events arrive before the async callback runs, only the
    // latest position is sent.
    triggerAsyncUpdate();
}

void TiltEqDispPanel2::handleAsyncUpdate()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    if (w <= 0.0f || h <= 0.0f)
        return;
    // Mouse x maps to centre and inverted y maps to tilt; with h 100, y 25 gives a tilt of 0.75,
    // and positions outside the component are clamped to 0..1.
    const float c = juce::jlimit (0.0f, 1.0f, mouseX / w);
    const float t = 1.0f - juce::jlimit (0.0f, 1.0f, mouseY / h);
    if (auto* host = findParentComponentOfClass<VxTiltDragHost>())
        host->setCentTilt ({ c, t });
}
