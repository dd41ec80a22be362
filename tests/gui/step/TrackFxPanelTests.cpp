// The track-effect editor of a step unit and its four sections, built on a bare model under a
// stand-in parent: layouts at the design size and a larger one, the properties they bind, the
// power state, and the displays they feed. Ends with a picture of all of it on a filled state.
#include "gui/step/StepMode_TrackFX.h"

#include "support/Artefacts.h"
#include "support/MessagePump.h"
#include "support/ModelKit.h"
#include "support/XErrors.h"

#include <gtest/gtest.h>

using Rect = juce::Rectangle<int>;

namespace
{
// Builds a tree with one empty child. After setValueTree(root) the tests read that child through
// getChild(0), so an empty child lets the defaults test see every property that binding creates.
juce::ValueTree freshRoot()
{
    juce::ValueTree root ("mastertree");
    root.appendChild (juce::ValueTree ("stepmodetree"), nullptr);
    return root;
}

// One expected placement: a label used only in the failure message, the component whose
// getBounds() is compared, and the rectangle it must equal.
struct Placement
{
    const char* what;
    juce::Component* c;
    Rect expected;
};

// Uses EXPECT rather than ASSERT so one run reports every misplaced child, not just the first.
// Each message names the panel, the size as width x height and the row, for example "tilt 180x220:
// power".
void expectLayout (const char* panel, juce::Point<int> size, const std::vector<Placement>& rows)
{
    for (const auto& r : rows)
        EXPECT_EQ (r.c->getBounds(), r.expected) << panel << " " << size.x << "x" << size.y << ": " << r.what;
}

// Members are built in declaration order, so m exists before the panels take m.model, and parent
// exists before the constructor adds them. Each panel gets 0 as its first argument and 0 to 3 as
// its second.
struct Sections
{
    vxtest::BareModel m;
    juce::Component parent;
    StepTrkFxTiltPanel tilt { 0, 0, m.model };
    StepTrkFxCompPanel comp { 0, 1, m.model };
    StepTrkFxLofiPanel lofi { 0, 2, m.model };
    StepTrkFxDrivePanel drive { 0, 3, m.model };

    Sections()
    {
        // The parent is never sized. Each layout test calls setSize on one panel, and the panel
        // lays out its own children from its own bounds.
        for (juce::Component* c : std::initializer_list<juce::Component*> { &tilt, &comp, &lofi, &drive })
            parent.addAndMakeVisible (c);
    }
};
} // namespace

//==============================================================================
TEST (TrackFxLayout, SectionBaseStripAndTiltSection)
{
    Sections s;
    // Each size carries nine rectangles. Index 2 is the content area and the others are child
    // bounds. At 180x220 the content starts at x 25 with width 154 = 180 - 25 - 1 and height 218 =
    // 220 - 2. At 270x330 the width is 244 = 270 - 25 - 1, so the strip keeps its width and only
    // the content grows.
    for (const auto& [size, rows] : std::vector<std::pair<juce::Point<int>, std::array<Rect, 9>>> {
             { { 180, 220 }, { Rect (4, 9, 18, 18), Rect (4, 27, 18, 176), Rect (25, 1, 154, 218), Rect (31, 7, 142, 108),
                               Rect (31, 132, 45, 27), Rect (31, 163, 45, 42), Rect (80, 132, 45, 27), Rect (80, 163, 45, 42),
                               Rect (129, 163, 45, 42) } },
             { { 270, 330 }, { Rect (4, 9, 18, 18), Rect (4, 27, 18, 286), Rect (25, 1, 244, 328), Rect (31, 7, 232, 169),
                               Rect (31, 193, 75, 47), Rect (31, 244, 75, 71), Rect (110, 193, 75, 47), Rect (110, 244, 75, 71),
                               Rect (189, 244, 75, 71) } } })
    {
        // The checks follow setSize with no message run, so the layout must already be in place
        // when setSize returns.
        s.tilt.setSize (size.x, size.y);
        EXPECT_EQ (s.tilt.getContentArea(), rows[2]) << size.x;
        expectLayout ("tilt", size,
                      { { "power", &s.tilt.pwrButton, rows[0] },       { "title", &s.tilt.titleLabel, rows[1] },
                        { "display", &s.tilt.display, rows[3] },       { "Center caption", &s.tilt.captions[0], rows[4] },
                        { "Center knob", &s.tilt.knobs[0], rows[5] },  { "Tilt caption", &s.tilt.captions[1], rows[6] },
                        { "Tilt knob", &s.tilt.knobs[1], rows[7] },    { "Q knob", &s.tilt.knobs[2], rows[8] } });
    }

    // Narrower than the strip: the strip takes the whole inner width and the content none.
    s.tilt.setSize (20, 100);
    // At width 20 the content starts at x 19 = 20 - 1 with a width clamped to 0 rather than
    // negative. The power button shrinks from 18 to 12 square instead of keeping its design size.
    EXPECT_EQ (s.tilt.getContentArea(), Rect (19, 1, 0, 98));
    EXPECT_EQ (s.tilt.pwrButton.getBounds(), Rect (4, 9, 12, 12));
}

