/*
 * Checks FilterDispPanel, a small display that draws a filter's response curve over a dB grid,
 * marks the current cutoff and resonance with a circle, and sets both when pressed or dragged.
 * Static helpers map a 0..1 cutoff to frequency, build biquad coefficients from type, cutoff and
 * resonance, and map a magnitude to a height fraction. These helpers are checked numerically
 * through JUCE's IIR magnitude at the panel's display rate. The panel reads its track's record in
 * the model and polls for published coefficients only while on screen and enabled. It sends
 * presses to its host asynchronously, so the tests wait with waitFor.
 */
#include "SamplerTestKit.h"
#include "gui/grid/FilterDispPanel.h"
#include "gui/grid/SamplerFilterPanel.h"
#include "support/ModelKit.h"
#include "support/WidgetKit.h"

#include <gtest/gtest.h>

using namespace samplertestkit;

namespace
{
double magnitudeAt (const std::array<float, 6>& c, double hz)
{
    // The six values go in JUCE's order b0, b1, b2, a0, a1, a2. The magnitude is taken at the
    // panel's own rate so it matches what the panel draws.
    juce::dsp::IIR::Coefficients<float> coefs (c[0], c[1], c[2], c[3], c[4], c[5]);
    return coefs.getMagnitudeForFrequency (hz, FilterDispPanel::displayRate);
}

// A magnitude of zero gives negative infinity.
double dB (double m) { return 20.0 * std::log10 (m); }
} // namespace

TEST (FilterDisp, CutoffAndResonanceMapToFrequencyAndQ)
{
    juce::SharedResourcePointer<Scurve> scurve;
    // The mapping is exponential: 0.5 gives the geometric mean of the ends, √(20 × 22000) ≈ 663.3
    // Hz.
    EXPECT_NEAR (FilterDispPanel::frequencyAt (0.0), 20.0, 1e-9);
    EXPECT_NEAR (FilterDispPanel::frequencyAt (0.5), 663.3, 0.1);
    EXPECT_NEAR (FilterDispPanel::frequencyAt (1.0), 22000.0, 1e-6);

    struct Case
    {
        int type;
        float cutoff, reso;
        double probeHz, expectedDb, tolerance;
    };
    const Case cases[] = {
        { 0, 0.0f, 0.0f, 20.0, -3.01, 0.05 },                         // low-pass: -3 dB at its cutoff
        { 0, 0.5f, 0.0f, 6633.0, -40.0, 2.5 },                        // a decade above: -40 dB
        { 2, 0.5f, 0.0f, 663.3, -3.01, 0.05 },                        // high-pass at its cutoff
        { 1, 0.5f, 0.0f, 663.3, dB (0.707), 0.05 },                   // band-pass peak = Q
        { 1, 0.5f, 1.0f, 663.3, dB (8.0), 0.05 },                     // resonance 1: Q 8
        { 0, 0.5f, 1.0f, 663.3, dB (8.0), 0.05 },                     // low-pass peak at Q 8
        { 7, 0.5f, 1.0f, 663.3, dB (8.0), 0.05 },                     // unknown type: taken to high-pass
    };
    for (const auto& c : cases)
        EXPECT_NEAR (dB (magnitudeAt (FilterDispPanel::filterCoefs (c.type, c.cutoff, c.reso, *scurve), c.probeHz)), c.expectedDb, c.tolerance)
            << "type " << c.type << " cutoff " << c.cutoff << " reso " << c.reso;
}

TEST (FilterDisp, LevelsMapOntoTheDisplaysDbScale)
{
    struct Case
    {
        double magnitude;
        float fraction;
    };
    // The mapping is linear in dB: 0 dB gives 0.41668 and -24 dB (0.063096) gives 0.941668, about
    // 0.0219 per dB, so 8 (+18.06 dB) gives about 0.0216. Results are held between 0.014189 and
    // 0.941668, so large magnitudes clamp at the top and zero or negative ones at the bottom.
    const Case cases[] = { { 1.0, 0.41668f },        { 8.0, 0.021587f },   { 23.9, 0.014189f }, { 1000.0, 0.014189f },
                           { 0.063096, 0.941668f },  { 0.01, 0.941668f }, { 0.0, 0.941668f }, { -1.0, 0.941668f } };
    for (const auto& c : cases)
        EXPECT_NEAR (FilterDispPanel::heightFraction (c.magnitude), c.fraction, 2e-4f) << c.magnitude;
}

