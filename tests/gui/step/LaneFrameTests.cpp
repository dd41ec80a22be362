/*
 * Checks the step lane frame, which pairs a tab set of pages (a quick panel at tab 0 and the lane
 * editors after it) with a lane list whose rows pick the shown lane. RecordingPage can take the
 * place of any page, so a test sees exactly which commands, trees, nudge codes and connect states
 * the frame hands to each tab. FrameRig puts the frame in a host that records track-edit calls, at
 * the design size of 1036 x 225. The tests cover layout, the mapping from lane to tab, how a
 * stored focused lane is shown and written back, clicks on rows and on step control, command
 * relays, and the first selection the frame defers until messages are pumped.
 */
#include "gui/step/PrmLaneUnit.h"
#include "gui/step/QuickPanel.h"
#include "gui/step/StepMode_StepPrmLane.h"
#include "gui/step/StepRig.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using Rect = juce::Rectangle<int>;

namespace
{
/** A page that records what the frame hands it. */
struct RecordingPage : juce::Component, StepLaneEditorPage, StepQuickPage
{
    // Each override only appends what it receives, so a test can compare the exact sequence a page
    // got.
    void handleCommandMessage (int id) override { commands.push_back (id); }
    void setValueTree (juce::ValueTree tree) override { trees.push_back (tree); }
    void rndRstNudge (int code) override { codes.push_back (code); }
    void setConnectState (const std::array<bool, 15>& c) override { connects.push_back (c); }
    std::vector<int> commands, codes;
    std::vector<juce::ValueTree> trees;
    std::vector<std::array<bool, 15>> connects;
};

/** Puts a recording page in place of the frame's page at a tab; the frame owns it. */
RecordingPage& replacePage (StepMode_StepPrmLane& frame, int tab)
{
    // The tab set is told to delete the page when it is no longer needed, so the frame owns it.
    // The returned reference stays valid for the frame's lifetime.
    auto* page = new RecordingPage();
    frame.pages.removeTab (tab);
    // Inserting at the same index keeps the tab numbering the frame relies on.
    frame.pages.addTab (juce::String (tab + 1), juce::Colour (0), page, true, tab);
    return *page;
}

int selectedRow (const StepPrmLane_LaneAddPanel& list)
{
    // Gives -1 when no row is selected, -2 when more than one is, and otherwise the index of the
    // one selected row.
    int found = -1;
    for (int i = 0; i < StepLaneTable::numRows; ++i)
        if (list.rows[(size_t) i]->nameButton.getToggleState())
        {
            if (found >= 0)
                return -2; // more than one
            found = i;
        }
    return found;
}

struct FrameRig : vxtest::StepRig
{
    FrameRig()
    {
        host.addAndMakeVisible (frame);
        frame.setBounds (0, 0, 1036, 225);
    }
    vxtest::TrackEditRecorder host;
    // Built after the StepRig base, so bare.model exists when the frame takes it. Declared after
    // host, so it is destroyed before host.
    StepMode_StepPrmLane frame { 0, bare.model };
};
} // namespace

TEST (LaneFrame, LayoutAtTheDesignSize)
{
    FrameRig rig;
    auto& f = rig.frame;
    // The pages keep 928 px on the right, and the list fills the 108 px left of them.
    EXPECT_EQ (f.pages.getBounds(), Rect (108, 0, 928, 225));
    EXPECT_EQ (f.pages.getTabbedButtonBar().getHeight(), 0) << "no visible tab bar";
    EXPECT_EQ (f.laneList.getBounds(), Rect (1, 2, 106, 221));
    EXPECT_EQ (f.laneListBg.getDrawableBounds(), juce::Rectangle<float> (0, 1, 104, 223));
    EXPECT_TRUE (f.centreTab.getBounds().isEmpty()) << "the tab selector is never shown";

    // Rows sit 17 px apart and are 15 px high from y 10, so row 11 spans 197 to 212.
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ (f.laneList.rows[(size_t) k]->getBounds(), Rect (3, 10 + 17 * k, 96, 15)) << "row " << k;
    EXPECT_TRUE (f.laneList.rows[12]->getBounds().isEmpty()) << "\"Track FX\" is never laid out";
    EXPECT_TRUE (f.laneList.closeButton.getBounds().isEmpty());

    const auto& level = *f.laneList.rows[1];
    EXPECT_EQ (level.stepButton.getBounds(), Rect (77, 0, 17, 15));
    EXPECT_EQ (level.nameButton.getBounds(), Rect (2, 0, 70, 15));
    EXPECT_TRUE (f.laneList.rows[0]->stepButton.getBounds().isEmpty()) << "\"Main\" has no Step Control";
    EXPECT_EQ (f.laneList.rows[0]->nameButton.getBounds(), Rect (2, 0, 70, 15));
}