TEST (TrackFxLayout, CompressorSection)
{
    Sections s;
    using K = StepTrkFxCompPanel;
    // Eleven rectangles per size. The captions and knobs are picked by K's enumerators, not by
    // position, so the checks follow the panel's own index order.
    struct Size { juce::Point<int> size; std::array<Rect, 11> r; };
    // Positions that fall on a half round as the framework rounds (half to even).
    for (const auto& c : { Size { { 230, 220 }, { Rect (31, 12, 51, 23), Rect (31, 38, 51, 31), Rect (31, 81, 51, 23), Rect (31, 107, 51, 31),
                                                 Rect (176, 12, 47, 23), Rect (176, 107, 47, 31), Rect (84, 13, 90, 124),
                                                 Rect (37, 152, 51, 22), Rect (37, 178, 51, 33), Rect (101, 178, 51, 33),
                                                 Rect (165, 164, 53, 36) } },
                           Size { { 345, 330 }, { Rect (33, 17, 79, 35), Rect (33, 57, 79, 47), Rect (33, 121, 79, 35), Rect (33, 161, 79, 47),
                                                 Rect (265, 17, 71, 35), Rect (265, 161, 71, 47), Rect (116, 13, 145, 199),
                                                 Rect (42, 228, 81, 36), Rect (42, 268, 81, 53), Rect (144, 268, 81, 53),
                                                 Rect (245, 246, 83, 57) } } })
    {
        // Only some captions and knobs are checked. The list pairs each rectangle with its label
        // in the same order as c.r.
        s.comp.setSize (c.size.x, c.size.y);
        expectLayout ("comp", c.size,
                      { { "Thresh caption", &s.comp.captions[K::thresh], c.r[0] }, { "Thresh knob", &s.comp.knobs[K::thresh], c.r[1] },
                        { "Ratio caption", &s.comp.captions[K::ratio], c.r[2] },   { "Ratio knob", &s.comp.knobs[K::ratio], c.r[3] },
                        { "Out Gain caption", &s.comp.captions[K::outGain], c.r[4] }, { "Mix knob", &s.comp.knobs[K::mix], c.r[5] },
                        { "display", &s.comp.display, c.r[6] },                    { "Attack caption", &s.comp.captions[K::attack], c.r[7] },
                        { "Attack knob", &s.comp.knobs[K::attack], c.r[8] },       { "Release knob", &s.comp.knobs[K::release], c.r[9] },
                        { "Makeup", &s.comp.makeupButton, c.r[10] } });
    }
}

