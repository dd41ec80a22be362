/*
 * Draws a tilt EQ response as filled drawable paths: a fixed grid, the combined magnitude of a low
 * and a high shelf at a shared corner, and a marker circle at (centre, tilt). setDrawInfo stores
 * the three normalised controls and runs calcFilterCoefs. That designs both shelves, samples their
 * product at 80 precomputed frequencies and calls createPath, which ends with drawPosCircle. Mouse
 * presses and drags only record the position and trigger an async update, so the parent tilt host
 * is told once per message-loop pass, with the latest position.
 */
#include "gui/grid/TiltEqDispPanel.h"

#include "gui/grid/SamplerFxHosts.h"
#include "gui/step/FxDispKit.h"
#include "gui/step/TiltEqDispPanel2.h"

namespace
{
constexpr juce::uint32 fineColour = 0xff3a3a3a, mainColour = 0xff555555, curveColour = 0xffeeeeee,
                       circleColour = 0xfffaca55;
constexpr float shelfDb = 12.0f, silentDb = -100.0f, circleFactor = 0.165f, curveWidth = 1.2f;
// Vertical axis: 0 dB at half height, about +-14.3 dB across the display.
constexpr float topFraction = 0.95f, dbOffset = 12.9f, dbScale = 0.0348837189f, xStep = 0.013f, tailFraction = 0.1f;

// Converts decibels to linear amplitude, 10^(db/20), via exp. 12 dB gives about 3.98 and -12 dB
// about 0.251; -100 dB and below gives exactly 0.
float gainFor (float db)
{
    return db <= silentDb ? 0.0f : std::exp (db * 0.05f * 2.3025851f);
}
} // namespace

TiltEqDispPanel::TiltEqDispPanel()
{
    workPath.preallocateSpace (1024);
    // The frequencies never change, so they are computed once here and only the magnitudes are
    // recomputed later.
    for (int i = 0; i < numPoints; ++i)
        frequencies[(size_t) i] = TiltEqDispPanel2::frequencyAt (i);
    fxdisp::setFill (fineGridPath, juce::Colour (fineColour));
    fxdisp::setFill (mainGridPath, juce::Colour (mainColour));
    fxdisp::setFill (curvePath, juce::Colour (curveColour));
    fxdisp::setFill (circlePath, juce::Colour (circleColour));
    // Children are added back to front, so the circle is drawn over the curve and the curve over
    // both grids.
    for (auto* p : { &fineGridPath, &mainGridPath, &curvePath, &circlePath })
        addAndMakeVisible (*p);
}

TiltEqDispPanel::~TiltEqDispPanel()
{
    // Cancelling here keeps a pending position from reaching the host after the panel is gone.
    cancelPendingUpdate();
}

void TiltEqDispPanel::setDrawInfo (std::tuple<float, float, float> info)
{
    // The tuple order is centre, tilt, q. The stored values stay unclamped, and calcFilterCoefs
    // clamps its own copies.
    std::tie (centre, tilt, q) = info;
    calcFilterCoefs();
}

void TiltEqDispPanel::calcFilterCoefs()
{
    using Coefs = juce::dsp::IIR::Coefficients<float>;
    using Design = juce::dsp::IIR::ArrayCoefficients<float>;
    // Out-of-range positions would put a shelf past Nyquist or give it a gain of zero.
    const float c = juce::jlimit (0.0f, 1.0f, centre), t = juce::jlimit (0.0f, 1.0f, tilt), k = juce::jlimit (0.0f, 1.0f, q);
    shelfHz = TiltEqDispPanel2::centreHz (c);
    // Q runs from 0.38 at k = 0 to 0.90 at k = 1.
    shelfQ = 0.52f * k + 0.38f;
    // Both shelves share one corner of at least 20 Hz. The high shelf's corner is also capped at
    // 22050 Hz, the Nyquist frequency of the fixed 44.1 kHz rate.
    const float lowCut = juce::jmax (shelfHz, 20.0f), highCut = juce::jmin (lowCut, 22050.0f);
    // Tilt moves gain from one shelf to the other. t = 0 gives +12 dB low and -12 dB high; t = 0.5
    // gives 0 dB on both, a flat line; t = 1 gives the reverse.
    lowShelf = new Coefs (Design::makeLowShelf (sampleRate, lowCut, shelfQ, gainFor (shelfDb - 2.0f * shelfDb * t)));
    highShelf = new Coefs (Design::makeHighShelf (sampleRate, highCut, shelfQ, gainFor (2.0f * shelfDb * t - shelfDb)));
    for (size_t i = 0; i < (size_t) numPoints; ++i)
        magnitudes[i] = lowShelf->getMagnitudeForFrequency (frequencies[i], sampleRate)
                        * highShelf->getMagnitudeForFrequency (frequencies[i], sampleRate);
    createPath();
}