TEST (LaneFrame, LayoutWhenNarrowOrLow)
{
    FrameRig rig;
    auto& f = rig.frame;
    // The pages stay 928 wide, so the list grows to 1200 - 928 = 272. Row 3 sits at 10 + 17 * 3 =
    // 61.
    f.setBounds (0, 0, 1200, 300); // wider and taller: the list takes the extra width
    EXPECT_EQ (f.pages.getBounds(), Rect (272, 0, 928, 300));
    EXPECT_EQ (f.laneList.getBounds(), Rect (1, 2, 270, 296));
    EXPECT_EQ (f.laneList.rows[3]->getBounds(), Rect (3, 61, 260, 15));

    f.setBounds (0, 0, 928, 120); // no room for the list
    EXPECT_EQ (f.pages.getBounds(), Rect (0, 0, 928, 120));
    EXPECT_EQ (f.laneList.getWidth(), 0);
    EXPECT_EQ (f.laneListBg.getDrawableBounds().getWidth(), 0.0f);

    // Shrinking the list directly shows how its rows collapse once there is no room.
    f.laneList.setBounds (0, 0, 10, 12);
    EXPECT_EQ (f.laneList.rows[1]->getWidth(), 0) << "a list at most 10 wide gives rows no width";
    EXPECT_EQ (f.laneList.rows[0]->getHeight(), 0) << "a list at most 12 high gives even the first row no height";
}

TEST (LaneFrame, EachLaneHasItsPage)
{
    const struct
    {
        int lane, tab;
    } cases[] = { { 12, 0 }, { -3, 0 }, { 0, 1 }, { 3, 4 }, { 10, 11 }, { 11, 12 }, { 40, 12 } };
    for (auto c : cases)
        EXPECT_EQ (StepMode_StepPrmLane::tabForLane (c.lane), c.tab) << "lane " << c.lane;

    FrameRig rig;
    // Twelve tabs means indexes 0 to 11, so tab 12 from tabForLane has no page.
    EXPECT_EQ (rig.frame.pages.getNumTabs(), 12) << "quick panel and eleven lane editors";
    EXPECT_NE (dynamic_cast<QuickPanel*> (rig.frame.getPage (0)), nullptr);
    for (int tab = 1; tab <= 11; ++tab)
    {
        auto* editor = dynamic_cast<PrmLaneUnit*> (rig.frame.getPage (tab));
        ASSERT_NE (editor, nullptr) << "tab " << tab;
        EXPECT_EQ (editor->lane, tab - 1);
    }
    EXPECT_EQ (dynamic_cast<PrmLaneUnit*> (rig.frame.getPage (11))->title, "Send Reverb");
    EXPECT_EQ (rig.frame.pages.getTabBackgroundColour (5), juce::Colour (0));

    // A lane without a page shows "Main" rather than nothing.
    rig.frame.tabButtonClicked (5, true);
    // The click's first argument is a lane: lane 5 shows tab 6.
    EXPECT_EQ (rig.frame.pages.getCurrentTabIndex(), 6);
    rig.frame.tabButtonClicked (11, true);
    EXPECT_EQ (rig.frame.pages.getCurrentTabIndex(), 0);
    ASSERT_NE (rig.frame.pages.getCurrentContentComponent(), nullptr);
    rig.frame.tabButtonClicked (25, true);
    EXPECT_EQ (rig.frame.pages.getCurrentTabIndex(), 0);
}