TEST (TrackFxLayout, LofiAndDriveSections)
{
    Sections s;
    struct LofiSize { juce::Point<int> size; std::array<Rect, 7> r; };
    // The lofi knobs in modKnobs are reached through get() because they are held by pointer, while
    // captions and filterKnobs are plain members.
    for (const auto& c : { LofiSize { { 240, 220 }, { Rect (30, 116, 46, 27), Rect (31, 144, 45, 68), Rect (188, 144, 45, 68),
                                                     Rect (182, 15, 52, 34), Rect (182, 63, 52, 34), Rect (29, 13, 30, 86),
                                                     Rect (65, 12, 110, 85) } },
                           LofiSize { { 360, 330 }, { Rect (31, 173, 74, 42), Rect (33, 217, 71, 104), Rect (280, 217, 71, 104),
                                                     Rect (270, 22, 83, 50), Rect (270, 94, 83, 50), Rect (30, 19, 47, 129),
                                                     Rect (86, 18, 174, 126) } } })
    {
        s.lofi.setSize (c.size.x, c.size.y);
        expectLayout ("lofi", c.size,
                      { { "SR caption", &s.lofi.captions[0], c.r[0] }, { "SR knob", s.lofi.modKnobs[0].get(), c.r[1] },
                        { "Mix knob", s.lofi.modKnobs[3].get(), c.r[2] }, { "HP", &s.lofi.filterKnobs[0], c.r[3] },
                        { "LP", &s.lofi.filterKnobs[1], c.r[4] },     { "type", &s.lofi.typeSelector, c.r[5] },
                        { "display", &s.lofi.display, c.r[6] } });
    }

    struct DriveSize { juce::Point<int> size; std::array<Rect, 6> r; };
    // At 333x330 every drive rectangle grows by roughly half of its 222x220 size, for example the
    // mode selector from 86x95 to 138x150.
    for (const auto& c : { DriveSize { { 222, 220 }, { Rect (33, 8, 86, 95), Rect (128, 7, 81, 28), Rect (129, 36, 78, 69),
                                                      Rect (37, 116, 81, 28), Rect (39, 145, 78, 69), Rect (129, 145, 78, 69) } },
                           DriveSize { { 333, 330 }, { Rect (37, 8, 138, 150), Rect (185, 9, 128, 43), Rect (188, 53, 122, 104),
                                                      Rect (44, 173, 128, 43), Rect (46, 217, 122, 104), Rect (188, 217, 122, 104) } } })
    {
        s.drive.setSize (c.size.x, c.size.y);
        using D = StepTrkFxDrivePanel;
        expectLayout ("drive", c.size,
                      { { "mode", &s.drive.modeSelector, c.r[0] },          { "Drive caption", &s.drive.captions[D::drive], c.r[1] },
                        { "Drive knob", s.drive.modKnobs[D::drive].get(), c.r[2] }, { "Gain caption", &s.drive.captions[D::gain], c.r[3] },
                        { "Gain knob", s.drive.modKnobs[D::gain].get(), c.r[4] },   { "Mix knob", s.drive.modKnobs[D::mix].get(), c.r[5] } });
    }
}

// The editor's columns sit 40 px from the top and bottom: 220 = 300 - 80. Left to right they are
// 14 + 52, a 13 px gap, then 180, 230 and 240 wide with 10 px gaps. The drive column takes what is
// left less a 19 px margin: 1000 - 759 - 19 = 222 and 1500 - 759 - 19 = 722. At width 600 that
// rule gives lofi 600 - 509 - 19 = 72 and leaves drive at x 591 with width 0.
TEST (TrackFxLayout, EditorColumnsFillInOrder)
{
    vxtest::BareModel m;
    StepMode_TrackFX e (0, m.model);
    struct Case { juce::Point<int> size; std::array<Rect, 5> r; };
    for (const auto& c : { Case { { 1000, 300 }, { Rect (14, 40, 52, 220), Rect (79, 40, 180, 220), Rect (269, 40, 230, 220),
                                                  Rect (509, 40, 240, 220), Rect (759, 40, 222, 220) } },
                           Case { { 1500, 450 }, { Rect (14, 40, 52, 370), Rect (79, 40, 180, 370), Rect (269, 40, 230, 370),
                                                  Rect (509, 40, 240, 370), Rect (759, 40, 722, 370) } },
                           // Narrow: the drive column is the first to shrink to nothing.
                           Case { { 600, 300 }, { Rect (14, 40, 52, 220), Rect (79, 40, 180, 220), Rect (269, 40, 230, 220),
                                                  Rect (509, 40, 72, 220), Rect (591, 40, 0, 220) } },
                           // Lower than 80: every child has no height.
                           Case { { 1000, 60 }, { Rect (14, 40, 52, 0), Rect (79, 40, 180, 0), Rect (269, 40, 230, 0),
                                                  Rect (509, 40, 240, 0), Rect (759, 40, 222, 0) } } })
    {
        // At height 60, 60 - 80 is negative and is clamped to 0, while the y of 40 stays.
        e.setSize (c.size.x, c.size.y);
        expectLayout ("editor", c.size,
                      { { "order", &e.orderPanel, c.r[0] }, { "tilt", &e.tiltPanel, c.r[1] }, { "comp", &e.compPanel, c.r[2] },
                        { "lofi", &e.lofiPanel, c.r[3] },   { "drive", &e.drivePanel, c.r[4] } });
    }
}

