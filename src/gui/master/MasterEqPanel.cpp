/*
 * Builds the master EQ section and its response display. The panel binds three gain and three
 * frequency value boxes and a power button to parameters named from a mode prefix. A knob change
 * restarts a 5 ms timer whose callback moves that band's point and rebuilds three 44.1 kHz biquads
 * (low shelf, peak, high shelf), their product of magnitudes and the stroked curve. Dragging a
 * point works the other way: a 10 ms timer per drag step posts an async update that hands the
 * point's 0..1 position to the parent's bandPointMoved, which sets the knobs and so starts the
 * knob path again.
 */
#include "gui/master/MasterEqPanel.h"

#include "gui/laf/VxFonts.h"
#include "gui/master/MasterFxLayout.h"
#include "gui/master/MasterFxSetup.h"

#include <cmath>

using namespace vxfxsetup;

namespace
{
constexpr juce::uint32 titleText = 0xffc0c0c0, titleBg = 0xff606060, pointColour = 0xffdddddd, letterDark = 0xff202020,
                       thirdLayer = 0xff303030, curveColour = 0xfff7f6fb;
constexpr float letterHeight = 0.85f, letterMinScale = 0.8f;
constexpr float curveAlpha = 0.9f, captionAlpha = 0.7f, boxBrighten = 0.05f, titleSize = 0.8f;

// Band filters of the display: Q of the shelves and of the peak, and the start-up curve.
constexpr float shelfQ = 0.75f, peakQ = 0.69f;
// Start-up filters for the constructor; the peak here uses initialPeakQ, while setFreqGainList
// uses peakQ, so the first real update reshapes it slightly.
constexpr float initialFreqs[] = { 100.0f, 500.0f, 2000.0f }, initialGains[] = { 0.5011872f, 1.4125376f, 2.5118864f };
constexpr float initialPeakQ = 0.71f;

// Curve: x step per entry, ±12 dB over the height, a floor of -100 dB.
constexpr double curveStep = 0.013, curveRangeDb = 24.0, curveTopDb = 12.0, floorDb = -100.0, floorY = 4.6666667;
// curveTail extends the curve flat past its last entry by a tenth of the width.
constexpr float curveTail = 0.1f, curveStroke = 1.5f;

// Grid: thin lines at 40..90 Hz, 200..900 Hz and 2..9 kHz, strong ones at 100 Hz, 1 kHz, 10 kHz.
constexpr float thinVerticals[] = { 18.013f, 26.565f, 33.553f, 39.460f, 44.580f, 49.090f, 79.696f, 95.236f,
                                    106.261f, 114.813f, 121.801f, 127.709f, 132.827f, 137.341f, 167.944f, 183.484f,
                                    194.509f, 203.061f, 210.049f, 215.957f, 221.075f, 225.589f };
constexpr float strongVerticals[] = { 0.2075537f, 0.5522684f, 0.8969809f };

// Section layout, in units.
constexpr int columnGap = 4;
// Inside each column the caption strip is 16 units high; the knob area starts 22 units below the
// column top and is 28 units shorter than the column.
constexpr int captionHeight = 16, knobAreaTop = 22, knobAreaTrim = 28, knobSideInset = 10;
constexpr float columnFactor = 0.3333f, knobHeightFactor = 0.41f, captionPoints = 11.0f, captionMinScale = 0.95f;

// Parameter IDs are head + "_A" + suffix, so in non-step mode the low band's gain is "H_A_b" and
// its frequency "H_A_e".
const char* const bandCaptions[] = { "Low", "Mid", "High" };
const char* const bandLetters[] = { "L", "M", "H" };
const char* const gainTips[] = { "Sets the gain level of the lowband", "Sets the gain level of the midband",
                                 "Sets the gain level of the highband" };
const char* const freqTips[] = { "Sets the cutoff frequency of the lowband", "Sets the cutoff frequency of the midband",
                                 "Sets the cutoff frequency of the highband" };
const char* const gainSuffixes[] = { "_b", "_c", "_d" };
const char* const freqSuffixes[] = { "_e", "_f", "_g" };

// Band 0 is a low shelf, band 1 a peak, and any other index a high shelf; gain is linear, and the
// fixed display rate makes the curve independent of the host's sample rate.
juce::dsp::IIR::Coefficients<float>::Ptr makeBand (int band, float freq, float q, float gain)
{
    using C = juce::dsp::IIR::Coefficients<float>;
    const auto rate = MasterEqDispPanel::displayRate;
    switch (band)
    {
        case 0: return C::makeLowShelf (rate, freq, q, gain);
        case 1: return C::makePeakFilter (rate, freq, q, gain);
        default: return C::makeHighShelf (rate, freq, q, gain);
    }
}
} // namespace