TEST (LaneList, StoredFocusedLaneIsShownAndWrittenBackForEveryUnit)
{
    const struct
    {
        juce::var stored;
        int row, tab, written;
    } cases[] = {
        { juce::var(), 0, 0, 12 },      // none stored: "Main"
        { 0, 1, 1, 0 },                  // "Level"
        { 5, 6, 6, 5 },                  // "Tune"
        { 10, 11, 11, 10 },              // "Send Reverb"
        { 12, 0, 0, 12 },                // "Main"
        { 11, 0, 0, 12 },                // "Track FX" has no page: "Main"
        { 13, 0, 0, 12 },                // out of range: "Main", never "Level"
        { -2, 0, 0, 12 },
        { "7", 8, 8, 7 },                // read through its text
    };
    for (const auto& c : cases)
    {
        FrameRig rig;
        // For the "none stored" case, the property is left absent so that binding has to create
        // it.
        if (! c.stored.isVoid())
            rig.steps.setProperty ("B_C_A_Z_b", c.stored, nullptr);
        rig.frame.setValueTree (rig.root);
        const auto what = "stored " + c.stored.toString();
        EXPECT_EQ (selectedRow (rig.frame.laneList), c.row) << what;
        EXPECT_EQ (rig.frame.pages.getCurrentTabIndex(), c.tab) << what;
        // All five per-unit names must get the same written value, whatever row was recalled.
        for (auto unit : { "A_", "B_", "C_", "D_", "E_" })
            EXPECT_EQ ((int) rig.steps[juce::Identifier (juce::String ("B_C_") + unit + "Z_b")], c.written) << what << " unit " << unit;
    }
}

TEST (LaneList, ClickingARowShowsItsLaneAndStoresIt)
{
    FrameRig rig;
    rig.frame.setValueTree (rig.root);
    auto& pan = rig.frame.laneList.rows[7]->nameButton;
    pan.triggerClick();
    // Row clicks are handled through posted messages, so the test pumps before checking.
    vxtest::runMessages (30);
    EXPECT_EQ (selectedRow (rig.frame.laneList), 7);
    EXPECT_EQ (rig.frame.pages.getCurrentTabIndex(), 7);
    EXPECT_EQ ((int) rig.steps["B_C_A_Z_b"], 6);
    EXPECT_EQ ((int) rig.steps["B_C_E_Z_b"], 6) << "every unit follows unit A's row";

    rig.steps.setProperty ("B_C_A_Z_b", 3, nullptr); // so a write would show
    pan.triggerClick();
    vxtest::runMessages (30);
    EXPECT_TRUE (pan.getToggleState()) << "the selected row stays selected";
    EXPECT_EQ ((int) rig.steps["B_C_A_Z_b"], 3) << "clicking the selected row writes nothing";
    EXPECT_EQ (rig.frame.pages.getCurrentTabIndex(), 7);

    rig.frame.laneList.closeButton.triggerClick();
    vxtest::runMessages (30);
    // Exactly one host call is expected; any extra call would mean the close also wrote flags or
    // reopened something.
    ASSERT_EQ (rig.host.calls.size(), 1u);
    EXPECT_EQ (rig.host.calls[0], std::make_pair (-1, false)) << "\"Close\" closes the track edit without writing flags";
}

