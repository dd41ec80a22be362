/*
 * Checks a grid track's effect pages in these areas. It covers how each page names its parameters
 * from the track number and how slot bindings land in the track's parameter tree. It covers how
 * unbound controls behave, how the lo-fi type selector syncs with its hidden slider, and how lit
 * step lanes disable sends. It also covers pressing and dragging the tilt display, and the layouts
 * at the design size and at double size. Each test builds pages on the fixture's params, model and
 * root tree. Several tests turn the message loop, because the pages defer work to timers or async
 * updates.
 */
#include "gui/grid/FxOrderPanel2.h"
#include "gui/grid/SamplerFxCompPanel.h"
#include "gui/grid/SamplerFxLofiPanel.h"
#include "gui/grid/SamplerFxRmPanel.h"
#include "gui/grid/SamplerFxSendPanel.h"
#include "gui/grid/SamplerFxTiltPanel.h"

#include "gui/grid/GridPanelKit.h"
#include "gui/laf/VxComponentProps.h"
#include "support/WidgetKit.h"

#include <gtest/gtest.h>

using Rect = juce::Rectangle<int>;

namespace
{
/** Every rectangle of a page laid out at twice its size lies within `tol` pixels of twice its
    rectangle at the design size: the layout scales with the page. */
void expectScales (juce::Component& page, std::vector<juce::Component*> parts, int w, int h, int tol)
{
    // Lays out at the design size first and records every part's bounds, then doubles the page and
    // compares. The tolerance absorbs rounding: with tol 4, a design x of 7 passes anywhere from
    // 10 to 18.
    page.setSize (w, h);
    std::vector<Rect> design;
    for (auto* p : parts)
        design.push_back (p->getBounds());
    page.setSize (2 * w, 2 * h);
    for (size_t i = 0; i < parts.size(); ++i)
    {
        SCOPED_TRACE (parts[i]->getName() + " #" + juce::String ((int) i));
        const auto d = design[i], s = parts[i]->getBounds();
        EXPECT_NEAR (s.getX(), 2 * d.getX(), tol);
        EXPECT_NEAR (s.getY(), 2 * d.getY(), tol);
        EXPECT_NEAR (s.getWidth(), 2 * d.getWidth(), tol);
        EXPECT_NEAR (s.getHeight(), 2 * d.getHeight(), tol);
    }
}

/** Stands in for the effect page above a tilt page's display. */
struct TiltHostRecorder : juce::Component, SamplerFxTiltHost
{
    // Records each centre/tilt pair the display sends up, in order, so tests can check both the
    // last pair and the number of calls.
    void setCentTilt (std::pair<float, float> ct) override { calls.push_back (ct); }
    std::vector<std::pair<float, float>> calls;
};
} // namespace

class SamplerFxPages : public vxtest::GridPanelFixture
{
};

//==============================================================================
// Identifiers