//==============================================================================
TEST (TrackFxSections, BindingAFreshTreeCreatesEveryPropertyWithItsDefault)
{
    Sections s;
    auto root = freshRoot();
    s.tilt.setValueTree (root);
    s.comp.setValueTree (root);
    s.lofi.setValueTree (root);
    s.drive.setValueTree (root);
    // All four sections share one root, so their properties land side by side in the same child.
    const auto S = root.getChild (0);

    struct Default { const char* property; double value; };
    // The names are used as they stand. Each value is the default that binding writes when the
    // property is absent.
    const Default defaults[] = {
        { "B_C_A_R_A_a", 0 },    { "B_C_A_R_A_b", 0.5 },   { "B_C_A_R_A_c", 0.5 },  { "B_C_A_R_A_d", 0.5 },
        { "B_C_A_R_B_a", 0 },    { "B_C_A_R_B_b", 0.8728 }, { "B_C_A_R_B_c", 0.552 }, { "B_C_A_R_B_d", 0.15 },
        { "B_C_A_R_B_e", 0.43 }, { "B_C_A_R_B_f", 0.5 },   { "B_C_A_R_B_g", 1.0 },  { "B_C_A_R_B_h", 0 },
        { "B_C_A_R_C_a", 0 },    { "B_C_A_R_C_b", 1.0 },   { "B_C_A_R_C_c", 1.0 },  { "B_C_A_R_C_d", 1.0 },
        { "B_C_A_R_C_e", 1.0 },  { "B_C_A_R_C_f", 0.0 },   { "B_C_A_R_C_g", 1.0 },  { "B_C_A_R_C_h", 0 },
        { "B_C_A_R_C_b1", 0 },   { "B_C_A_R_C_b2", 0 },    { "B_C_A_R_C_e4", 0 },
        { "B_C_A_R_D_a", 0 },    { "B_C_A_R_D_b", 0.0 },   { "B_C_A_R_D_c", 0.5 },  { "B_C_A_R_D_d", 1.0 },
        { "B_C_A_R_D_e", 0 },    { "B_C_A_R_D_d3", 0 },
    };
    for (const auto& d : defaults)
    {
        // ASSERT stops at the first missing property, since reading it would give a void var and a
        // second, misleading failure on the value.
        ASSERT_TRUE (S.hasProperty (d.property)) << d.property;
        EXPECT_NEAR ((double) S[d.property], d.value, 1.0e-6) << d.property;
    }

    // Power off: every control disabled, values kept.
    for (auto& k : s.comp.knobs)
        EXPECT_FALSE (k.isEnabled());
    EXPECT_FALSE (s.comp.makeupButton.isEnabled());
    EXPECT_FALSE (s.tilt.display.isEnabled());
    EXPECT_FALSE (s.lofi.typeSelector.isEnabled());
    EXPECT_FALSE (s.drive.modeSelector.isEnabled());
    EXPECT_FALSE (s.drive.modKnobs[0]->isEnabled());
    // A disabled knob still shows the bound value, here the default of B_C_A_R_B_b.
    EXPECT_DOUBLE_EQ (s.comp.knobs[StepTrkFxCompPanel::thresh].getValue(), 0.8728f);
}

