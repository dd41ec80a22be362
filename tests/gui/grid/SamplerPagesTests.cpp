/*
 * Tests for the sampler's pitch, envelope, filter and button pages, built directly on the
 * fixture's parameters and model. The tests cover the text each knob shows for a value, the
 * host-parameter ids and slot properties each track gets, clamping of out-of-range track indexes,
 * and locking of controls by step lanes of the current pattern. They also check pixel layouts at
 * two sizes and the behaviour of the filter type selector, drive switch, button switches and pitch
 * EDIT button. Results that arrive through the message queue are awaited with waitFor before they
 * are checked.
 */
#include "SamplerTestKit.h"
#include "gui/grid/GridStepKit.h"
#include "gui/grid/SamplerButtonPanel.h"
#include "gui/grid/SamplerEnvPanel.h"
#include "gui/grid/SamplerFilterPanel.h"
#include "gui/grid/SamplerPitchPanel.h"

#include <gtest/gtest.h>

using namespace samplertestkit;

namespace
{
// Adds nothing to GridPanelFixture; it only groups these tests under their own name.
class SamplerPages : public vxtest::GridPanelFixture
{
};
} // namespace

// ---------------------------------------------------------------------------------------------
// Value texts of the knobs, each read through the page's own knob.

struct TextCase
{
    // "pitch" or "env" picks that page's knob table; any other string falls through to the filter
    // page.
    const char* page;
    // Compared with the caption of each entry of the page's knobDefs to find the knob.
    const char* caption;
    // Passed to the knob's getTextFromValue.
    double value;
    const char* text;
};

class SamplerValueTexts : public vxtest::GridPanelFixture, public ::testing::WithParamInterface<TextCase>
{
};

TEST_P (SamplerValueTexts, KnobShowsTheRuleOfItsCaption)
{
    const auto c = GetParam();
    // All three pages are built on track 0 so the lambda below can search any of them; only the
    // one the case names is read.
    SamplerPitchPanel pitch (0, params(), processor->thumbnails, model());
    SamplerEnvPanel env (0, params(), model());
    SamplerFilterPanel filter (0, params(), model());

    juce::Slider* knob = nullptr;
    // Relies on defs and knobs being parallel, so entry k of knobDefs describes knob k. If a
    // caption occurred twice, the last match would win.
    auto findIn = [&] (auto& defs, auto& knobs)
    {
        for (size_t k = 0; k < defs.size(); ++k)
            if (juce::String (defs[k].caption) == c.caption)
                knob = &knobs[k]->mainKnob;
    };
    if (juce::String (c.page) == "pitch")
        findIn (SamplerPitchPanel::knobDefs, pitch.knobs);
    else if (juce::String (c.page) == "env")
        findIn (SamplerEnvPanel::knobDefs, env.knobs);
    else
        findIn (SamplerFilterPanel::knobDefs, filter.knobs);
    // Stays null when no caption matches, for example a misspelt caption in the table.
    ASSERT_NE (knob, nullptr) << c.caption;
    EXPECT_EQ (knob->getTextFromValue (c.value), juce::String (c.text)) << c.caption << " at " << c.value;
}

INSTANTIATE_TEST_SUITE_P (Table, SamplerValueTexts,
                          ::testing::Values (TextCase { "pitch", "Tune", 0.4, "+0 st" }, TextCase { "pitch", "Tune", -0.4, "-1 st" },
                                             TextCase { "pitch", "Tune", 0.0, "0 st" }, TextCase { "pitch", "Tune", 1.0, "+1 st" },
                                             TextCase { "pitch", "Fine", 0.5, "+250 ct" }, TextCase { "pitch", "Fine", -0.001, "-1 ct" },
                                             TextCase { "pitch", "Trig Delay", 0.37, "37" },
                                             TextCase { "env", "Attack", 0.999, "99" }, TextCase { "env", "Decay", 0.5, "50" },
                                             TextCase { "env", "Rnd Pan", 0.999, "100" }, TextCase { "env", "Rnd Pan", 0.125, "12" },
                                             TextCase { "env", "Rnd Pan", 0.375, "38" },
                                             TextCase { "filter", "Cutoff", 0.5, "50" }, TextCase { "filter", "Reso", 1.0, "100" },
                                             TextCase { "filter", "Drive", 0.999, "99" }));