TEST_F (SamplerFxPages, EveryPageNamesItsTrackByLetterAndTakesAnUnknownTrackToTheNearest)
{
    struct Case
    {
        int track;
        const char* letter;
        const char* prmTree;
    };
    // Tracks 0, 2 and 15 give A, C and P, with tree number track+1. Tracks 16 and 99 clamp to P
    // and prmtree16, and -1 clamps to A and prmtree1.
    const Case cases[] = { { 0, "A", "prmtree1" }, { 2, "C", "prmtree3" }, { 15, "P", "prmtree16" },
                           { 16, "P", "prmtree16" }, { 99, "P", "prmtree16" }, { -1, "A", "prmtree1" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.track);
        const juce::String L (c.letter);
        EXPECT_EQ (SamplerFxTiltPanel::boxId (c.track, 0), "X_" + L + "_A_b0");
        EXPECT_EQ (SamplerFxTiltPanel::boxId (c.track, 2), "X_" + L + "_A_d0");
        EXPECT_EQ (SamplerFxCompPanel::controlId (c.track, 5), "X_" + L + "_B_g0");
        // One past the last knob, the id has no trailing 0: X_A_B_h, not X_A_B_h0.
        EXPECT_EQ (SamplerFxCompPanel::controlId (c.track, SamplerFxCompPanel::numKnobs), "X_" + L + "_B_h");
        EXPECT_EQ (FxOrderPanel2::orderProperty (c.track).toString(), "X_" + L + "_Z_a");

        SamplerFxLofiPanel lofi (c.track, params(), model());
        SamplerFxRmPanel ring (c.track, params(), model());
        SamplerFxSendPanel send (c.track, params(), model());
        EXPECT_EQ (lofi.modKnobs[0]->mainKnob.paramId, "X_" + L + "_C_e0");
        EXPECT_EQ (lofi.modKnobs[3]->mainKnob.paramId, "X_" + L + "_C_h0");
        EXPECT_EQ (ring.knobs[0]->mainKnob.paramId, "X_" + L + "_D_b0");
        EXPECT_EQ (ring.knobs[3]->mainKnob.paramId, "X_" + L + "_D_e0");
        EXPECT_EQ (send.knobs[0]->mainKnob.paramId, "X_" + L + "_E_a0");
        EXPECT_EQ (send.knobs[1]->mainKnob.paramId, "X_" + L + "_E_b0");

        // The slot bindings land in the track's own parameter tree, created with defaults.
        auto prm = SamplerFxIds::trackSettingChild (root(), c.prmTree);
        // The track's parameter tree must exist before binding; the pages are expected to add
        // their slot properties to it.
        ASSERT_TRUE (prm.isValid());
        lofi.setValueTree (root());
        ring.setValueTree (root());
        send.setValueTree (root());
        // For each head, properties 1 and 2 are the first slot's source and depth and 3 and 4 the
        // second slot's, all starting at 0.
        for (const auto& head : { "X_" + L + "_C_f", "X_" + L + "_D_c", "X_" + L + "_E_b" })
            for (int p = 1; p <= 4; ++p)
            {
                ASSERT_TRUE (prm.hasProperty (head + juce::String (p))) << head << p;
                EXPECT_EQ ((double) prm[juce::Identifier (head + juce::String (p))], 0.0);
            }
    }
}

TEST_F (SamplerFxPages, TrackTwoSendsBindTheirSlotsInTheThirdParameterTree)
{
    SamplerFxSendPanel send (2, params(), model());
    // knobHead gives the id without its slot digit; track 2 is letter C.
    EXPECT_EQ (SamplerFxSendPanel::knobHead (2, 0), "X_C_E_a");
    EXPECT_EQ (SamplerFxSendPanel::knobHead (2, 1), "X_C_E_b");
    send.setValueTree (root());
    auto prm3 = SamplerFxIds::trackSettingChild (root(), "prmtree3");
    // Writing the tree after binding reaches the knob: b3 and b4 become the second slot's source
    // and depth.
    prm3.setProperty ("X_C_E_b3", 6, nullptr);
    prm3.setProperty ("X_C_E_b4", -0.5, nullptr);
    EXPECT_EQ (send.knobs[1]->modKnobs[1].getModSrcVal(), 6.0);
    EXPECT_DOUBLE_EQ (send.knobs[1]->modKnobs[1].getModDepVal(), -0.5);
    // Nothing from track C leaks into the first track's tree.
    EXPECT_FALSE (SamplerFxIds::trackSettingChild (root(), "prmtree1").hasProperty ("X_C_E_a1"));
}

TEST_F (SamplerFxPages, ATreeWithoutTheTrackChildBindsNothing)
{
    // A tree without the grid settings child: binding finds no track tree, so a later slider move
    // must add neither children nor properties.
    juce::ValueTree bare ("mastertree");
    SamplerFxRmPanel ring (4, params(), model());
    ring.setValueTree (bare);
    ring.knobs[0]->modKnobs[0].srcSlider.setValue (3.0);
    EXPECT_EQ (bare.getNumChildren(), 0);
    EXPECT_EQ (bare.getNumProperties(), 0);
}

//==============================================================================
// Controls that no parameter binds

