/*
 * Draws a grid track's filter response as a stroked curve over a log-frequency grid, plus a circle
 * at the track's stored cutoff and resonance, all as path children. Coefficients come from
 * setDrawInfo through filterCoefs, or from the engine's published set picked up by the coefficient
 * timer. createPath samples 128 frequencies, gets their magnitudes and maps them through
 * heightFraction. A slow watch timer starts and stops the two fast timers, which share the rebuild
 * flag under pathLock. Presses and drags are coalesced by the async updater into one
 * cutoff-and-resonance call on the nearest filter host.
 */
#include "gui/grid/FilterDispPanel.h"

#include "gui/grid/SamplerHosts.h"
#include "gui/grid/SamplerKit.h"

namespace
{
constexpr float piOverRate = 7.1237926e-5f, twoPiOverRate = 1.4247585e-4f;
// Q is 0.707 when the shaped resonance is 0 and grows by 7.293 per unit of it, so a shaped value
// of 1 gives 8.0.
constexpr float minQ = 0.707f, qSpan = 7.293f;

// The dB scale: magnitudes up to 23.9, -24 dB floor, 0 dB at 0.41668 of the height.
constexpr float maxMagnitude = 23.9f, floorMagnitude = 0.063096f, floorFraction = 0.941668f;
// Stretches the vertical mapping, so any height fraction above 0.8 lands below the inner height H.
constexpr float curveHeightScale = 1.25f;

// Fine grid: 40..90 Hz, 200..900 Hz, 2..9 kHz on a 256-step log scale from 25 Hz.
constexpr float fineLines[] = { 18.013f, 26.565f, 33.553f, 39.461f, 44.5789f, 49.093f,
                                79.696f, 95.2356f, 106.2613f, 114.8134f, 121.801f, 127.7089f, 132.8266f, 137.3407f,
                                167.944f, 183.4837f, 194.5094f, 203.0615f, 210.0491f, 215.957f, 221.0747f, 225.5888f };
// 100 Hz, 1 kHz, 10 kHz.
constexpr float mainLines[] = { 0.2075537f, 0.5522684f, 0.8969809f };
} // namespace

// The track is clamped here, so later indexing of gridSamplers with trackIndex stays in range.
FilterDispPanel::FilterDispPanel (int track, MasterData& d) : trackIndex (samplerkit::clampTrack (track)), data (d)
{
    fineGrid.setFill (juce::Colour (gridColour));
    mainGrid.setFill (juce::Colour (gridColour));
    curve.setFill (juce::Colour (curveColour));
    circle.setFill (juce::Colour (circleColour));
    for (auto* child : { &fineGrid, &mainGrid, &curve, &circle })
    {
        // The path children let clicks through, so every mouse event reaches this panel.
        child->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*child);
    }
    // A 256-entry table of frequencyAt over 0..1 spares an exp call per point on each rebuild.
    freqTable.initialise ([] (float x) { return (float) frequencyAt ((double) x); }, 0.0f, 1.0f, 256);
    // Both buffers are sized once; createPath overwrites them in place on every rebuild.
    frequencies.resize ((size_t) numPoints);
    magnitudes.resize ((size_t) numPoints);
    // The watch timer runs for the panel's whole life and is what first starts the fast timers.
    startTimer (watchTimer, watchMs);
}

FilterDispPanel::~FilterDispPanel()
{
    // Holding the lock keeps this from interleaving with a rebuild before the timers and pending
    // mouse update are cancelled.
    const juce::ScopedLock sl (pathLock);
    cancelPendingUpdate();
    stopTimer (coefsTimer);
    stopTimer (rebuildTimer);
    stopTimer (watchTimer);
}

