/*
 * Turns filter settings into biquad coefficients and evaluates their magnitude at 128 log-spaced
 * frequencies from 20 Hz to 22 kHz. The result is traced as a filled path over a grid drawn with
 * further drawable paths. setDrawInfo rebuilds at once. Otherwise the watch timer runs two 55 ms
 * polls while the display shows and is enabled: the copy poll takes coefficients published in
 * samplerData and flags a rebuild, and the rebuild poll takes that flag under the lock and calls
 * createPath.
 */
#include "gui/step/FilterDispPanel2.h"

#include "model/MasterData.h"

#include <cmath>

namespace
{
// Cutoff: 20 Hz x 1100^v, v held below 0.99 (about 20.5 kHz) so the curve never folds at Nyquist.
constexpr double freqSlope = 7.0030654587864625, freqOffset = 2.995732273553991;
constexpr float cutoffCeiling = 0.99f;
// Pi and two pi over the fixed 44100 Hz display rate, which turn a cutoff into a normalised angle.
constexpr float piOverRate = 7.1237926e-5f, twoPiOverRate = 1.4247585e-4f;
// Q runs from 0.707 to 8.
constexpr float minQ = 0.707f, qSpan = 7.293f;
constexpr int tableSize = 256;

// Levels: 0 dB at 0.58332 (half height), -24 dB and below at the floor, +18.4 dB at the top.
constexpr double maxMagnitude = 23.9, floorMagnitude = 0.063096, floorLevel = 0.058332, unityLevel = 0.58332;
constexpr double levelOffset = 0.1, levelPerDb = 0.0375, levelCeiling = 1.69, levelScale = 1.2;

constexpr juce::uint32 axesColour = 0xff555555, curveColour = 0xffb0b0b0;
constexpr juce::uint32 bgColour = 0xff202020, outlineColour = 0xff202020, minorColour = 0xff505050, majorColour = 0xff636363;

// Grid positions in 1/256 of the width: three decades of 2..9, the first from its fourth step.
constexpr float minorGrid[] = { 0.027297f, 18.013f, 26.565f, 33.553f, 39.461f, 44.5789f, 49.093f, 79.696f,
                                95.2356f, 106.2613f, 114.8134f, 121.801f, 127.7089f, 132.8266f, 137.3407f,
                                167.944f, 183.4837f, 194.5094f, 203.0615f, 210.0491f, 215.957f, 221.0747f, 225.5888f };
constexpr float majorGrid[] = { 0.20755371f, 0.5522684f, 0.8969809f };
} // namespace

// The unit is clamped to 0..4 before it indexes the published arrays. The table holds the cutoff
// mapping 20 x 1100^x over 0..1 in 256 entries.
FilterDispPanel2::FilterDispPanel2 (int u, MasterData& d)
    : unit (juce::jlimit (0, 4, u)), data (d),
      frequencyTable ([] (float x) { return (float) std::exp (x * freqSlope + freqOffset); }, 0.0f, 1.0f, tableSize)
{
    axesPath.setFill (juce::Colour (axesColour));
    curvePath.setFill (juce::Colour (curveColour));
    for (auto* p : { &axesPath, &bgPath, &minorGridPath, &majorGridPath, &outlinePath, &curvePath })
    {
        p->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (p);
    }
    setInterceptsMouseClicks (false, false);
    startTimer (watchTimer, watchMs);
}

FilterDispPanel2::~FilterDispPanel2()
{
    const juce::ScopedLock sl (lock);
    cancelPendingUpdate();
    stopTimer (copyTimer);
    stopTimer (rebuildTimer);
    stopTimer (watchTimer);
}