TEST_F (SamplerFxPages, UnboundValueBoxesTheDisplaysReadStayWithinZeroToOne)
{
    SamplerFxTiltPanel tilt (0, params(), model());
    SamplerFxCompPanel comp (0, params(), model());
    const std::pair<juce::String, juce::Slider*> boxes[] = { { SamplerFxTiltPanel::boxId (0, 0), &tilt.boxes[0] },
                                                             { SamplerFxTiltPanel::boxId (0, 1), &tilt.boxes[1] },
                                                             { SamplerFxTiltPanel::boxId (0, 2), &tilt.boxes[2] },
                                                             { SamplerFxCompPanel::controlId (0, 0), &comp.knobs[0] },
                                                             { SamplerFxCompPanel::controlId (0, 1), &comp.knobs[1] } };
    for (const auto& [id, box] : boxes)
    {
        SCOPED_TRACE (id);
        // These ids have no parameter, so each slider keeps its own 0..1 range and clamps 7 to 1.
        EXPECT_EQ (params().getParameter (id), nullptr);
        EXPECT_EQ (box->getMinimum(), 0.0);
        EXPECT_EQ (box->getMaximum(), 1.0);
        box->setValue (7.0);
        EXPECT_EQ (box->getValue(), 1.0);
    }
    // At the top of its range the shelf sits at its highest centre, well below Nyquist.
    tilt.updateDisp();
    EXPECT_NEAR (tilt.display.getShelfFrequency(), 12000.0f, 1.0f);
    for (double m : tilt.display.getMagnitudes())
        ASSERT_TRUE (std::isfinite (m));
    comp.updateDisp();
    // With both compressor knobs at 1, the display's slope is about 0.10009.
    EXPECT_NEAR (comp.display.getSlope(), 0.10009f, 1.0e-4f);
}

TEST_F (SamplerFxPages, TurningAnUnboundKnobChangesOnlyTheKnob)
{
    SamplerFxRmPanel ring (0, params(), model());
    // Compares the whole parameter state as XML before and after, so any write to a parameter
    // would show up.
    const auto before = params().copyState().toXmlString();
    ring.knobs[1]->mainKnob.setValue (0.8);
    EXPECT_DOUBLE_EQ (ring.knobs[1]->mainKnob.getValue(), 0.8);
    EXPECT_EQ (params().copyState().toXmlString(), before);
    // Only knob 1 carries biflag set to 1; knobs 0, 2 and 3 must not.
    EXPECT_EQ ((int) ring.knobs[1]->mainKnob.getProperties()[VxProps::biflag], 1);
    for (int k : { 0, 2, 3 })
        EXPECT_NE ((int) ring.knobs[(size_t) k]->mainKnob.getProperties()[VxProps::biflag], 1) << k;
}

//==============================================================================
// Lo-fi type selector

TEST_F (SamplerFxPages, LofiTypeAlwaysShowsOneOfTheThreeTypes)
{
    struct Case
    {
        double sliderValue;
        int shown;
    };
    // Values from outside (a bound parameter) reach the buttons through the 100 ms sync.
    const Case cases[] = { { 1.0, 1 }, { 2.0, 2 }, { 2.9, 2 }, { 5.0, 2 }, { 40.0, 2 }, { -3.0, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sliderValue);
        LofiTypeButton selector;
        selector.setAttachments (params(), "X_A_C_b");
        // Each case starts from a fresh selector at type 0.
        ASSERT_EQ (selector.getCurrentType(), 0);
        if (c.shown == 0)
            selector.buttons[1].setToggleState (true, juce::sendNotificationSync); // so the sync must move it back
        selector.typeSlider.setValue (c.sliderValue, juce::sendNotificationSync);
        // Waits up to 5000 ms for the sync timer to stop before reading the buttons.
        ASSERT_TRUE (vxtest::runMessagesUntil ([&] { return ! selector.isTimerRunning (LofiTypeButton::syncTimer); }, 5000));
        EXPECT_EQ (selector.getCurrentType(), c.shown);
        // Exactly one button is lit, and it is the shown type.
        for (int b = 0; b < LofiTypeButton::numTypes; ++b)
            EXPECT_EQ (selector.buttons[(size_t) b].getToggleState(), b == c.shown) << "button " << b;
    }
}