// ---------------------------------------------------------------------------------------------
// Names per track: host-parameter ids, slot properties and the track's parameter tree.

TEST_F (SamplerPages, KnobNamesFollowTheTrackLetterAndSlotsLandInTheTracksTree)
{
    // prmTree is the one-based name of the track's parameter subtree: track 0 uses prmtree1 and
    // track 15 uses prmtree16.
    struct Case
    {
        int track;
        const char* letter;
        const char* prmTree;
    };
    // Covers the first and the last of the sixteen tracks.
    for (const auto c : { Case { 0, "A", "prmtree1" }, Case { 15, "P", "prmtree16" } })
    {
        // A settings tree whose parameter tree holds none of the slot properties yet.
        juce::ValueTree root ("mastertree");
        // Creates the path mastertree/gridtree/gridtrksettingtree/prmtreeN. prm shares that node,
        // so properties the pages add through root can be read here.
        auto prm = root.getOrCreateChildWithName ("gridtree", nullptr)
                       .getOrCreateChildWithName ("gridtrksettingtree", nullptr)
                       .getOrCreateChildWithName (c.prmTree, nullptr);
        SamplerEnvPanel env (c.track, params(), model());
        SamplerFilterPanel filter (c.track, params(), model());
        SamplerPitchPanel pitch (c.track, params(), processor->thumbnails, model());
        // Passing the tree is what makes the pages add their slot properties; the checks below
        // expect them in the track's own parameter tree.
        env.setValueTree (root);
        filter.setValueTree (root);
        pitch.setValueTree (root);

        const juce::String L (c.letter);
        for (size_t k = 0; k < SamplerEnvPanel::knobDefs.size(); ++k)
        {
            // For example, on track 15 a suffix s gives the knob id "A_P_s0" and the slot
            // properties "A_P_s1" to "A_P_s4". Each slot must be stored as 0; the -9 default tells
            // a missing property apart from one set to 0.
            const auto head = "A_" + L + "_" + SamplerEnvPanel::knobDefs[k].suffix;
            EXPECT_EQ (env.knobs[k]->mainKnob.paramId, head + "0");
            for (int n = 1; n <= 4; ++n)
                EXPECT_EQ ((double) prm.getProperty (head + juce::String (n), -9.0), 0.0) << head << n;
        }
        // Slot 3 of each of these suffixes must exist after setValueTree, whichever of the three
        // pages adds it.
        for (const char* suffix : { "h", "i", "q", "e", "f", "g", "x" })
            EXPECT_TRUE (prm.hasProperty ("A_" + L + "_" + suffix + "3")) << suffix;
        EXPECT_EQ (filter.knobs[0]->mainKnob.paramId, "A_" + L + "_h0");
        // knobs[4] carries suffix x; knobs[3] is the spare knob, checked on the next line.
        EXPECT_EQ (pitch.knobs[4]->mainKnob.paramId, "A_" + L + "_x0");
        EXPECT_TRUE (pitch.knobs[3]->mainKnob.paramId.isEmpty()) << "the spare knob is never attached";
        // Slots stop at 4: no fifth slot property is created.
        EXPECT_FALSE (prm.hasProperty ("A_" + L + "_e5"));
    }
}