//==============================================================================
void MyConstrainer2::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>&, const juce::Rectangle<int>&,
                                  bool, bool, bool, bool)
{
    // An empty box, as seen before the first layout, is left untouched.
    if (bounds.getWidth() < 1 || bounds.getHeight() < 1)
        return;
    // The top-left may range from lo - half to max(lo, hi) - half. resized sets area to the
    // display inset by 8 with width W - 16, so for a 16-unit point in a 200-wide display x runs
    // from 0 to 184 and the point's centre stays 8 units inside each edge; jmax keeps the range
    // valid when the display is narrower than a point.
    const int half = (int) (0.5f * (float) bounds.getHeight());
    const auto clampTo = [half] (int v, int lo, int hi) { return juce::jlimit (lo - half, juce::jmax (lo, hi) - half, v); };
    bounds.setPosition (clampTo (bounds.getX(), area.getX(), area.getRight()), clampTo (bounds.getY(), area.getY(), area.getBottom()));
}

//==============================================================================
MasterEqPosComp::MasterEqPosComp (int band, juce::Colour colour) : bandIndex (band), pointColour (colour)
{
    // The layers ignore clicks so every press lands on the point itself and reaches its mouse
    // handlers.
    for (auto* layer : { &disc, &letter, &third })
    {
        layer->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*layer);
    }
    third.setFill (juce::Colour (thirdLayer));
}

// Hovered or dragged, the disc is a filled ellipse with a dark letter; otherwise it is a 1-unit
// stroked ring with the letter in the point colour. Called on enter, exit and resize so the look
// follows the pointer.
void MasterEqPosComp::createPath()
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    juce::Path outline;
    outline.addEllipse (1.0f, 1.0f, juce::jmax (w - 2.0f, 0.0f), juce::jmax (h - 2.0f, 0.0f));
    const bool lit = isMouseOverOrDragging();
    disc.setFill (pointColour);
    if (lit)
    {
        disc.setPath (outline);
        letter.setFill (juce::Colour (letterDark));
    }
    else
    {
        juce::Path ring;
        juce::PathStrokeType (1.0f).createStrokedPath (ring, outline);
        disc.setPath (ring);
        letter.setFill (pointColour);
        third.setPath (juce::Path());
    }
    letter.setPath (letterPath);
}

void MasterEqPosComp::resized()
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    // The letter is laid out once, at the first non-zero height; the band index is clamped so any
    // index picks a letter.
    if (letterPath.isEmpty() && h > 0.0f)
        addCaption (letterPath, bandLetters[juce::jlimit (0, 2, bandIndex)], { 0.0f, 0.0f, h, h }, letterHeight * h,
                    juce::Justification::centred, letterMinScale);
    // Fits the letter into the square inset by a quarter of the height, e.g. 4..12 on a 16-unit
    // point; the fit uses the path's current bounds, so repeating it at the same size leaves it in
    // place.
    if (! letterPath.isEmpty() && w > 0.5f * h && h > 0.0f)
        letterPath.applyTransform (letterPath.getTransformToScaleToFit (0.25f * h, 0.25f * h, w - 0.5f * h, h - 0.5f * h, true));
    createPath();
}