TEST_F (SamplerFxPages, LofiTypeClicksMoveTheHiddenValueOnce)
{
    LofiTypeButton selector;
    selector.setAttachments (params(), "X_A_C_b");
    // The click is not applied at once, so the test turns the loop until button 2 lights.
    selector.buttons[2].triggerClick();
    vxtest::runMessagesUntil ([&] { return selector.buttons[2].getToggleState(); }, 2000);
    EXPECT_EQ (selector.typeSlider.getValue(), 2.0);
    EXPECT_EQ (selector.getCurrentType(), 2);

    int changes = 0;
    selector.typeSlider.onValueChange = [&] { ++changes; };
    // Calling buttonClicked on the already lit button must leave the slider alone, so
    // onValueChange never fires.
    selector.buttonClicked (&selector.buttons[2]); // the lit one
    EXPECT_EQ (changes, 0);

    // setValue clamps: 7.5 shows type 2, and -1 shows type 0 with the slider set to 0.
    selector.setValue (7.5f);
    EXPECT_EQ (selector.getCurrentType(), 2);
    selector.setValue (-1.0f);
    EXPECT_EQ (selector.getCurrentType(), 0);
    EXPECT_TRUE (selector.buttons[0].getToggleState());
    EXPECT_EQ (selector.typeSlider.getValue(), 0.0);
}

//==============================================================================
// Send lanes

TEST_F (SamplerFxPages, ASendWhoseStepLaneIsOnInTheCurrentPatternIsDisabled)
{
    auto& seq = model().gridSeqData;
    seq.bank = 1;
    // Only pattern 11's lanes decide; the otherPattern case lights patterns 3 and 10 to prove it.
    seq.bankPatterns[1] = 3; // pattern 11
    SamplerFxSendPanel send (2, params(), model());
    auto& flags = seq.patterns[11].stepLaneOn;

    struct Case
    {
        bool delayLane, reverbLane, otherTrack, otherPattern;
        bool delayOn, reverbOn;
    };
    // Row 2 is the page's track. Lane 9 disables the delay send and lane 10 the reverb send. The
    // same lanes on tracks 3 and 1, or in other patterns, leave both sends on.
    const Case cases[] = {
        { false, false, false, false, true, true },  { true, false, false, false, false, true },
        { false, true, false, false, true, false },  { true, true, false, false, false, false },
        { false, false, true, false, true, true },   { false, false, false, true, true, true },
    };
    for (const auto& c : cases)
    {
        // Clears every lane in every pattern, so each case starts from nothing.
        for (auto& p : seq.patterns)
            for (auto& row : p.stepLaneOn)
                row.fill (false);
        flags[2][9] = c.delayLane;
        flags[2][10] = c.reverbLane;
        if (c.otherTrack)
            flags[3][9] = flags[1][10] = true;
        if (c.otherPattern)
            seq.patterns[3].stepLaneOn[2][9] = seq.patterns[10].stepLaneOn[2][10] = true;
        // The page reads lanes only when told, so each case calls stepPrmStateChanged.
        send.stepPrmStateChanged();
        EXPECT_EQ (send.captions[0].isEnabled(), c.delayOn);
        EXPECT_EQ (send.knobs[0]->isEnabled(), c.delayOn);
        EXPECT_EQ (send.captions[1].isEnabled(), c.reverbOn);
        EXPECT_EQ (send.knobs[1]->isEnabled(), c.reverbOn);
    }
}

//==============================================================================
// Tilt display editing