TEST (FilterDisp, CurveFollowsTheDrawInfo)
{
    vxtest::BareModel bare;
    FilterDispPanel disp (0, bare.model);
    disp.setSize (350, 50);
    // Until setDrawInfo supplies coefficients, the curve path stays empty.
    EXPECT_TRUE (disp.curve.getPath().isEmpty()) << "no curve before the first coefficients";

    // Low-pass at 20 Hz: the curve's highest point is its first, -3 dB at the left edge.
    disp.setDrawInfo ({ 0, 0.0, 0.0 });
    // The curve is drawn in a 48 px area, with the height fraction scaled by 1.25 times that
    // height.
    const float H = 48.0f, lpTop = FilterDispPanel::heightFraction (std::pow (10.0, -3.01 / 20.0)) * 1.25f * H;
    auto bounds = disp.curve.getPath().getBounds();
    EXPECT_NEAR (bounds.getY(), lpTop - 0.6f, 0.3f);
    EXPECT_NEAR (bounds.getX(), 0.0f, 0.7f);
    EXPECT_GT (bounds.getBottom(), H) << "the slope runs below the bottom edge";

    // Band-pass at cutoff 0.5 and resonance 1: a peak near +18 dB near the top edge.
    disp.setDrawInfo ({ 1, 0.5, 1.0 });
    bounds = disp.curve.getPath().getBounds();
    EXPECT_LT (bounds.getY(), 3.0f);
    // The right edge at 348 is 2 px inside the 350 px panel. The same 348 width places the 1 kHz
    // grid line further down.
    EXPECT_NEAR (bounds.getRight(), 348.0f, 0.7f);

    // A type outside 0..2 is drawn as the nearest type.
    disp.setDrawInfo ({ 9, 0.5, 1.0 });
    // Out-of-range types are clamped, so 9 draws as high-pass and -2 as low-pass.
    EXPECT_EQ (disp.filterType, 2);
    disp.setDrawInfo ({ -2, 0.5, 1.0 });
    EXPECT_EQ (disp.filterType, 0);
}

TEST (FilterDisp, GridAndCircleAtTheHubSize)
{
    vxtest::BareModel bare;
    FilterDispPanel disp (6, bare.model);
    disp.setSize (350, 50);
    disp.setDrawInfo ({ 0, 0.5, 0.0 });
    EXPECT_FLOAT_EQ (disp.circleRect.getWidth(), 8.0f);

    // Fine horizontal lines at y = 6, 12, 18, 30, 36, 42 and the centre line at 25.
    const auto fine = disp.fineGrid.getPath();
    // Fine lines fall every 6 px except at 24, where the main centre line at 25 (half of 50) takes
    // its place.
    for (float y : { 6.0f, 12.0f, 18.0f, 30.0f, 36.0f, 42.0f })
        EXPECT_TRUE (fine.contains (175.0f, y + 0.2f)) << y;
    EXPECT_FALSE (fine.contains (175.0f, 24.2f));
    EXPECT_TRUE (disp.mainGrid.getPath().contains (175.0f, 25.3f));
    // The 1 kHz line sits at a fraction of 0.5522684 of the 348 px width, about x 192.2.
    EXPECT_TRUE (disp.mainGrid.getPath().contains (0.5522684f * 348.0f + 0.3f, 10.0f)) << "1 kHz line";

    // The circle sits at the track's stored cutoff and resonance: the model starts a track's
    // cutoff fully open, so the circle starts at the right edge, at the bottom.
    auto& rec = bare.model.gridSamplers[6];
    ASSERT_FLOAT_EQ (rec.cutoff.value, 1.0f);
    // The centre stays 4 px, half the 8 px circle, inside each edge. Full cutoff therefore puts it
    // at 350 - 4 = 346, and 0.5 puts it at 4 + 0.5 × 342 = 175.
    disp.drawPosCircle();
    auto c = disp.circle.getPath().getBounds();
    EXPECT_NEAR (c.getCentreX(), 346.0f, 0.6f);
    EXPECT_NEAR (c.getCentreY(), 46.0f, 0.6f);

    rec.cutoff.value = 0.5f;
    rec.resonance.value = 0.5f;
    disp.drawPosCircle();
    c = disp.circle.getPath().getBounds();
    EXPECT_NEAR (c.getCentreX(), 175.0f, 0.6f);
    EXPECT_NEAR (c.getCentreY(), 25.0f, 0.6f);
    EXPECT_FALSE (disp.circle.getPath().contains (175.0f, 25.0f)) << "an outline while not hovered";

    // Moving over the circle sets isHovered and switches the circle from an outline to a fill.
    // Leaving the panel switches it back.
    disp.mouseMove (vxtest::mouseEventAt (disp, { 175.0f, 25.0f }));
    EXPECT_TRUE (disp.isHovered);
    EXPECT_TRUE (disp.circle.getPath().contains (175.0f, 25.0f)) << "filled while hovered";
    disp.mouseExit (vxtest::mouseEventAt (disp, { 400.0f, 25.0f }));
    EXPECT_FALSE (disp.circle.getPath().contains (175.0f, 25.0f));
}