std::array<float, 6> FilterDispPanel::filterCoefs (int type, float v, float r, const Scurve& curve)
{
    const float fc = (float) frequencyAt ((double) v);
    const float Q = minQ + qSpan * curve.calcModDep5 (r);
    // An out-of-range type is clamped: -1 becomes low-pass (0) and 5 becomes high-pass (2).
    switch (juce::jlimit (0, 2, type))
    {
        case 1:
        {
            const float w = fc * twoPiOverRate, sw = std::sin (w), alpha = sw / (2.0f * Q);
            // Band-pass with a0 left at 1 + alpha; the other two cases already divide through, so
            // their a0 is 1.
            return { 0.5f * sw, 0.0f, -0.5f * sw, 1.0f + alpha, -2.0f * std::cos (w), 1.0f - alpha };
        }
        case 2:
        {
            // High-pass: n is the tangent of the cutoff's half angle per sample and c the shared
            // normaliser.
            const float n = std::tan (fc * piOverRate), c = 1.0f / (1.0f + n / Q + n * n);
            return { c, -2.0f * c, c, 1.0f, 2.0f * c * (n * n - 1.0f), c * (1.0f - n / Q + n * n) };
        }
        default:
        {
            // Low-pass: the same form as the high-pass with n inverted, which flips the sign of b1
            // and of the a1 term.
            const float n = 1.0f / std::tan (fc * piOverRate), c = 1.0f / (1.0f + n / Q + n * n);
            return { c, 2.0f * c, c, 1.0f, 2.0f * c * (1.0f - n * n), c * (1.0f - n / Q + n * n) };
        }
    }
}

float FilterDispPanel::heightFraction (double magnitude)
{
    // Magnitudes above 23.9 are capped first; a zero or negative value never reaches log10 because
    // it takes the floor branch.
    const float m = juce::jmin ((float) magnitude, maxMagnitude);
    if (m < floorMagnitude || m <= 0.0f)
        return floorFraction;
    // Worked: magnitude 1 gives 0 dB, q = 0.1 + 0.0375 * 24 = 1.0, fraction 1 - 0.58332 = 0.41668.
    const float dB = juce::jmax (20.0f * std::log10 (m), -24.0f);
    // At the 23.9 cap the dB is about 27.6, q would be about 2.03 and is held at 1.69, giving a
    // fraction near 0.014; -24 dB gives q = 0.1, matching the floor fraction.
    const float q = juce::jmin (0.1f + 0.0375f * (dB + 24.0f), 1.69f);
    return 1.0f - 0.58332f * q;
}

void FilterDispPanel::setDrawInfo (std::tuple<int, double, double> info)
{
    filterType = juce::jlimit (0, 2, std::get<0> (info));
    cutoff = std::get<1> (info);
    resonance = std::get<2> (info);
    calcFilterCoefs();
}

void FilterDispPanel::calcFilterCoefs()
{
    // Uses the shared Scurve to shape the resonance before it becomes Q, then rebuilds the drawing
    // at once.
    coefs = filterCoefs (filterType, (float) cutoff, (float) resonance, *scurve);
    createPath();
}