TEST_F (SamplerFxPages, PressingTheTiltDisplaySetsCentreAndTiltClampedToItsEdges)
{
    TiltHostRecorder host;
    TiltEqDispPanel display;
    host.addAndMakeVisible (display);
    display.setBounds (0, 0, 200, 50);
    struct Case
    {
        juce::Point<float> at;
        float centre, tilt;
    };
    // In the 200x50 display, x maps to centre 0..1 and y maps to tilt 1..0 from top to bottom. For
    // example, (50,10) gives 50/200=0.25 and 1-10/50=0.8. Points outside the display clamp to the
    // edges.
    const Case cases[] = { { { 200.0f, 0.0f }, 1.0f, 1.0f }, { { 0.0f, 50.0f }, 0.0f, 0.0f },
                           { { 500.0f, -30.0f }, 1.0f, 1.0f }, { { -9.0f, 80.0f }, 0.0f, 0.0f },
                           { { 50.0f, 10.0f }, 0.25f, 0.8f } };
    for (const auto& c : cases)
    {
        display.mouseDown (vxtest::mouseEventAt (display, c.at, vxtest::leftButton));
        // Flushes the pending async update, so the host call is made here instead of on a later
        // loop turn.
        display.handleUpdateNowIfNeeded();
        ASSERT_FALSE (host.calls.empty());
        EXPECT_FLOAT_EQ (host.calls.back().first, c.centre);
        EXPECT_FLOAT_EQ (host.calls.back().second, c.tilt);
    }
    // Several drags between two turns of the message loop apply once, with the last position.
    host.calls.clear();
    display.mouseDrag (vxtest::mouseEventAt (display, { 20.0f, 25.0f }, vxtest::leftButton));
    // Two drags and one flush: only the second, x=100 of 200, reaches the host as centre 0.5.
    display.mouseDrag (vxtest::mouseEventAt (display, { 100.0f, 25.0f }, vxtest::leftButton));
    display.handleUpdateNowIfNeeded();
    ASSERT_EQ (host.calls.size(), 1u);
    EXPECT_FLOAT_EQ (host.calls[0].first, 0.5f);

    // A zero-sized display or one with no page above it ignores presses.
    host.calls.clear();
    // Zero width gives no press; the next step removes the host parent, so no call is made either
    // time.
    display.setBounds (0, 0, 0, 50);
    display.mouseDown (vxtest::mouseEventAt (display, { 0.0f, 0.0f }, vxtest::leftButton));
    display.handleUpdateNowIfNeeded();
    host.removeChildComponent (&display);
    display.setBounds (0, 0, 200, 50);
    display.mouseDown (vxtest::mouseEventAt (display, { 10.0f, 10.0f }, vxtest::leftButton));
    display.handleUpdateNowIfNeeded();
    EXPECT_TRUE (host.calls.empty());
}

TEST_F (SamplerFxPages, TheTiltPageTakesADragIntoItsBoxesAndRedrawsSoonAfter)
{
    SamplerFxTiltPanel page (0, params(), model());
    page.setSize (214, 100);
    // Box 2 at 0.5, with centre and tilt 0.5 written into boxes 0 and 1 by setCentTilt, should
    // give a shelf of about 774.6 Hz and Q 0.64.
    page.boxes[2].setValue (0.5);
    page.setCentTilt ({ 0.5f, 0.5f });
    EXPECT_DOUBLE_EQ (page.boxes[0].getValue(), 0.5);
    EXPECT_DOUBLE_EQ (page.boxes[1].getValue(), 0.5);
    // The shelf frequency stays 0 until the deferred redraw runs, so the wait ends on the first
    // positive value.
    ASSERT_TRUE (vxtest::runMessagesUntil ([&] { return page.display.getShelfFrequency() > 0.0f; }, 5000));
    EXPECT_NEAR (page.display.getShelfFrequency(), 774.6f, 0.1f);
    EXPECT_NEAR (page.display.getShelfQ(), 0.64f, 1.0e-5f);
}

//==============================================================================
// Layouts