TEST_F (SamplerPages, ATrackIndexOutsideTheSixteenIsTakenToTheNearestTrack)
{
    auto root = gridtestkit::schemaRoot();
    // -3 is clamped to track 0 ("A"); both 16 and 99 are clamped to track 15 ("P").
    for (const auto& [track, letter] : { std::pair { -3, "A" }, std::pair { 16, "P" }, std::pair { 99, "P" } })
    {
        SamplerEnvPanel env (track, params(), model());
        SamplerButtonPanel buttons (track, params(), model());
        FilterDispPanel disp (track, model());
        env.setValueTree (root);
        EXPECT_EQ (env.knobs[0]->mainKnob.paramId, juce::String ("A_") + letter + "_k0") << track;
        // Derived from the letter: "A" means 0 and "P" means 15.
        const int expected = juce::String (letter) == "A" ? 0 : 15;
        EXPECT_EQ (buttons.trackIndex, expected);
        EXPECT_EQ (disp.trackIndex, expected);
        // The lane switch of the clamped track is the one that counts.
        setLane (model(), 0, 0, expected, gridlanes::reverse, true);
        // Pages reread lane switches only when told; without this call visibility would not
        // change.
        buttons.stepPrmStateChanged();
        EXPECT_FALSE (buttons.buttons[SamplerButtonPanel::rev].isVisible()) << track;
        // Switches the lane off again on the shared model so the next pair starts with a clear
        // lane.
        setLane (model(), 0, 0, expected, gridlanes::reverse, false);
    }
}

// ---------------------------------------------------------------------------------------------
// Step-lane locks: a value with per-step values in the current pattern is not editable here.

TEST_F (SamplerPages, LanesOfTheCurrentPatternLockTheirControlsOnly)
{
    constexpr int track = 4;
    SamplerPitchPanel pitch (track, params(), processor->thumbnails, model());
    SamplerEnvPanel env (track, params(), model());
    SamplerFilterPanel filter (track, params(), model());
    SamplerButtonPanel buttons (track, params(), model());
    // Every page must be told to reread the lane switches before state() is read.
    auto refresh = [&]
    {
        pitch.stepPrmStateChanged();
        env.stepPrmStateChanged();
        filter.stepPrmStateChanged();
        buttons.stepPrmStateChanged();
    };
    // Indexes used by Case::locked: 0–1 are the first pitch knob and its caption; 2, 3 and 4 are
    // pitch knobs 1, 2 and 4; 5–6 are the envelope pan knob and caption; 7 is envelope knob 0. 8–9
    // are the filter cutoff knob and caption, 10 is filter knob 1, and 11–12 are the visibility of
    // the rev and phi buttons.
    auto state = [&]
    {
        return std::vector<bool> { pitch.knobs[0]->isEnabled(), pitch.captions[0].isEnabled(), pitch.knobs[1]->isEnabled(),
                                   pitch.knobs[2]->isEnabled(), pitch.knobs[4]->isEnabled(), env.knobs[SamplerEnvPanel::panKnob]->isEnabled(),
                                   env.captions[SamplerEnvPanel::panKnob].isEnabled(), env.knobs[0]->isEnabled(),
                                   filter.knobs[0]->isEnabled(), filter.captions[0].isEnabled(), filter.knobs[1]->isEnabled(),
                                   buttons.buttons[0].isVisible(), buttons.buttons[1].isVisible() };
    };
    refresh();
    const std::vector<bool> allOn (13, true);
    ASSERT_EQ (state(), allOn);

    struct Case
    {
        int lane;
        std::vector<int> locked; // indexes into state()
    };
    // For example, trigDelay locks only index 3 (pitch knob 2), and reverse only hides rev.
    // velocity and sendReverb lock nothing on these pages.
    const Case cases[] = {
        { gridlanes::tune, { 0, 1 } },      { gridlanes::trigDelay, { 3 } }, { gridlanes::startPos, { 4 } },
        { gridlanes::pan, { 5, 6 } },        { gridlanes::cutoff, { 8, 9 } }, { gridlanes::reverse, { 11 } },
        { gridlanes::velocity, {} },         { gridlanes::sendReverb, {} },
    };
    // Bank 1, pattern 2 of that bank: grid pattern 10.
    for (const auto& c : cases)
    {
        setLane (model(), 1, 2, track, c.lane, true);
        refresh();
        auto expected = allOn;
        for (int i : c.locked)
            expected[(size_t) i] = false;
        EXPECT_EQ (state(), expected) << "lane " << c.lane;
        // The switch lands in the model's grid pattern 10 for this track and lane.
        EXPECT_TRUE (model().gridSeqData.patterns[10].stepLaneOn[track][(size_t) c.lane]);

        // Turning the lane off must restore every control, so each case starts again from allOn.
        setLane (model(), 1, 2, track, c.lane, false);
        refresh();
        EXPECT_EQ (state(), allOn) << "lane " << c.lane << " off again";
    }

    // Another track's lane, and the same lane in a pattern not current, change nothing.
    setLane (model(), 1, 2, track + 1, gridlanes::tune, true);
    // Written straight into the model rather than through setLane, so pattern 21 is not made
    // current and its lane must not lock anything.
    model().gridSeqData.patterns[21].stepLaneOn[track][gridlanes::tune] = true;
    refresh();
    EXPECT_EQ (state(), allOn);
    // Bank 2 with pattern 5 selected: grid pattern 21.
    setLane (model(), 2, 5, track, gridlanes::tune, true);
    refresh();
    // Once pattern 21 is current, its tune lane locks the first pitch knob.
    EXPECT_FALSE (pitch.knobs[0]->isEnabled());
}