void MasterEqPosComp::mouseDown (const juce::MouseEvent& e)
{
    // Right-button presses and drags are ignored, but mouseUp below is always forwarded;
    // pointReleased then records nothing because no drag was started.
    if (e.mods.isRightButtonDown())
        return;
    if (auto* host = findParentComponentOfClass<VxEqPointHost>())
        host->pointPressed (*this, bandIndex, e);
}

void MasterEqPosComp::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;
    if (auto* host = findParentComponentOfClass<VxEqPointHost>())
        host->pointDragged (*this, e);
}

void MasterEqPosComp::mouseUp (const juce::MouseEvent& e)
{
    if (auto* host = findParentComponentOfClass<VxEqPointHost>())
        host->pointReleased (*this, e);
}

//==============================================================================
std::array<float, MasterEqDispPanel::numFreqs> MasterEqDispPanel::displayFrequencies()
{
    // f[i] = 20 * 1000^(i / 80): f[0] = 20 Hz, f[40] is about 632 Hz and f[79] about 18.4 kHz, so
    // 20 kHz itself is never sampled.
    std::array<float, numFreqs> f {};
    for (int i = 0; i < numFreqs; ++i)
        f[(size_t) i] = (float) (20.0 * std::pow (1000.0, (double) i / (double) numFreqs));
    return f;
}

MasterEqDispPanel::MasterEqDispPanel() : frequencies (displayFrequencies())
{
    for (auto& layer : gridLayers)
    {
        layer.setInterceptsMouseClicks (false, false);
        addAndMakeVisible (layer);
    }
    curveLayer.setFill (juce::Colour (curveColour).withAlpha (curveAlpha));
    curveLayer.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (curveLayer);
    for (int b = 0; b < numBands; ++b)
    {
        filters[(size_t) b] = makeBand (b, initialFreqs[b], b == 1 ? initialPeakQ : shelfQ, initialGains[b]);
        points[(size_t) b] = std::make_unique<MasterEqPosComp> (b, juce::Colour (pointColour));
        addAndMakeVisible (*points[(size_t) b]);
    }
}

// Stops the hand-back timer and drops any queued hand-back so neither runs on a destroyed display.
MasterEqDispPanel::~MasterEqDispPanel()
{
    stopTimer (0);
    cancelPendingUpdate();
}

void MasterEqDispPanel::setFreqGainList (const std::array<float, numBands>& freqs, const std::array<float, numBands>& gains)
{
    for (int b = 0; b < numBands; ++b)
        filters[(size_t) b] = makeBand (b, freqs[(size_t) b], b == 1 ? peakQ : shelfQ, gains[(size_t) b]);
    updateMagList();
    createPath();
}

// Filters in series multiply their magnitudes. Only the first numFreqs entries start at 1 and get
// multiplied; entries from numFreqs to listSize stay 0, and createPath draws zeros at floorY.
void MasterEqDispPanel::updateMagList()
{
    product.fill (0.0);
    for (int i = 0; i < numFreqs; ++i)
        product[(size_t) i] = 1.0;
    for (auto& f : filters)
    {
        magnitudes.fill (0.0);
        for (int i = 0; i < numFreqs; ++i)
            magnitudes[(size_t) i] = f->getMagnitudeForFrequency ((double) frequencies[(size_t) i], displayRate);
        for (int i = 0; i < numFreqs; ++i)
            product[(size_t) i] *= magnitudes[(size_t) i];
    }
    response = product;
}