TEST_F (SamplerFxPages, TiltLayoutAtTheHubSizeAndDoubleHeight)
{
    SamplerFxTiltPanel page (0, params(), model());
    struct Case
    {
        int w, h;
        Rect display;
        int captionY, boxY, colX[3], colW, captionH, boxH;
    };
    // At 214x100 and 428x200, the display keeps a 3-pixel margin and the first column stays at
    // x=8. Caption and box heights do not simply double: 8 becomes 28 and 13 becomes 43.
    const Case cases[] = { { 214, 100, { 3, 3, 208, 44 }, 61, 73, { 8, 76, 144 }, 66, 8, 13 },
                           { 428, 200, { 3, 3, 422, 94 }, 111, 143, { 8, 147, 286 }, 137, 28, 43 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.w);
        page.setSize (c.w, c.h);
        EXPECT_EQ (page.display.getBounds(), c.display);
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_EQ (page.captions[(size_t) k].getBounds(), Rect (c.colX[k], c.captionY, c.colW, c.captionH)) << k;
            EXPECT_EQ (page.boxes[(size_t) k].getBounds(), Rect (c.colX[k], c.boxY, c.colW, c.boxH)) << k;
        }
    }
    // The circle box is 0.165 of 94, the display height in the last layout set.
    EXPECT_NEAR (page.display.getCircleBox().getWidth(), 0.165f * 94.0f, 1.0e-4f);
}

TEST_F (SamplerFxPages, CompressorLayoutAtTheHubSizeAndScaled)
{
    SamplerFxCompPanel page (0, params(), model());
    page.setSize (225, 100);
    using K = SamplerFxCompPanel::Knob;
    // Caption and knob rectangles at 225x100: thresh and ratio on the left, out gain and mix on
    // the right, attack and release along the bottom.
    const std::pair<K, std::pair<Rect, Rect>> table[] = {
        { K::thresh, { { 4, 4, 59, 10 }, { 4, 16, 59, 14 } } },     { K::ratio, { { 4, 35, 59, 10 }, { 4, 47, 59, 14 } } },
        { K::outGain, { { 164, 4, 57, 10 }, { 164, 16, 57, 14 } } }, { K::mix, { { 164, 35, 57, 10 }, { 164, 47, 57, 14 } } },
        { K::attack, { { 13, 70, 57, 10 }, { 13, 82, 57, 15 } } },   { K::release, { { 84, 70, 57, 10 }, { 84, 82, 57, 15 } } },
    };
    for (const auto& [k, rects] : table)
    {
        SCOPED_TRACE ((int) k);
        EXPECT_EQ (page.captions[(size_t) k].getBounds(), rects.first);
        EXPECT_EQ (page.knobs[(size_t) k].getBounds(), rects.second);
    }
    EXPECT_EQ (page.display.getBounds(), Rect (68, 2, 92, 61));
    EXPECT_EQ (page.makeupButton.getBounds(), Rect (154, 77, 58, 14));

    std::vector<juce::Component*> parts { &page.display, &page.makeupButton };
    // Adds every caption and knob pair, so the whole page must double within 4 pixels.
    for (size_t i = 0; i < SamplerFxCompPanel::numKnobs; ++i)
        parts.insert (parts.end(), { &page.captions[i], &page.knobs[i] });
    expectScales (page, parts, 225, 100, 4);
}

TEST_F (SamplerFxPages, LofiLayoutAtTheHubSizeAndScaled)
{
    SamplerFxLofiPanel page (0, params(), model());
    page.setSize (257, 100);
    // The four captions and mod knobs sit in one row, at y=54 and y=66.
    const Rect captions[] = { { 7, 54, 56, 11 }, { 69, 54, 56, 11 }, { 132, 54, 56, 11 }, { 195, 54, 56, 11 } };
    const Rect knobs[] = { { 7, 66, 54, 31 }, { 70, 66, 54, 31 }, { 133, 66, 54, 31 }, { 195, 66, 54, 31 } };
    for (size_t k = 0; k < 4; ++k)
    {
        EXPECT_EQ (page.captions[k].getBounds(), captions[k]) << k;
        EXPECT_EQ (page.modKnobs[k]->getBounds(), knobs[k]) << k;
    }
    EXPECT_EQ (page.toneKnobs[0].getBounds(), Rect (187, 7, 63, 15));
    EXPECT_EQ (page.toneKnobs[1].getBounds(), Rect (187, 28, 63, 15));
    EXPECT_EQ (page.typeButton.getBounds(), Rect (6, 6, 36, 38));
    EXPECT_EQ (page.display.getBounds(), Rect (49, 6, 130, 37));
    // Type button bounds are relative to the type selector, not the page.
    const Rect typeButtons[] = { { 1, 2, 34, 11 }, { 1, 13, 34, 11 }, { 1, 24, 34, 11 } };
    for (size_t b = 0; b < 3; ++b)
        EXPECT_EQ (page.typeButton.buttons[b].getBounds(), typeButtons[b]) << b;

    std::vector<juce::Component*> parts { &page.toneKnobs[0], &page.toneKnobs[1], &page.typeButton, &page.display };
    for (size_t i = 0; i < 4; ++i)
        parts.insert (parts.end(), { &page.captions[i], page.modKnobs[i].get() });
    expectScales (page, parts, 257, 100, 4);
}