void TiltEqDispPanel::createPath()
{
    const float W = juce::jmax ((float) getWidth() - 2.0f, 0.0f), H = juce::jmax ((float) getHeight() - 2.0f, 0.0f);
    workPath.clear();
    float s = 0.0f, px = 0.0f, py = 0.0f;
    for (size_t i = 0; i < (size_t) numPoints; ++i)
    {
        const double m = magnitudes[i];
        // A zero magnitude, or anything below -100 dB, is drawn at silentDb.
        const float db = m > 0.0 ? juce::jmax (20.0f * (float) std::log10 (m), silentDb) : silentDb;
        px = W * s;
        // 0 dB lands at 0.5 H, and +12 dB at about 0.08 H.
        py = (topFraction - dbScale * (db + dbOffset)) * H;
        if (i == 0)
            workPath.startNewSubPath (px, py);
        else
            workPath.lineTo (px, py);
        // x advances 1.3% of W per point, so the 80th point sits near 1.027 W, past the right
        // edge.
        s += xStep;
    }
    // A flat tail of 0.1 W carries the last level further right.
    workPath.lineTo (px + tailFraction * W, py);
    juce::Path outline;
    // The stroke is turned into an outline because the DrawablePath fills its path with the curve
    // colour.
    juce::PathStrokeType (curveWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (outline, workPath);
    curvePath.setPath (outline);
    drawPosCircle();
}

void TiltEqDispPanel::drawPosCircle()
{
    // Nothing is drawn until resized has given the graph a size.
    const float gw = graph.getWidth(), gh = graph.getHeight();
    if (gw <= 0.0f || gh <= 0.0f)
        return;
    const float d = circle.getWidth();
    // The hit box is centred on (centre * width, (1 - tilt) * height), so a higher tilt sits
    // higher.
    circle.setPosition (centre * gw - d / 2.0f, (1.0f - tilt) * gh - d / 2.0f);
    const float ew = juce::jmin (d, gw), eh = juce::jmin (d, gh);
    // Only the drawn ellipse is clamped inside the graph. mouseMove still tests against the
    // unclamped box.
    const float ex = juce::jlimit (graph.getX(), graph.getRight() - ew, circle.getX());
    const float ey = juce::jlimit (graph.getY(), graph.getBottom() - eh, circle.getY());
    juce::Path p;
    p.addEllipse (ex, ey, ew, eh);
    // The circle is filled while hovered or pressed, and otherwise drawn as a 1 px ring.
    if (! (hover || isMouseButtonDown()))
    {
        juce::Path ring;
        juce::PathStrokeType (1.0f).createStrokedPath (ring, p);
        p = ring;
    }
    circlePath.setPath (p);
}

void TiltEqDispPanel::createBgImg()
{
    juce::Path fine, main;
    fxdisp::tiltEqGridPaths (getLocalBounds().toFloat(), fine, main);
    fineGridPath.setPath (fine);
    mainGridPath.setPath (main);
}

void TiltEqDispPanel::resized()
{
    graph = getLocalBounds().toFloat();
    // The circle's diameter is 16.5% of the height, for example 19.8 px for a height of 120 px.
    const float d = circleFactor * graph.getHeight();
    circle = { 0.0f, 0.0f, d, d };
    createBgImg();
}

void TiltEqDispPanel::enablementChanged()
{
    // When the panel is disabled, only the grid stays visible.
    curvePath.setVisible (isEnabled());
    circlePath.setVisible (isEnabled());
}

void TiltEqDispPanel::mouseMove (const juce::MouseEvent& e)
{
    const float x = e.position.x, y = e.position.y;
    const bool over = x >= circle.getX() && y >= circle.getY() && x < circle.getX() + circle.getWidth()
                      && y < circle.getY() + circle.getHeight();
    // The circle is redrawn only when the hover state flips.
    if (over != hover)
    {
        hover = over;
        drawPosCircle();
    }
}

void TiltEqDispPanel::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    drawPosCircle();
}

void TiltEqDispPanel::storePosition (const juce::MouseEvent& e)
{
    lastX = e.position.x;
    lastY = e.position.y;
    // Several drags before the update runs collapse into one call carrying the latest position.
    triggerAsyncUpdate();
}

void TiltEqDispPanel::handleAsyncUpdate()
{
    const float gw = graph.getWidth(), gh = graph.getHeight();
    if (gw <= 0.0f || gh <= 0.0f)
        return;
    if (auto* host = findParentComponentOfClass<SamplerFxTiltHost>())
        host->setCentTilt ({ juce::jlimit (0.0f, 1.0f, lastX / gw), 1.0f - juce::jlimit (0.0f, 1.0f, lastY / gh) });
}