TEST (TrackFxSections, PowerClickWritesTheTreeAndEnablesTheSection)
{
    Sections s;
    auto root = freshRoot();
    s.lofi.setValueTree (root);
    s.drive.setValueTree (root);
    auto S = root.getChild (0);

    // triggerClick delivers the click through the message queue, so the pump must run before the
    // tree and the enable states are checked.
    s.lofi.pwrButton.triggerClick();
    vxtest::runMessages (30);
    EXPECT_EQ ((int) S["B_C_A_R_C_a"], 1);
    EXPECT_TRUE (s.lofi.modKnobs[0]->isEnabled());
    EXPECT_TRUE (s.lofi.filterKnobs[1].isEnabled());
    EXPECT_TRUE (s.lofi.display.isEnabled());
    // Only lofi's power was clicked. Drive stays off because each section reads its own power
    // property.
    EXPECT_FALSE (s.drive.modeSelector.isEnabled()) << "the other section keeps its own state";
    EXPECT_EQ (s.lofi.pwrButton.getTooltip(), "Lofi FX on/off");

    S.setProperty ("B_C_A_R_D_a", 1, nullptr); // a tree change, then the power is re-read
    vxtest::runMessages (30);
    // Called directly with no message run afterwards, so the enable state is set within this call
    // from the value already in the tree.
    s.drive.pwrButtonClicked();
    EXPECT_TRUE (s.drive.modeSelector.isEnabled());
}

TEST (TrackFxSections, TiltKnobsAndTheDraggedDisplayMeetInTheTree)
{
    Sections s;
    auto root = freshRoot();
    auto S = root.getChild (0);
    // Set before binding, so the section reads the value during setValueTree rather than through a
    // later change.
    S.setProperty ("B_C_A_R_A_a", 1, nullptr);
    // Sized before binding, because the flat-curve check below measures against the display's
    // height less 2 px.
    s.tilt.setSize (180, 220);
    s.tilt.setValueTree (root);
    const auto flatAtHalfHeight = [&]
    { return std::abs (s.tilt.display.getCurvePoints()[40].y - 0.5f * (float) (s.tilt.display.getHeight() - 2)) < 0.1f; };
    // The first refresh is asynchronous, so the test polls up to the limit instead of running a
    // fixed number of messages.
    EXPECT_TRUE (vxtest::runMessagesUntil (flatAtHalfHeight, 5000)) << "the first refresh draws a flat curve at half height";

    // A drag on the display moves the section's knobs, which write the tree and redraw.
    s.tilt.display.mouseDrag (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 0.0f, 0.0f }, {}, 0, 0, 0, 0, 0,
                                                &s.tilt.display, &s.tilt.display, juce::Time::getCurrentTime(), { 0.0f, 0.0f },
                                                juce::Time::getCurrentTime(), 1, false));
    // The drag at the display's top-left corner writes B_C_A_R_A_b as 0 and B_C_A_R_A_c as 1.
    vxtest::runMessages (40);
    EXPECT_NEAR ((double) S["B_C_A_R_A_b"], 0.0, 1.0e-6);
    EXPECT_NEAR ((double) S["B_C_A_R_A_c"], 1.0, 1.0e-6);
    // With B_C_A_R_A_c at 1 the Tilt knob must show "12 dB".
    EXPECT_EQ (s.tilt.knobs[1].getTextFromValue (s.tilt.knobs[1].getValue()), "12 dB");
    const auto& pts = s.tilt.display.getCurvePoints();
    // Screen y grows downward, so a smaller y on the last point than on the first means the right
    // end of the curve is higher.
    EXPECT_LT (pts.back().y, pts.front().y) << "highs lifted";
}