TEST (FilterDisp, PressesSetTheFilterPageKnobsClampedToTheirRange)
{
    vxtest::BareModel bare;
    StandInFilterHost host;
    FilterDispPanel disp (0, bare.model);
    juce::Component::SafePointer<FilterDispPanel> safe (&disp);
    host.addAndMakeVisible (disp);
    disp.setSize (350, 50);

    struct Case
    {
        juce::Point<float> at;
        float cutoff, reso;
    };
    // A press maps cutoff = x / 350 and resonance = 1 - y / 50, clamped to 0..1. For example,
    // (87.5, 37.5) gives 0.25 and 0.25, and points beyond the edges clamp to 0 or 1.
    const Case cases[] = { { { 350.0f, 0.0f }, 1.0f, 1.0f }, { { 900.0f, -40.0f }, 1.0f, 1.0f }, { { 0.0f, 50.0f }, 0.0f, 0.0f },
                           { { -9.0f, 80.0f }, 0.0f, 0.0f }, { { 87.5f, 37.5f }, 0.25f, 0.25f } };
    for (const auto& c : cases)
    {
        host.cfReso.clear();
        disp.mouseDown (vxtest::mouseEventAt (disp, c.at, vxtest::leftButton));
        // The condition also ends the wait if the panel is deleted, instead of waiting the full
        // time.
        ASSERT_TRUE (waitFor ([&] { return safe == nullptr || ! host.cfReso.empty(); }));
        ASSERT_EQ (host.cfReso.size(), 1u);
        EXPECT_FLOAT_EQ (host.cfReso[0].first, c.cutoff) << c.at.toString();
        EXPECT_FLOAT_EQ (host.cfReso[0].second, c.reso) << c.at.toString();
        // Release before the next case so each press starts a fresh gesture.
        disp.mouseUp (vxtest::mouseEventAt (disp, c.at));
    }

    // Several drags between two turns of the loop apply once, with the last position.
    host.cfReso.clear();
    // Two drags before the loop turns coalesce into one update that carries the last position, 175
    // / 350 = 0.5.
    disp.mouseDrag (vxtest::mouseEventAt (disp, { 10.0f, 10.0f }, vxtest::leftButton));
    disp.mouseDrag (vxtest::mouseEventAt (disp, { 175.0f, 25.0f }, vxtest::leftButton));
    ASSERT_TRUE (waitFor ([&] { return ! host.cfReso.empty(); }));
    // The extra turns confirm that no second update follows.
    vxtest::runMessages (10);
    ASSERT_EQ (host.cfReso.size(), 1u);
    EXPECT_FLOAT_EQ (host.cfReso[0].first, 0.5f);

    // A zero-sized display ignores presses.
    host.cfReso.clear();
    // With zero size there is no area to map a press onto, so nothing is sent.
    disp.setSize (0, 0);
    disp.mouseDown (vxtest::mouseEventAt (disp, { 0.0f, 0.0f }, vxtest::leftButton));
    vxtest::runMessages (20);
    EXPECT_TRUE (host.cfReso.empty());
}