FilterDispPanel2::Coefficients FilterDispPanel2::coefficientsFor (int type, float cutoff, float resonance, const Scurve& curve)
{
    // This is the same mapping as the table, computed exactly: a cutoff of 0 gives 20 Hz and a
    // cutoff of 0.5 gives about 663 Hz.
    const float fc = (float) std::exp ((double) juce::jmin (cutoff, cutoffCeiling) * freqSlope + freqOffset);
    // calcModDep5 shapes the resonance before it spreads Q over its range.
    const float q = minQ + qSpan * curve.calcModDep5 (resonance);
    switch (juce::jlimit (0, 2, type))
    {
        case 1:
        {
            // Constant skirt gain, left un-normalised: the coefficient object divides by a0.
            const float w = fc * twoPiOverRate, s = std::sin (w);
            return { s / 2.0f, 0.0f, -s / 2.0f, 1.0f + s / (2.0f * q), -2.0f * std::cos (w), 1.0f - s / (2.0f * q) };
        }
        case 2:
        {
            // High-pass uses tan (pi fc / rate) and comes back already divided by a0, so a0 is 1.
            const float n = std::tan (fc * piOverRate), c = 1.0f / (1.0f + n / q + n * n);
            return { c, -2.0f * c, c, 1.0f, 2.0f * c * (n * n - 1.0f), c * (1.0f - n / q + n * n) };
        }
        default:
        {
            // Low-pass uses the reciprocal of the same tangent. The clamp sends any type below 0
            // here and any type above 2 to high-pass.
            const float n = 1.0f / std::tan (fc * piOverRate), c = 1.0f / (1.0f + n / q + n * n);
            return { c, 2.0f * c, c, 1.0f, 2.0f * c * (1.0f - n * n), c * (1.0f - n / q + n * n) };
        }
    }
}

float FilterDispPanel2::levelOf (double magnitude)
{
    const double m = juce::jmin (magnitude, maxMagnitude);
    // Written as a negated comparison so that a NaN also lands at the floor.
    if (! (m >= floorMagnitude))
        return (float) floorLevel;
    const double db = juce::jmax (20.0 * std::log10 (m), -24.0);
    // At 0 dB the sum is 0.1 + 0.0375 * 24 = 1.0, which gives a level of 0.58332; the ceiling of
    // 1.69 is reached at 18.4 dB.
    return (float) (unityLevel * juce::jmin (levelOffset + levelPerDb * (db + 24.0), levelCeiling));
}

void FilterDispPanel2::setDrawInfo (std::tuple<int, float, float>&& info)
{
    // The type is clamped here as well, because createPath reads filterType to choose the
    // high-pass shape.
    filterType = juce::jlimit (0, 2, std::get<0> (info));
    coefs = coefficientsFor (filterType, std::get<1> (info), std::get<2> (info), *scurve);
    createPath();
}

void FilterDispPanel2::forceToRepaint()
{
    const juce::ScopedLock sl (lock);
    // This only raises the flag; the rebuild poll builds up to 55 ms later.
    rebuildPending = true;
}

void FilterDispPanel2::setColorMode (int)
{
    createBgImg();
    repaint();
}

void FilterDispPanel2::createPath()
{
    const juce::ScopedLock sl (lock);
    const float W = (float) juce::jmax (getWidth() - 2, 0), H = (float) juce::jmax (getHeight() - 2, 0);
    // Scaling by 1.2 H puts level 0.58332 (0 dB) at half height, on the axis from resized, and
    // level 1 at the top edge.
    const float base = (float) levelScale * H;

    for (int j = 0; j < numPoints; ++j)
        frequencies[(size_t) j] = (double) frequencyTable.processSample ((float) j * (1.0f / 127.0f));
    // Each build makes a new coefficient object, and the reference-counted pointer releases the
    // previous one.
    coefficientObject = new juce::dsp::IIR::Coefficients<float> (coefs[0], coefs[1], coefs[2], coefs[3], coefs[4], coefs[5]);
    coefficientObject->getMagnitudeForFrequencyArray (frequencies.data(), magnitudes.data(), (size_t) numPoints, sampleRate);

    juce::Path p;
    p.startNewSubPath (0.0f, base);
    float s = 0.0f;
    // High-pass skips the first point and closes down to the baseline just past the right edge.
    // The other types rise from the baseline at x 0.
    const bool highPass = filterType == 2;
    for (int j = 0; j < numPoints; ++j)
    {
        const float y = (1.0f - levelOf (magnitudes[(size_t) j])) * base;
        if (j == 0)
        {
            if (! highPass)
                p.lineTo (0.0f, y);
        }
        else
            p.lineTo (W * s, y);
        s += 1.0f / 127.0f;
    }
    if (highPass)
        p.lineTo (W * 128.0f / 127.0f, base);
    p.closeSubPath();
    ++buildCount;
    curvePath.setPath (p);
}