void FilterDispPanel::createPath()
{
    const juce::ScopedLock sl (pathLock);
    // The inner area leaves a one-pixel border on each side, and is zero when the panel is smaller
    // than 2 pixels.
    const float W = (float) juce::jmax (getWidth() - 2, 0), H = (float) juce::jmax (getHeight() - 2, 0);

    coefficients = new juce::dsp::IIR::Coefficients<float> (coefs[0], coefs[1], coefs[2], coefs[3], coefs[4], coefs[5]);
    float s = 0.0f;
    // s steps 0, 1/127, ..., 1 across 128 points; the clamp keeps float drift at the last point
    // from leaving the table's 0..1 range.
    for (size_t j = 0; j < (size_t) numPoints; ++j, s += pointStep)
        frequencies[j] = (double) freqTable (juce::jlimit (0.0f, 1.0f, s));
    // Magnitudes are taken at the fixed display rate, not the host's sample rate.
    coefficients->getMagnitudeForFrequencyArray (frequencies.data(), magnitudes.data(), (size_t) numPoints, displayRate);

    juce::Path line;
    s = 0.0f;
    for (size_t j = 0; j < (size_t) numPoints; ++j, s += pointStep)
    {
        // x runs from 0 to W with no border offset; y is the dB height fraction times 1.25 times
        // H.
        const juce::Point<float> p (W * s, heightFraction (magnitudes[j]) * curveHeightScale * H);
        if (j == 0)
            line.startNewSubPath (p);
        else
            line.lineTo (p);
    }
    juce::Path outline;
    // A drawable path is filled, so the line is turned into a stroked outline of width 1.2 before
    // being set.
    juce::PathStrokeType (curveStroke, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (outline, line);
    curve.setPath (outline);
    // The circle is redrawn on each rebuild so it follows the latest stored cutoff and resonance.
    drawPosCircle();
}

void FilterDispPanel::drawPosCircle()
{
    // Skips until resized has given the graph an area.
    if (graphRect.getWidth() <= 0.0f || graphRect.getHeight() <= 0.0f)
        return;
    const auto& rec = data.gridSamplers[(size_t) trackIndex];
    const float c = rec.cutoff.value, q = rec.resonance.value;
    const float d = circleRect.getWidth();
    // Centres the circle on cutoff across and inverted resonance down; with a 200 by 100 graph, d
    // = 16, cutoff 0.5 and resonance 0.25 put its corner at (92, 67).
    circleRect.setPosition (c * graphRect.getWidth() - d / 2.0f, (1.0f - q) * graphRect.getHeight() - d / 2.0f);

    // The drawn ellipse is clamped inside the graph while circleRect keeps the unclamped place,
    // which mouseMove hit-tests; cutoff 1.0 in the example gives x 192, drawn at 184.
    const float ew = juce::jmin (d, graphRect.getWidth()), eh = juce::jmin (d, graphRect.getHeight());
    const float ex = juce::jlimit (graphRect.getX(), graphRect.getX() + juce::jmax (graphRect.getWidth() - d, 0.0f), circleRect.getX());
    const float ey = juce::jlimit (graphRect.getY(), graphRect.getY() + juce::jmax (graphRect.getHeight() - d, 0.0f), circleRect.getY());
    juce::Path p;
    p.addEllipse (ex, ey, ew, eh);
    // Idle, the circle is a one-pixel ring; pressed or hovered, it is drawn solid.
    if (! (isPressed || isHovered))
    {
        juce::Path ring;
        juce::PathStrokeType (1.0f).createStrokedPath (ring, p);
        p = ring;
    }
    circle.setPath (p);
}

void FilterDispPanel::forceToRepaint()
{
    const juce::ScopedLock sl (pathLock);
    // Only raises the flag; the rebuild timer does the work, and only while polling runs.
    rebuildRequest = true;
}

void FilterDispPanel::setColorMode (int mode)
{
    colorMode = mode;
    createBgImg();
    repaint();
}

void FilterDispPanel::resized()
{
    graphRect = getLocalBounds().toFloat();
    // The circle diameter is 16% of the height; its position restarts at the origin until
    // drawPosCircle places it.
    const float d = circleShare * (float) getHeight();
    circleRect = { 0.0f, 0.0f, d, d };
    createBgImg();
}

void FilterDispPanel::createBgImg()
{
    const float x0 = 1.0f, y0 = 1.0f;
    // Uses the same one-pixel border as createPath, so the grid and curve share an inner area.
    const float W = (float) juce::jmax (getWidth() - 2, 0), H = (float) juce::jmax (getHeight() - 2, 0);
    juce::Path fine, main;
    // Fine horizontal lines sit at each eighth except the middle, which main draws thicker.
    for (int k : { 1, 2, 3, 5, 6, 7 })
        fine.addRectangle (x0, (float) k * H / 8.0f, W, 0.4f);
    // The fine positions are on a 0..256 scale, so each is divided by 256 before scaling to W.
    for (float p : fineLines)
        fine.addRectangle (W * p / 256.0f, y0, 0.3f, H);
    for (float p : mainLines)
        main.addRectangle (p * W, y0, 0.6f, H);
    main.addRectangle (x0, y0 + 0.5f * H, W, 0.65f);
    fineGrid.setPath (fine);
    mainGrid.setPath (main);
}

void FilterDispPanel::enablementChanged()
{
    // Only the curve and circle follow enablement; the grid stays visible when disabled.
    curve.setVisible (isEnabled());
    circle.setVisible (isEnabled());
    updatePolling();
}

void FilterDispPanel::updatePolling()
{
    if (isShowing() && isEnabled())
    {
        // Each fast timer is started only when stopped, so the 600 ms watch does not keep
        // restarting a running countdown.
        if (! isTimerRunning (coefsTimer))
            startTimer (coefsTimer, pollMs);
        if (! isTimerRunning (rebuildTimer))
            startTimer (rebuildTimer, pollMs);
    }
    else
    {
        stopTimer (coefsTimer);
        stopTimer (rebuildTimer);
    }
}

void FilterDispPanel::timerCallback (int timerID)
{
    if (timerID == watchTimer)
    {
        // The watch catches shown-state changes that no callback to this panel reports, such as an
        // ancestor being hidden.
        updatePolling();
        return;
    }
    if (timerID == coefsTimer)
    {
        auto& rec = data.gridSamplers[(size_t) trackIndex];
        // Reading and clearing the flag in one atomic step means a set made after this read is
        // seen on the next poll, never lost.
        if (rec.filterCurveChanged.exchange (false))
        {
            coefs = rec.filterCurveCoeffs;
            const juce::ScopedLock sl (pathLock);
            rebuildRequest = true;
        }
        return;
    }
    if (timerID == rebuildTimer)
    {
        bool rebuild = false;
        {
            const juce::ScopedLock sl (pathLock);
            // Takes and clears the flag under the lock, then rebuilds outside this short scope;
            // createPath takes the lock itself.
            std::swap (rebuild, rebuildRequest);
        }
        if (rebuild)
            createPath();
    }
}

void FilterDispPanel::storeMouse (const juce::MouseEvent& e)
{
    lastMouse = e.position;
    // Several drags between message loop turns reach the host as one call with the latest
    // position.
    triggerAsyncUpdate();
}

void FilterDispPanel::mouseDown (const juce::MouseEvent& e)
{
    isPressed = true;
    storeMouse (e);
}

void FilterDispPanel::mouseDrag (const juce::MouseEvent& e) { storeMouse (e); }

void FilterDispPanel::mouseUp (const juce::MouseEvent&)
{
    isPressed = false;
    // Redraws so the circle returns to a ring unless the pointer still hovers over it.
    drawPosCircle();
}

void FilterDispPanel::mouseMove (const juce::MouseEvent& e)
{
    const auto p = e.position;
    const float d = circleRect.getWidth();
    // Tests the circle's square bounds, half-open on the right and bottom edges.
    const bool over = p.x >= circleRect.getX() && p.y >= circleRect.getY() && p.x < circleRect.getX() + d && p.y < circleRect.getY() + d;
    if (over != isHovered)
    {
        isHovered = over;
        drawPosCircle();
    }
}

void FilterDispPanel::mouseExit (const juce::MouseEvent&)
{
    isHovered = false;
    drawPosCircle();
}

void FilterDispPanel::handleAsyncUpdate()
{
    // Without an area, the division below would be by zero.
    if (graphRect.getWidth() <= 0.0f || graphRect.getHeight() <= 0.0f)
        return;
    // Maps the pointer to a 0..1 cutoff across and an inverted 0..1 resonance down; on a 200 by
    // 100 graph, (50, 25) gives cutoff 0.25 and resonance 0.75. With no host found nothing is
    // sent.
    if (auto* host = SamplerHostLink::find<SamplerFilterHost> (*this))
        host->setCfReso ({ juce::jlimit (0.0f, 1.0f, lastMouse.x / graphRect.getWidth()),
                           1.0f - juce::jlimit (0.0f, 1.0f, lastMouse.y / graphRect.getHeight()) });
}