TEST (FilterDisp, PollsOnlyWhileShowingAndEnabled)
{
    vxtest::ignoreHarmlessXErrors();
    vxtest::BareModel bare;
    juce::Component window;
    FilterDispPanel disp (0, bare.model);
    window.addAndMakeVisible (disp);
    window.setBounds (0, 0, 350, 50);
    disp.setBounds (0, 0, 350, 50);
    disp.setDrawInfo ({ 0, 0.5, 0.0 });

    vxtest::runMessages (30);
    // The panel is visible but not on the desktop, so it does not count as showing and does not
    // poll.
    EXPECT_FALSE (disp.isPolling()) << "not on screen";

    window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    window.setVisible (true);
    ASSERT_TRUE (waitFor ([&] { return disp.isPolling(); }, 5000));

    // Coefficients published for the track are taken and drawn.
    auto& rec = bare.model.gridSamplers[0];
    const auto before = disp.curve.getPath().getBounds();
    // Publishing means writing the coefficients and then raising the flag. The panel clears the
    // flag when it takes them, which the wait checks together with a changed curve.
    rec.filterCurveCoeffs = FilterDispPanel::filterCoefs (1, 0.5f, 1.0f, *disp.scurve);
    rec.filterCurveChanged = true;
    ASSERT_TRUE (waitFor ([&] { return ! rec.filterCurveChanged.load() && disp.curve.getPath().getBounds() != before; }));

    // Disabling stops polling and hides the curve and the circle, but leaves the grid shown.
    disp.setEnabled (false);
    EXPECT_FALSE (disp.isPolling());
    EXPECT_FALSE (disp.curve.isVisible());
    EXPECT_FALSE (disp.circle.isVisible());
    EXPECT_TRUE (disp.fineGrid.isVisible());
    disp.setEnabled (true);
    EXPECT_TRUE (disp.curve.isVisible());
    EXPECT_TRUE (disp.isPolling());

    // Hiding the window stops polling, which may take up to the 5000 ms allowed.
    window.setVisible (false);
    ASSERT_TRUE (waitFor ([&] { return ! disp.isPolling(); }, 5000));
    window.removeFromDesktop();
}

TEST (FilterDisp, FilterPageDrawsTheKnobsAfterAPress)
{
    vxtest::ignoreHarmlessXErrors();
    Tromblet2AudioProcessor processor;
    // Uses a real processor so the filter page's knobs are bound to its parameter state.
    SamplerFilterPanel page (0, processor.paramState, processor.masterData);
    juce::Component::SafePointer<SamplerFilterPanel> safe (&page);
    page.setSize (356, 100);
    // The first redraw, 300 ms after construction: the knobs' starting values, low-pass.
    ASSERT_TRUE (waitFor ([&] { return safe != nullptr && ! page.disp.curve.getPath().isEmpty(); }));

    // A press at (175, 0) means cutoff 0.5 and resonance 1. The value goes to the knobs, and the
    // display then reads it back from them.
    page.disp.mouseDown (vxtest::mouseEventAt (page.disp, { 175.0f, 0.0f }, vxtest::leftButton));
    ASSERT_TRUE (waitFor ([&] { return page.knobs[1]->mainKnob.getValue() == 1.0; }));
    EXPECT_DOUBLE_EQ (page.knobs[0]->mainKnob.getValue(), 0.5);
    ASSERT_TRUE (waitFor ([&] { return page.disp.cutoff == 0.5 && page.disp.resonance == 1.0; }));
    // The cutoff knob shows 0.5 as the text 50.
    EXPECT_EQ (page.knobs[0]->mainKnob.getTextFromValue (page.knobs[0]->mainKnob.getValue()), "50");
}