TEST_F (SamplerFxPages, RingAndSendLayoutsAtTheHubSizeAndScaled)
{
    SamplerFxRmPanel ring (0, params(), model());
    ring.setSize (170, 100);
    const Rect ringCaptions[] = { { 9, 4, 72, 11 }, { 89, 4, 72, 11 }, { 9, 54, 72, 11 }, { 89, 54, 72, 11 } };
    const Rect ringKnobs[] = { { 10, 16, 69, 31 }, { 90, 16, 69, 31 }, { 10, 66, 69, 31 }, { 90, 66, 69, 31 } };
    for (size_t k = 0; k < 4; ++k)
    {
        EXPECT_EQ (ring.captions[k].getBounds(), ringCaptions[k]) << k;
        EXPECT_EQ (ring.knobs[k]->getBounds(), ringKnobs[k]) << k;
    }
    std::vector<juce::Component*> ringParts;
    for (size_t i = 0; i < 4; ++i)
        ringParts.insert (ringParts.end(), { &ring.captions[i], ring.knobs[i].get() });
    // The ring and send pages have simpler layouts than the compressor and lo-fi pages, so they
    // are held to 3 pixels instead of 4.
    expectScales (ring, ringParts, 170, 100, 3);

    SamplerFxSendPanel send (0, params(), model());
    send.setSize (94, 100);
    EXPECT_EQ (send.captions[0].getBounds(), Rect (8, 5, 77, 11));
    EXPECT_EQ (send.knobs[0]->getBounds(), Rect (8, 17, 77, 29));
    EXPECT_EQ (send.captions[1].getBounds(), Rect (8, 54, 77, 11));
    EXPECT_EQ (send.knobs[1]->getBounds(), Rect (8, 66, 77, 29));
    expectScales (send, { &send.captions[0], send.knobs[0].get(), &send.captions[1], send.knobs[1].get() }, 94, 100, 3);
}

TEST_F (SamplerFxPages, LofiDisplayFollowsTheSrAndBitKnobs)
{
    SamplerFxLofiPanel page (0, params(), model());
    page.setSize (257, 100);
    struct Case
    {
        double sr, bit;
        int rate, levels;
    };
    // Each row moves at least one knob: an unmoved knob reports nothing.
    const Case cases[] = { { 1.0, 1.0, 44054, 65536 }, { 0.0, 0.0, 100, 2 }, { 0.0, 1.0, 100, 65536 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.sr) + " " + juce::String (c.bit));
        page.modKnobs[SamplerFxLofiPanel::sr]->mainKnob.setValue (c.sr, juce::sendNotificationSync);
        page.modKnobs[SamplerFxLofiPanel::bit]->mainKnob.setValue (c.bit, juce::sendNotificationSync);
        // The rate and levels follow the knobs at once. The wave path is rebuilt on a timer, so
        // the test waits before checking it.
        EXPECT_EQ (page.display.getSrBit(), std::make_pair (c.rate, c.levels));
        ASSERT_TRUE (vxtest::runMessagesUntil ([&] { return ! page.display.isTimerRunning (LofiDispPanel::rebuildTimer); }, 5000));
        EXPECT_FALSE (page.display.wavePath.getPath().isEmpty());
    }
}