TEST (TrackFxSections, CompressorCurveFollowsThreshAtOnceAndLofiDisplayGetsRateAndLevels)
{
    Sections s;
    auto root = freshRoot();
    auto S = root.getChild (0);
    S.setProperty ("B_C_A_R_B_a", 1, nullptr);
    S.setProperty ("B_C_A_R_C_a", 1, nullptr);
    s.comp.setSize (230, 220);
    s.comp.setValueTree (root);
    s.lofi.setSize (240, 220);
    s.lofi.setValueTree (root);

    // The ratio goes first, so the slope read after the thresh change is the one expected for
    // ratio 0. sendNotificationSync makes both calls update the tree and the display before
    // setValue returns.
    s.comp.knobs[StepTrkFxCompPanel::ratio].setValue (0.0, juce::sendNotificationSync);
    s.comp.knobs[StepTrkFxCompPanel::thresh].setValue (0.25, juce::sendNotificationSync);
    EXPECT_NEAR ((double) S["B_C_A_R_B_b"], 0.25, 1.0e-9);
    EXPECT_NEAR (s.comp.display.getSlope(), 1.0f, 1.0e-4f) << "the curve followed without waiting";

    // At the default knob values the display gets about 44054 for the rate and 65536 = 2^16 for
    // the levels.
    const auto top = s.lofi.displayValues();
    EXPECT_NEAR (top.first, 44054, 2);
    EXPECT_EQ (top.second, 65536);
    s.lofi.modKnobs[StepTrkFxLofiPanel::rate]->mainKnob.setValue (0.0, juce::sendNotificationSync);
    s.lofi.modKnobs[StepTrkFxLofiPanel::bits]->mainKnob.setValue (0.0, juce::sendNotificationSync);
    // After both knobs go to 0 the display holds a rate of 100 and 2 levels, with no message run
    // in between.
    EXPECT_EQ (s.lofi.display.getSrBit(), (LofiDispPanel2::SrBit { 100, 2 }));
    // The wave is rebuilt on the display's short timer, which a loaded machine may run late.
    EXPECT_TRUE (vxtest::runMessagesUntil ([&s] { return ! s.lofi.display.wavePath.getPath().isEmpty(); }, 5000));
}

TEST (TrackFxEditor, CommandThousandReReadsATreeReplacedWholesale)
{
    vxtest::BareModel m;
    juce::Component parent;
    StepMode_TrackFX e (0, m.model);
    parent.addAndMakeVisible (e);
    e.setSize (1000, 300);
    auto root = freshRoot();
    e.setValueTree (root);
    // A fresh tree leaves every section's power at its default of 0, so the compressor knobs start
    // disabled.
    EXPECT_FALSE (e.compPanel.knobs[0].isEnabled());

    auto S = root.getChild (0);
    for (auto* p : { "B_C_A_R_A_a", "B_C_A_R_B_a", "B_C_A_R_C_a", "B_C_A_R_D_a" })
        S.setProperty (p, 1, nullptr);
    S.setProperty ("B_C_A_R_Z_a", "TB:4 3 2 1", nullptr);
    vxtest::runMessages (30);

    // Any command other than refreshCommand must leave both the enable states and the order text
    // untouched.
    e.postCommandMessage (999);
    vxtest::runMessages (30);
    EXPECT_FALSE (e.compPanel.knobs[0].isEnabled()) << "other commands are ignored";
    EXPECT_EQ (e.orderPanel.getOrderText(), "TB:1 2 3 4");

    // Only this command makes every section re-read its power and the order panel re-read
    // B_C_A_R_Z_a.
    e.postCommandMessage (StepMode_TrackFX::refreshCommand);
    vxtest::runMessages (30);
    EXPECT_TRUE (e.tiltPanel.knobs[0].isEnabled());
    EXPECT_TRUE (e.compPanel.makeupButton.isEnabled());
    EXPECT_TRUE (e.lofiPanel.typeSelector.isEnabled());
    EXPECT_TRUE (e.drivePanel.modeSelector.isEnabled());
    EXPECT_EQ (e.orderPanel.getOrderText(), "TB:4 3 2 1");
}