void MasterEqDispPanel::createPath()
{
    // Two units are trimmed from width and height, clamped at zero so a tiny component yields
    // finite coordinates.
    const double W = juce::jmax ((double) getWidth() - 2.0, 0.0), H = juce::jmax ((double) getHeight() - 2.0, 0.0);
    const auto yOf = [H] (double m)
    {
        if (m <= 0.0)
            return floorY * H;
        const auto db = juce::jmax (20.0 * std::log10 (m), floorDb);
        // +12 dB maps to the top, 0 dB to H / 2 and -12 dB to H; a magnitude of 2 (about 6.02 dB)
        // lands at H * (1 - 18.02 / 24), about 0.25 * H.
        return H * (1.0 - (db + curveTopDb) / curveRangeDb);
    };
    curvePath.clear();
    float lastY = 0.0f;
    for (int n = 0; n < listSize; ++n)
    {
        // Entry n sits at 0.013 * n * W, so entry 79, the last computed frequency, is at about
        // 1.03 * W.
        const auto x = (float) (curveStep * n * W);
        lastY = (float) yOf (response[(size_t) n]);
        if (n == 0)
            curvePath.startNewSubPath (x, lastY);
        else
            curvePath.lineTo (x, lastY);
    }
    curvePath.lineTo (curvePath.getCurrentPosition().x + curveTail * (float) W, lastY);
    juce::Path stroked;
    // Mitred joins keep the corners of the polyline sharp, and butt caps stop the stroke exactly
    // at its ends.
    juce::PathStrokeType (curveStroke, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (stroked, curvePath);
    curveLayer.setPath (stroked);
}

void MasterEqDispPanel::createBgImg()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    juce::Path thin, centre, thinV, strongV;
    // Horizontal lines at k / 8 of the height; with 24 dB over the height each step is 3 dB, and k
    // = 4, the 0 dB line, is drawn thicker as the centre line.
    for (int k : { 1, 2, 3, 5, 6, 7 })
    {
        const float y = (float) k * (h - 1.0f) / 8.0f;
        thin.addLineSegment ({ 0.5f, y, 0.5f + (w - 1.0f), y }, 0.4f);
    }
    const float cy = 0.5f + 0.5f * (h - 1.0f);
    centre.addLineSegment ({ 0.5f, cy, 0.5f + (w - 1.0f), cy }, 0.65f);
    for (auto p : thinVerticals)
    {
        // Thin verticals are given in 256ths of the width, strong ones below as plain fractions.
        const float x = 0.5f + (w - 1.0f) * p / 256.0f;
        thinV.addLineSegment ({ x, 0.0f, x, h }, 0.3f);
    }
    for (auto q : strongVerticals)
    {
        const float x = 0.5f + (w - 1.0f) * q;
        strongV.addLineSegment ({ x, 0.0f, x, h }, 0.6f);
    }
    // Fill alphas per layer, in gridLayers order: thin horizontals, centre line, thin verticals,
    // strong verticals.
    const std::pair<juce::Path*, float> layers[] = { { &thin, 0.23f }, { &centre, 0.35f }, { &thinV, 0.2f }, { &strongV, 0.26f } };
    for (size_t i = 0; i < 4; ++i)
    {
        gridLayers[i].setFill (juce::Colours::white.withAlpha (layers[i].second));
        gridLayers[i].setPath (*layers[i].first);
    }
}

void MasterEqDispPanel::resized()
{
    area = getLocalBounds().toFloat();
    // Every point is first parked at the top-left; setFreqGainVal places them from the knob values
    // afterwards.
    const auto inner = getLocalBounds().reduced (pointSize / 2);
    for (auto& p : points)
    {
        p->setBounds (0, 0, pointSize, pointSize);
        p->constrainer.area = { inner.getX(), inner.getY(), juce::jmax (0, getWidth() - pointSize),
                                juce::jmax (0, getHeight() - pointSize) };
    }
    createBgImg();
    updateMagList();
    createPath();
}

void MasterEqDispPanel::setFreqGainVal (juce::Point<float> value, int band)
{
    // Knob-driven placement is refused while any point is dragged and for a band whose released
    // value has not yet reached the knobs, so the knobs never pull a point back mid-gesture.
    if (draggedPoint != nullptr || band == releasedBand || ! juce::isPositiveAndBelow (band, numBands))
        return;
    const float w = juce::jmax (area.getWidth() - (float) pointSize, 0.0f), h = juce::jmax (area.getHeight() - (float) pointSize, 0.0f);
    const float x = juce::jlimit (0.0f, 1.0f, value.x), y = juce::jlimit (0.0f, 1.0f, value.y);
    // y is inverted so a value of 1 is at the top: in a 216 x 100 display, value (0.5, 0.75) puts
    // the point at (100, 21).
    points[(size_t) band]->setTopLeftPosition ((int) std::nearbyint (w * x), (int) std::nearbyint (h * (1.0f - y)));
}