TEST (LaneList, StepControlWritesTheLaneFlagAndShowsTheLane)
{
    FrameRig rig;
    // The quick panel is replaced so the test can count how often it is told to re-read the
    // step-control flags.
    auto& quick = replacePage (rig.frame, 0);
    rig.frame.setValueTree (rig.root);
    auto& roll = *rig.frame.laneList.rows[5];
    EXPECT_EQ ((int) rig.steps["B_C_A_E_y"], 0) << "bound with step control off";
    EXPECT_EQ (roll.nameButton.findColour (juce::TextButton::textColourOffId), juce::Colour (PrmItem::stepControlOffText));
    EXPECT_FALSE (rig.steps.hasProperty ("B_C_A_Z_y")) << "no flag for \"Main\"";

    // Turning step control on also selects the row, shows its page and stores its lane: row 5
    // gives tab 5 and stored lane 4.
    roll.stepButton.triggerClick();
    vxtest::runMessages (30);
    EXPECT_EQ ((int) rig.steps["B_C_A_E_y"], 1);
    EXPECT_EQ (selectedRow (rig.frame.laneList), 5);
    EXPECT_EQ (rig.frame.pages.getCurrentTabIndex(), 5);
    EXPECT_EQ ((int) rig.steps["B_C_A_Z_b"], 4);
    EXPECT_EQ (roll.nameButton.findColour (juce::TextButton::textColourOffId), juce::Colour (PrmItem::stepControlOnText));
    EXPECT_EQ (std::count (quick.commands.begin(), quick.commands.end(), StepMode_StepPrmLane::cmdStepControl), 1)
        << "the quick panel re-reads the flags";

    rig.frame.laneList.rows[1]->nameButton.triggerClick(); // "Level"
    vxtest::runMessages (30);
    roll.stepButton.triggerClick(); // off: refreshes the lane's page without selecting it
    vxtest::runMessages (30);
    EXPECT_EQ ((int) rig.steps["B_C_A_E_y"], 0);
    EXPECT_EQ (rig.frame.pages.getCurrentTabIndex(), 1);
    EXPECT_EQ (selectedRow (rig.frame.laneList), 1);
    EXPECT_EQ (roll.nameButton.findColour (juce::TextButton::textColourOffId), juce::Colour (PrmItem::stepControlOffText));
}

TEST (LaneFrame, RelaysCommandsAndTheTreeToItsPages)
{
    FrameRig rig;
    auto& quick = replacePage (rig.frame, 0);
    auto& level = replacePage (rig.frame, 1);
    auto& playFx = replacePage (rig.frame, 4);
    auto& roll = replacePage (rig.frame, 5);
    auto& filter = replacePage (rig.frame, 8);

    // Binding hands the root tree to every page exactly once, replaced ones included.
    rig.frame.setValueTree (rig.root);
    for (auto* p : { &quick, &level, &playFx, &roll, &filter })
        ASSERT_EQ (p->trees.size(), 1u);
    EXPECT_EQ (quick.trees[0], rig.root);
    // "Main" is refreshed twice: by the recall of the bound tree and by the frame's deferred
    // first selection, which a loaded machine may run late.
    ASSERT_TRUE (vxtest::runMessagesUntil ([&quick] { return quick.commands.size() >= 2; }, 5000));
    EXPECT_EQ (quick.commands, (std::vector<int> { 1000, 1000 }));
    quick.commands.clear();

    // 777 is a command no recorded page should hear; the checks below expect it nowhere.
    for (int id : { 1001, 1002, 4000, 777 })
        rig.frame.handleCommandMessage (id);
    vxtest::runMessages (30);
    for (auto* p : { &playFx, &roll, &filter })
        EXPECT_EQ (p->commands, (std::vector<int> { 1001, 1002 })) << "the nudge reaches Play FX, Roll and Filter";
    EXPECT_TRUE (level.commands.empty());
    EXPECT_EQ (quick.commands, (std::vector<int> { 4000 })) << "4000 reaches only the quick panel";

    rig.frame.tabButtonClicked (4, true); // Roll
    vxtest::runMessages (30);
    roll.commands.clear();
    rig.frame.handleCommandMessage (1000);
    vxtest::runMessages (30);
    EXPECT_EQ (roll.commands, (std::vector<int> { 1000 })) << "a pattern change refreshes the shown page";
    EXPECT_TRUE (level.commands.empty());

    // The first argument picks the tab: 1 reaches the Level page with code 0.
    rig.frame.rndRstNudge (1, 0);
    rig.frame.laneMenuAction (3, 1); // the row of lane 3 addresses page 4
    rig.frame.rndRstNudge (9, 1);    // tab 9 keeps its own editor: no recording page hears it
    EXPECT_EQ (level.codes, (std::vector<int> { 0 }));
    EXPECT_EQ (playFx.codes, (std::vector<int> { 1 }));

    // Only lane 3 is marked connected, so the test can see the array reach the Roll page
    // unchanged.
    std::array<bool, 15> connected {};
    connected[3] = true;
    rig.frame.setConnectState (connected);
    ASSERT_EQ (roll.connects.size(), 1u);
    EXPECT_TRUE (roll.connects[0][3]);
}