//==============================================================================
TEST (TrackFxGallery, EditorOnAFilledState)
{
    vxtest::BareModel m;
    StepMode_TrackFX e (0, m.model);
    e.setSize (1000, 300);
    // On the virtual display, so the compressor meter runs and shows its dot.
    juce::Desktop::getInstance().getDisplays();
    vxtest::ignoreHarmlessXErrors();
    // With no style flags the editor becomes a top-level window, so it counts as showing and the
    // compressor meter starts.
    e.addToDesktop (0);
    e.setVisible (true);
    auto root = freshRoot();
    auto S = root.getChild (0);
    struct Value { const char* property; juce::var v; };
    for (const auto& v : { Value { "B_C_A_R_A_a", 1 }, Value { "B_C_A_R_A_b", 0.35 }, Value { "B_C_A_R_A_c", 0.8 },
                           Value { "B_C_A_R_B_a", 1 }, Value { "B_C_A_R_B_b", 0.55 }, Value { "B_C_A_R_B_c", 0.8 },
                           Value { "B_C_A_R_B_h", 1 }, Value { "B_C_A_R_C_a", 1 }, Value { "B_C_A_R_C_b", 0.45 },
                           Value { "B_C_A_R_C_c", 0.2 }, Value { "B_C_A_R_C_h", 1 }, Value { "B_C_A_R_D_a", 0 },
                           Value { "B_C_A_R_D_b", 0.6 }, Value { "B_C_A_R_D_c", 0.3 }, Value { "B_C_A_R_Z_a", "TB:3 1 2 4" } })
        S.setProperty (v.property, v.v, nullptr);
    e.setValueTree (root);
    vxtest::runMessages (650); // first refreshes and the delayed power checks

    // Uses meter index 0, the same number as the editor's first constructor argument.
    auto& meter = m.model.stepModeData.unitCompMeters[0];
    // A nonzero level and gain reduction give the dot and bar paths something to draw once the
    // meter runs.
    meter.postLevel (0.5f);
    meter.gainReduction.store (0.45);
    vxtest::runMessages (1100); // the meter starts within a second of showing
    EXPECT_TRUE (e.compPanel.display.dotPath.isVisible());
    EXPECT_FALSE (e.compPanel.display.dotPath.getPath().isEmpty());
    EXPECT_FALSE (e.compPanel.display.barPath.getPath().isEmpty());
    EXPECT_FALSE (e.lofiPanel.display.wavePath.getPath().isEmpty());
    EXPECT_FALSE (e.drivePanel.modKnobs[0]->isEnabled()) << "drive is off in this state";

    // The image is twice the editor's size so the scale transform at 346 draws each editor pixel
    // as 2x2. The true argument clears it first.
    juce::Image picture (juce::Image::ARGB, 2000, 600, true);
    {
        juce::Graphics g (picture);
        // A dark fill stays well below the 0.95 brightness threshold, so only drawn pixels can
        // count as white.
        g.fillAll (juce::Colour (0xff252525));
        g.addTransform (juce::AffineTransform::scale (2.0f));
        // Paints the editor and all its children into the image without needing the window. false
        // keeps the alpha levels as drawn.
        e.paintEntireComponent (g, false);
    }
    EXPECT_TRUE (vxtest::savePng (picture, "step-track-fx.png"));
    // Taken off the desktop after painting, because the pixel check below reads only the image.
    e.removeFromDesktop();

    // The tilt curve is drawn in white over the display: some pixel of the display is white.
    const auto d = e.tiltPanel.display.getBounds() + e.tiltPanel.getPosition();
    int white = 0;
    for (int y = d.getY() * 2; y < d.getBottom() * 2; ++y)
        for (int x = d.getX() * 2; x < d.getRight() * 2; ++x)
            white += picture.getPixelAt (x, y).getBrightness() > 0.95f ? 1 : 0;
    // More than 50 white pixels must appear within the display area for the curve to count as
    // drawn.
    EXPECT_GT (white, 50);
}