void MasterEqDispPanel::mouseDown (const juce::MouseEvent&)
{
    // A press on the background clears the selection, so a later hand-back finds band -1 and does
    // nothing.
    selectedBand = -1;
}

void MasterEqDispPanel::pointPressed (juce::Component& point, int band, const juce::MouseEvent& e)
{
    // A press within 10 ms of the last release stores that release first.
    if (releasedBand >= 0)
    {
        // The pending hand-back runs synchronously; otherwise releasedBand would keep blocking
        // setFreqGainVal and the new selection would replace the band it reports.
        cancelPendingUpdate();
        handleAsyncUpdate();
    }
    draggedPoint = &point;
    selectedBand = band;
    dragger.startDraggingComponent (&point, e);
}

void MasterEqDispPanel::pointDragged (juce::Component& point, const juce::MouseEvent& e)
{
    auto* constrainer = juce::isPositiveAndBelow (selectedBand, numBands) ? &points[(size_t) selectedBand]->constrainer : nullptr;
    dragger.dragComponent (&point, e, constrainer);
    // The timer restarts on each drag step, so the knobs are updated 10 ms after the pointer last
    // moved.
    startTimer (0, 10);
}

void MasterEqDispPanel::pointReleased (juce::Component&, const juce::MouseEvent&)
{
    if (draggedPoint != nullptr && juce::isPositiveAndBelow (selectedBand, numBands))
    {
        releasedBand = selectedBand;
        // The value is taken now, because a knob timer may reposition the point before the
        // hand-back runs.
        releasedValue = valueOfPoint (*points[(size_t) selectedBand]);
    }
    startTimer (0, 10);
    draggedPoint = nullptr;
}

juce::Point<float> MasterEqDispPanel::valueOfPoint (const MasterEqPosComp& p) const
{
    // A display no larger than a point hands nothing back; its values only must stay finite.
    const float w = juce::jmax (area.getWidth() - (float) p.getWidth(), 1.0f), h = juce::jmax (area.getHeight() - (float) p.getWidth(), 1.0f);
    // Both sizes subtract the point's width, as points are square; e.g. area 216 wide, point at x
    // 100 gives 100 / 200 = 0.5.
    return { juce::jlimit (0.0f, 1.0f, (float) p.getX() / w), 1.0f - juce::jlimit (0.0f, 1.0f, (float) p.getY() / h) };
}

void MasterEqDispPanel::timerCallback (int timerID)
{
    // Every timer here fires once.
    stopTimer (timerID);
    if (timerID == 0)
        triggerAsyncUpdate();
}

void MasterEqDispPanel::handleAsyncUpdate()
{
    const bool released = releasedBand >= 0;
    const int band = released ? releasedBand : selectedBand;
    // Cleared before the early returns, so a hand-back that cannot be delivered does not block
    // knob placement of that band afterwards.
    releasedBand = -1;
    // The point spans 16 units: a display no larger has no room to move it in.
    if (getWidth() <= pointSize || getHeight() <= pointSize || ! juce::isPositiveAndBelow (band, numBands))
        return;
    auto* host = findParentComponentOfClass<VxEqBandHost>();
    if (host == nullptr)
        return;
    const auto value = released ? releasedValue : valueOfPoint (*points[(size_t) band]);
    // The host sets the knobs synchronously, which restarts the panel's knob-follow timer; that
    // timer then redraws the curve and snaps the point to the knob values.
    host->bandPointMoved (band, value.x, value.y);
}

void MasterEqDispPanel::enablementChanged()
{
    // The grid stays visible; only the curve and points follow enablement.
    const bool on = isEnabled();
    curveLayer.setVisible (on);
    for (auto& p : points)
        p->setVisible (on);
}