TEST_F (SamplerPages, ALaneSwitchStoredInTheStateTreeLocksThroughTheDataModel)
{
    // The pages read the switches as the data model holds them; a stored 1 switches a lane on.
    constexpr int track = 4;
    SamplerFilterPanel filter (track, params(), model());
    auto node = gridkit::patternTree (root(), track, 0);
    // The property that holds this track's cutoff lane switch in the pattern tree; its name is
    // built from the cutoff lane index.
    const auto key = "Y_Z_E_" + juce::String (10 + gridlanes::cutoff);
    for (const auto& [stored, locked] : { std::pair { 1, true }, std::pair { 0, false } })
    {
        node.setProperty (key, stored, nullptr);
        // The model takes up the tree change through the message queue, so the test waits until
        // pattern 0's switch matches before asking the page to reread.
        ASSERT_TRUE (waitFor ([&] { return model().gridSeqData.patterns[0].stepLaneOn[track][gridlanes::cutoff] == locked; }))
            << stored;
        // The page reads the model, not the tree; this call is what turns the model's switch into
        // a locked or free cutoff column.
        filter.stepPrmStateChanged();
        EXPECT_EQ (filter.knobs[0]->isEnabled(), ! locked);
        EXPECT_EQ (filter.captions[0].isEnabled(), ! locked);
    }
}

// ---------------------------------------------------------------------------------------------
// Layouts at the design size and at twice that size.

struct Box
{
    const char* what;
    juce::Rectangle<int> bounds;
};