void FilterDispPanel2::createBgImg()
{
    const auto r = getLocalBounds().toFloat();
    const float ix = r.getX() + 1.0f, iy = r.getY() + 1.0f;
    const float iw = juce::jmax (r.getWidth() - 2.0f, 0.0f), ih = juce::jmax (r.getHeight() - 2.0f, 0.0f);

    juce::Path panel;
    panel.addRoundedRectangle (ix, iy, iw, ih, 4.0f);
    bgPath.setFill (juce::Colour (bgColour));
    bgPath.setPath (panel);
    juce::Path outline;
    juce::PathStrokeType (0.5f).createStrokedPath (outline, panel);
    outlinePath.setFill (juce::Colour (outlineColour));
    outlinePath.setPath (outline);

    juce::Path minor;
    // Row 4 is left out because the centre line is drawn below in the major colour.
    for (int k : { 1, 2, 3, 5, 6, 7 })
        minor.addRectangle (ix, (float) k * ih / 8.0f - 0.2f, iw, 0.4f);
    for (float b : minorGrid)
        minor.addRectangle (b * iw / 256.0f - 0.15f, iy, 0.3f, ih);
    minorGridPath.setFill (juce::Colour (minorColour));
    minorGridPath.setPath (minor);

    juce::Path major;
    for (float f : majorGrid)
        major.addRectangle (iw * f - 0.3f, iy, 0.6f, ih);
    major.addRectangle (ix, iy + ih / 2.0f - 0.325f, iw, 0.65f);
    majorGridPath.setFill (juce::Colour (majorColour));
    majorGridPath.setPath (major);
}

void FilterDispPanel2::timerCallback (int timerID)
{
    switch (timerID)
    {
        case watchTimer:
            if (isShowing() && isEnabled())
            {
                // Each poll starts only when it is not already running, since startTimer restarts
                // a running timer's countdown.
                if (! isTimerRunning (copyTimer))
                    startTimer (copyTimer, pollMs);
                if (! isTimerRunning (rebuildTimer))
                    startTimer (rebuildTimer, pollMs);
            }
            else
            {
                stopTimer (copyTimer);
                stopTimer (rebuildTimer);
            }
            break;
        case copyTimer:
        {
            auto& sd = data.stepModeData.samplerData;
            // Taking the flag clears it, so a publication is drawn once and the knobs draw again after it.
            if (sd.filterCurveChanged[(size_t) unit].exchange (false))
            {
                coefs = sd.filterCurveCoeffs[(size_t) unit];
                forceToRepaint();
            }
            break;
        }
        case rebuildTimer:
        {
            bool rebuild = false;
            {
                const juce::ScopedLock sl (lock);
                // Takes the flag and clears it under the lock; createPath then takes the lock
                // itself.
                std::swap (rebuild, rebuildPending);
            }
            if (rebuild)
                createPath();
            break;
        }
        default: break;
    }
}

void FilterDispPanel2::resized()
{
    // Only the centre axis follows the size here; the curve follows at its next build.
    const float H = (float) juce::jmax (getHeight() - 2, 0), W = (float) juce::jmax (getWidth() - 2, 0);
    juce::Path axes;
    axes.addRectangle (0.0f, H / 2.0f - 0.25f, W, 0.5f);
    axesPath.setPath (axes);
}