//==============================================================================
float MasterEqPanel::bandFrequency (double knobValue)
{
    // A value outside 0..1 (a knob bound to nothing) would put a filter above Nyquist.
    const auto v = juce::jlimit (0.0, 1.0, std::isfinite (knobValue) ? knobValue : 0.0);
    // 20 * 1000^v Hz: v = 0 gives 20 Hz, 0.5 about 632 Hz, 1 gives 20 kHz; a non-finite value
    // gives 20 Hz.
    return (float) std::exp (v * std::log (1000.0) + std::log (20.0));
}

float MasterEqPanel::bandGain (double knobValue)
{
    const auto v = juce::jlimit (0.0, 1.0, std::isfinite (knobValue) ? knobValue : 0.5);
    // 24 * v - 12 dB: v = 0.5, also used for non-finite values, gives 0 dB (gain 1), and 0.75
    // gives +6 dB, about 1.995.
    return juce::Decibels::decibelsToGain ((float) (24.0 * v - 12.0));
}

MasterEqPanel::MasterEqPanel (juce::AudioProcessorValueTreeState& params, MasterData&, bool isStepMode)
{
    // Parameter IDs take the prefix "I" in step mode and "H" otherwise.
    const juce::String head = isStepMode ? "I" : "H";
    addAndMakeVisible (boxes);
    addAndMakeVisible (captions);
    boxes.setFill (colorTheme->sectionBgColor.brighter (boxBrighten));
    captions.setFill (juce::Colours::white.withAlpha (captionAlpha));
    addAndMakeVisible (display);
    // The display stays disabled, hiding curve and points, until the deferred setup reads the
    // power state.
    display.setEnabled (false);

    setupLabel (title, "EQ", juce::Colour (titleText), titleSize, "Medium", juce::Justification::centred, *this);
    title.setLookAndFeel (titleLaf.get());
    title.setColour (juce::Label::backgroundColourId, juce::Colour (titleBg));

    setupSectionPower (powerButton, "3Band EQ on/off", *powerLaf, *this);
    buttonAttachment = attachButton (params, head + "_A_a", powerButton);
    powerButton.onClick = [this] { pwrButtonClicked(); };

    for (int b = 0; b < numBands; ++b)
    {
        auto& g = gainKnobs[(size_t) b];
        setupSectionKnob (g, *colorTheme, *knobLaf, *this);
        g.getProperties().set ("biflag", 1);
        sliderAttachments.push_back (attachSlider (params, head + "_A" + gainSuffixes[b], g));
        // Knob callbacks only note the band and restart a 5 ms timer, so a burst of changes is
        // coalesced into one redraw of the last touched band.
        g.onValueChange = [this, b] { touchedBand = b; startTimer (1, knobFollowMs); };
        g.setTooltip (gainTips[b]);
    }
    for (int b = 0; b < numBands; ++b)
    {
        auto& f = freqKnobs[(size_t) b];
        setupSectionKnob (f, *colorTheme, *knobLaf, *this);
        sliderAttachments.push_back (attachSlider (params, head + "_A" + freqSuffixes[b], f));
        f.onValueChange = [this, b] { touchedBand = b; startTimer (1, knobFollowMs); };
        f.setTooltip (freqTips[b]);
    }

    // Runs once after the attachments have loaded the knob values; the SafePointer skips it if the
    // panel is already gone. Order: curve, then enablement, then point positions.
    juce::Timer::callAfterDelay (deferredSetupMs, [safe = juce::Component::SafePointer<MasterEqPanel> (this)]
    {
        if (safe == nullptr)
            return;
        safe->updateDisp();
        safe->pwrButtonClicked();
        safe->snapChanged();
    });
}

MasterEqPanel::~MasterEqPanel()
{
    stopTimer (0);
    stopTimer (1);
    title.setLookAndFeel (nullptr);
    powerButton.setLookAndFeel (nullptr);
    // Every styled child drops its look-and-feel pointer before the panel goes away.
    for (auto* set : { &gainKnobs, &freqKnobs })
        for (auto& k : *set)
            k.setLookAndFeel (nullptr);
}