TEST_F (SamplerPages, ButtonEnvelopeAndFilterLayouts)
{
    SamplerButtonPanel buttons (0, params(), model());
    SamplerEnvPanel env (0, params(), model());
    SamplerFilterPanel filter (0, params(), model());
    auto at = [] (juce::Component& c) { return c.getBounds(); };

    // Sizes all three pages, then compares only the parts listed in expected. map::at throws
    // std::out_of_range for a name not in the map, which fails the test.
    auto check = [&] (int bw, int bh, int ew, int eh, int fw, int fh, const std::vector<Box>& expected)
    {
        buttons.setSize (bw, bh);
        env.setSize (ew, eh);
        filter.setSize (fw, fh);
        // getBounds is relative to each part's parent, so the LP and HP rectangles are positions
        // inside the selector, not inside the filter page.
        const std::map<juce::String, juce::Rectangle<int>> actual {
            { "rev", at (buttons.buttons[0]) },           { "phi", at (buttons.buttons[1]) },
            { "Attack caption", at (env.captions[0]) },   { "Attack knob", at (*env.knobs[0]) },
            { "Rnd Pan caption", at (env.captions[4]) },  { "Rnd Pan knob", at (*env.knobs[4]) },
            { "display", at (filter.disp) },              { "selector", at (filter.typeButton) },
            { "LP", at (filter.typeButton.buttons[0]) },  { "HP", at (filter.typeButton.buttons[2]) },
            { "Cutoff caption", at (filter.captions[0]) }, { "Cutoff knob", at (*filter.knobs[0]) },
            { "Reso caption", at (filter.captions[1]) },  { "Reso knob", at (*filter.knobs[1]) },
            { "drive switch", at (filter.driveButton) },  { "Drive caption", at (filter.captions[2]) },
            { "Drive knob", at (*filter.knobs[2]) },
        };
        for (const auto& e : expected)
            EXPECT_EQ (actual.at (e.what), e.bounds) << e.what << " at " << ew << " x " << eh;
    };

    // Design sizes: the button panel at 35 x 100 and the filter page at 356 x 100, the sizes these
    // pages get on the main page at hub size.
    check (35, 100, 400, 200, 356, 100,
           { { "rev", { 4, 11, 28, 20 } }, { "phi", { 4, 40, 28, 20 } },
             { "Attack caption", { 12, 106, 85, 25 } }, { "Attack knob", { 15, 132, 79, 63 } },
             { "Rnd Pan caption", { 109, 5, 85, 25 } }, { "Rnd Pan knob", { 112, 31, 79, 63 } },
             { "display", { 3, 0, 350, 50 } }, { "selector", { 12, 56, 70, 41 } },
             { "LP", { 1, 2, 68, 12 } }, { "HP", { 1, 26, 68, 12 } },
             { "Cutoff caption", { 96, 54, 77, 11 } }, { "Cutoff knob", { 99, 66, 71, 31 } },
             { "Reso caption", { 183, 54, 77, 11 } }, { "Reso knob", { 186, 66, 71, 31 } },
             { "drive switch", { 270, 53, 15, 13 } }, { "Drive caption", { 290, 54, 58, 11 } },
             { "Drive knob", { 274, 66, 71, 31 } } });

    // Positions are not simply doubled: rev's x goes from 4 to 7 and the Attack caption's height
    // from 25 to 53. The values pin the layout's own rounding at this size.
    check (70, 200, 800, 400, 712, 200,
           { { "rev", { 7, 22, 56, 40 } }, { "phi", { 7, 80, 56, 40 } },
             { "Attack caption", { 23, 210, 173, 53 } }, { "Attack knob", { 30, 264, 157, 128 } },
             { "Rnd Pan caption", { 217, 9, 173, 53 } }, { "Rnd Pan knob", { 224, 63, 157, 128 } },
             { "display", { 6, 0, 700, 100 } }, { "selector", { 24, 111, 140, 83 } },
             { "Cutoff caption", { 191, 106, 156, 25 } }, { "Cutoff knob", { 198, 132, 142, 63 } },
             { "drive switch", { 540, 105, 30, 27 } }, { "Drive caption", { 579, 106, 117, 25 } } });
}