TEST (LaneFrame, TrackEditCommandsMoveTheStoredTab)
{
    FrameRig rig;
    rig.frame.setValueTree (rig.root);
    // The stored tab is written as 0 by the first binding, before any command arrives.
    EXPECT_EQ ((int) rig.steps["Z_f"], 0) << "created by the first binding";

    rig.frame.handleCommandMessage (StepMode_StepPrmLane::cmdShowUnitTab);
    EXPECT_EQ ((int) rig.steps["Z_f"], 1) << "3001 shows the frame's unit + 1";
    // The host learns of the change through the tree, asynchronously, so the test pumps before
    // checking its calls.
    vxtest::runMessages (60);
    ASSERT_FALSE (rig.host.calls.empty());
    EXPECT_EQ (rig.host.calls.back(), std::make_pair (0, true)) << "the other selector hears the tree and opens track 0";

    rig.host.calls.clear();
    rig.frame.handleCommandMessage (StepMode_StepPrmLane::cmdCloseTrackEdit);
    EXPECT_EQ ((int) rig.steps["Z_f"], 0);
    vxtest::runMessages (60);
    ASSERT_FALSE (rig.host.calls.empty());
    EXPECT_EQ (rig.host.calls.back(), std::make_pair (-1, true));

    // A stored lane of 9 should be recalled as tab 10, which is the lane plus 1.
    rig.steps.setProperty ("B_C_A_Z_b", 9, nullptr);
    rig.frame.handleCommandMessage (StepMode_StepPrmLane::cmdRecallLane);
    EXPECT_EQ (rig.frame.pages.getCurrentTabIndex(), 10) << "3000 recalls the focused lane";
}

TEST (LaneFrame, DeferredFirstSelection)
{
    {
        // Each block builds its own rig and frame, so every deferred first selection starts fresh.
        vxtest::StepRig rig;
        StepMode_StepPrmLane frame (0, rig.bare.model);
        vxtest::runMessages (400);
        EXPECT_EQ (frame.pages.getCurrentTabIndex(), 1) << "unbound: lane 0 after 300 ms";
        EXPECT_EQ (selectedRow (frame.laneList), -1);
    }
    {
        vxtest::StepRig rig;
        rig.steps.setProperty ("B_C_A_Z_b", 6, nullptr);
        StepMode_StepPrmLane frame (0, rig.bare.model);
        frame.setValueTree (rig.root);
        // The click comes before the deferred selection runs, and the deferred selection then
        // overrides it with the recalled lane 6, which is tab 7.
        frame.tabButtonClicked (12, true);
        vxtest::runMessages (400);
        EXPECT_EQ (frame.pages.getCurrentTabIndex(), 7) << "bound first: the recalled row's page";
    }
    {
        vxtest::StepRig rig;
        auto frame = std::make_unique<StepMode_StepPrmLane> (0, rig.bare.model);
        // This block passes if pumping after the frame's destruction runs without touching freed
        // memory.
        frame.reset(); // gone before the 300 ms: the deferred call must not touch it
        vxtest::runMessages (400);
    }
}