void MasterEqPanel::pwrButtonClicked()
{
    const bool on = powerButton.getToggleState();
    for (auto* set : { &gainKnobs, &freqKnobs })
        for (auto& k : *set)
            k.setEnabled (on);
    // Enabling the display triggers its enablementChanged, which shows the curve and points.
    display.setEnabled (on);
}

void MasterEqPanel::snapChanged()
{
    for (int b = 0; b < numBands; ++b)
        display.setFreqGainVal ({ (float) freqKnobs[(size_t) b].getValue(), (float) gainKnobs[(size_t) b].getValue() }, b);
}

void MasterEqPanel::updateDisp()
{
    std::array<float, numBands> freqs {}, gains {};
    for (size_t b = 0; b < (size_t) numBands; ++b)
    {
        freqs[b] = bandFrequency (freqKnobs[b].getValue());
        gains[b] = bandGain (gainKnobs[b].getValue());
    }
    display.setFreqGainList (freqs, gains);
}

void MasterEqPanel::setGainFreq (juce::Point<float> freqGain, int band)
{
    if (! juce::isPositiveAndBelow (band, numBands))
        return;
    // Synchronous notification makes the attachments and onValueChange run before this returns.
    freqKnobs[(size_t) band].setValue (freqGain.x, juce::sendNotificationSync);
    gainKnobs[(size_t) band].setValue (freqGain.y, juce::sendNotificationSync);
}

void MasterEqPanel::bandPointMoved (int band, float freqValue, float gainValue)
{
    setGainFreq ({ freqValue, gainValue }, band);
}

void MasterEqPanel::timerCallback (int timerID)
{
    stopTimer (timerID);
    if (timerID == 1)
    {
        // Only the last touched band's point follows its knobs; the curve below is rebuilt for any
        // timer id.
        const auto b = (size_t) juce::jlimit (0, numBands - 1, touchedBand);
        display.setFreqGainVal ({ (float) freqKnobs[b].getValue(), (float) gainKnobs[b].getValue() }, (int) b);
    }
    updateDisp();
}

void MasterEqPanel::resized()
{
    auto a = MasterFxLayout::placeTitleStrip (getLocalBounds(), title, powerButton);
    const int H = a.getHeight();
    // The display takes the upper half of what the title strip leaves.
    display.setBounds (a.removeFromTop ((int) (0.5f * (float) H)));
    a.removeFromTop (MasterFxLayout::gap);

    const int w = a.getWidth();
    juce::Path boxPath, captionPath;
    for (int b = 0; b < numBands; ++b)
    {
        if (b > 0)
            a.removeFromLeft (columnGap);
        // Each column is a third of the width minus 3, with 4-unit gaps: for w = 300 a column is
        // 99 - 3 = 96, and three columns take 296 units.
        const auto col = a.removeFromLeft (juce::jmin ((int) (columnFactor * (float) w) - 3, a.getWidth()));
        boxPath.addRoundedRectangle (col.toFloat(), boxCorner);
        addCaption (captionPath, bandCaptions[b],
                    juce::Rectangle<int> (col.getX() + 4, col.getY() + 1, col.getWidth() - 8, captionHeight).toFloat(),
                    captionPoints, juce::Justification::centredLeft, captionMinScale);
        const juce::Rectangle<int> knobArea (col.getX(), col.getY() + knobAreaTop, col.getWidth(),
                                             juce::jmax (0, col.getHeight() - knobAreaTrim));
        // Gain and frequency boxes each take 41% of the knob area, one at its top and the other at
        // its bottom.
        const int kh = juce::jmin ((int) (knobHeightFactor * (float) knobArea.getHeight()), knobArea.getHeight());
        const int kx = col.getX() + knobSideInset, kw = juce::jmax (0, col.getWidth() - 2 * knobSideInset);
        gainKnobs[(size_t) b].setBounds (kx, knobArea.getY(), kw, kh);
        freqKnobs[(size_t) b].setBounds (kx, knobArea.getBottom() - kh, kw, kh);
    }
    captions.setPath (captionPath);
    boxes.setPath (boxPath);
}