TEST_F (SamplerPages, PitchLayoutKeepsTheSpareKnobOutOfSight)
{
    SamplerPitchPanel pitch (0, params(), processor->thumbnails, model());
    // The size the pitch page gets on the main page at hub size.
    pitch.setSize (348, 100);
    // Columns of 85.5 from x = 3; rows of 48 from y = 1 and 51.
    EXPECT_EQ (pitch.captions[0].getBounds(), juce::Rectangle<int> (8, 4, 75, 11));
    EXPECT_EQ (pitch.knobs[0]->getBounds(), juce::Rectangle<int> (11, 16, 69, 31));
    // Third column: 3 + 2 × 85.5 = 174, plus the same 8-pixel inset that puts knob 0 at x 11.
    EXPECT_EQ (pitch.knobs[2]->getX(), 182);
    // Lower row, second column: 3 + 85.5 + 8 = 96.5, laid out at 97.
    EXPECT_EQ (pitch.knobs[4]->getBounds(), juce::Rectangle<int> (97, 66, 69, 31));
    // The spare knob and its caption get empty bounds, so nothing of them is drawn.
    EXPECT_TRUE (pitch.knobs[3]->getBounds().isEmpty());
    EXPECT_TRUE (pitch.captions[3].getBounds().isEmpty());
    // EDIT in the lower row's third column, the choke selector beside it at the same height.
    EXPECT_EQ (pitch.editButton.getBounds(), juce::Rectangle<int> (183, 74, 67, 18));
    EXPECT_EQ (pitch.chokeMenu.getY(), pitch.editButton.getY());
    EXPECT_EQ (pitch.chokeMenu.getHeight(), pitch.editButton.getHeight());
    EXPECT_FALSE (pitch.startEndCaption.getPath().isEmpty());
    // The start-to-end caption's drawn path must end above the top of the EDIT button so the two
    // do not overlap.
    EXPECT_LT (pitch.startEndCaption.getPath().getBounds().getBottom(), (float) pitch.editButton.getY());
}

// ---------------------------------------------------------------------------------------------
// Filter page: selector, drive switch and display refresh.

TEST_F (SamplerPages, FilterTypeClickRecordsTheIndexAndRedrawsTheDisplaySoon)
{
    SamplerFilterPanel filter (0, params(), model());
    // Lets the wait predicate see whether the page has been deleted while messages run.
    juce::Component::SafePointer<SamplerFilterPanel> page (&filter);
    filter.setSize (356, 100);
    auto& sel = filter.typeButton;
    // The first position (LP) is selected at start.
    ASSERT_TRUE (sel.buttons[0].getToggleState());

    sel.buttons[1].triggerClick();
    // The click is handled through the message queue, so the index is awaited.
    ASSERT_TRUE (waitFor ([&] { return page != nullptr && sel.curIndex == 1; }));
    EXPECT_FALSE (sel.buttons[0].getToggleState());
    // The hidden slider carries the selected index as its value, which is what a parameter
    // attachment would pass on.
    EXPECT_EQ (sel.hiddenSlider.getValue(), 1.0);
    // The display takes the new type only after the page's delayed refresh runs.
    ASSERT_TRUE (waitFor ([&] { return filter.disp.filterType == 1; }));

    // The selected button again: nothing changes, no redraw is scheduled.
    filter.disp.filterType = -1;
    sel.buttonClicked (&sel.buttons[1]);
    EXPECT_EQ (sel.curIndex, 1);
    EXPECT_FALSE (filter.isRefreshPending());
}

TEST_F (SamplerPages, FilterTypeFollowsAnOutsideChangeOnceAndStaysInItsThreePositions)
{
    // Records the delay of each refresh the selector asks of its host.
    StandInFilterHost host;
    FilterTypeButton sel;
    host.addAndMakeVisible (sel);
    // The filter type identifier for track letter A, in the same pattern as A_C_j0 in the
    // identifier table.
    sel.setAttachments (params(), "A_A_j0");

    // Values outside the three positions are clamped: 7 shows position 2, and -4 shows position 0.
    for (const auto& [written, shown] : { std::pair { 2.0, 2 }, std::pair { 7.0, 2 }, std::pair { 0.0, 0 }, std::pair { -4.0, 0 } })
    {
        sel.hiddenSlider.setValue (written, juce::sendNotification);
        EXPECT_LE (sel.hiddenSlider.getValue(), 2.0);
        EXPECT_GE (sel.hiddenSlider.getValue(), 0.0);
        ASSERT_TRUE (waitFor ([&] { return sel.curIndex == shown; })) << written;
        EXPECT_TRUE (sel.buttons[(size_t) shown].getToggleState()) << written;
        // The selector follows a change through a timer. Waiting until it stops keeps each write
        // separate from the next.
        ASSERT_TRUE (waitFor ([&] { return ! sel.isFollowing(); }));
    }
    EXPECT_TRUE (host.refreshes.empty()) << "outside changes schedule no redraw";

    // A click reaches the page above through its host interface.
    sel.setValue (1.0f);
    // Exactly one refresh, asked with the selector's refreshMs delay.
    EXPECT_EQ (host.refreshes, std::vector<int> { FilterTypeButton::refreshMs });
}

TEST_F (SamplerPages, DriveSwitchEnablesTheDriveColumn)
{
    SamplerFilterPanel filter (0, params(), model());
    // The drive column starts disabled with the drive switch off.
    EXPECT_FALSE (filter.knobs[2]->isEnabled());
    EXPECT_FALSE (filter.captions[2].isEnabled());
    for (const bool on : { true, false })
    {
        // sendNotification makes the button's listeners run, and the enabling is checked right
        // after the call, without waiting.
        filter.driveButton.setToggleState (on, juce::sendNotification);
        EXPECT_EQ (filter.knobs[2]->isEnabled(), on);
        EXPECT_EQ (filter.captions[2].isEnabled(), on);
        // The drive switch changes only the drive column; cutoff stays enabled.
        EXPECT_TRUE (filter.knobs[0]->isEnabled());
    }
}

TEST_F (SamplerPages, ButtonPanelSwitchesToggleOnTheirOwn)
{
    SamplerButtonPanel buttons (2, params(), model());
    // Snapshot of every host parameter's value before the click.
    std::vector<float> hostValues;
    for (auto* p : processor->getParameters())
        hostValues.push_back (p->getValue());
    buttons.buttons[1].triggerClick();
    ASSERT_TRUE (waitFor ([&] { return buttons.buttons[1].getToggleState(); }));
    // The two switches are independent: turning phi on leaves rev off.
    EXPECT_FALSE (buttons.buttons[0].getToggleState());
    // The switches' identifiers are no host parameters here, so the click moves none of them.
    for (size_t i = 0; i < hostValues.size(); ++i)
        EXPECT_EQ (processor->getParameters()[(int) i]->getValue(), hostValues[i]) << processor->getParameters()[(int) i]->getName (20);
    EXPECT_EQ (buttons.buttons[0].getProperties()["svgname"].toString(), "rev");
}

// ---------------------------------------------------------------------------------------------
// Pitch page: the EDIT button and the editor frame.

TEST_F (SamplerPages, EditButtonGoesOffAfterTheFrameClosesAndTheFrameOutlivesNobody)
{
    // The page is on the heap so it can be destroyed while a frame it opened still exists.
    auto pitch = std::make_unique<SamplerPitchPanel> (3, params(), processor->thumbnails, model());
    juce::Component::SafePointer<SamplerPitchPanel> page (pitch.get());

    // No editor above: the button turns on, nothing opens.
    pitch->editButton.setToggleState (true, juce::sendNotification);
    EXPECT_TRUE (pitch->editButton.getToggleState());
    EXPECT_EQ (pitch->editorBox.getComponent(), nullptr);

    // Closing a frame tells the page, which puts the button off a little later.
    {
        // owner tracks the page that opened the frame. The frame is closed at the end of this
        // block, which tells the page.
        SamplerSliceFrame frame (*pitch, 3, root(), processor->thumbnails, false, 0);
        EXPECT_EQ (frame.owner.getComponent(), pitch.get());
    }
    // The page turns the button off through the message queue, so the test waits rather than
    // checking at once.
    ASSERT_TRUE (waitFor ([&] { return page != nullptr && ! page->editButton.getToggleState(); }));

    // A frame whose opener has gone closes without telling anyone.
    auto orphan = std::make_unique<SamplerSliceFrame> (*pitch, 3, root(), processor->thumbnails, false, 0);
    pitch.reset();
    // The frame's owner pointer went null when the page was destroyed.
    EXPECT_EQ (orphan->owner.getComponent(), nullptr);
    orphan.reset();
    // Runs any messages the closing frame left queued while no page exists.
    vxtest::runMessages (20);
}
