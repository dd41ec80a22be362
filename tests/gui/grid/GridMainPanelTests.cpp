/*
 * Tests GridMainPanel, the hub that lays out the pattern bar, track column, grid layers, sampler
 * tabs and the bottom band of master and modulation pages, and routes focus, names, page switches
 * and pattern changes between them. RecordingHub overrides the routing methods to log each command
 * posted to a sampler page and each report that reaches the hub, then forwards to the base so
 * behaviour is unchanged. The GridHub fixture builds a hub on a tree and waits out every sampler
 * page's start-up calls before clearing the log, so each test sees only its own traffic. A second
 * fixture renders a filled hub inside the editor and checks its picture for lit pixels.
 */
#include "GridPanelKit.h"
#include "GridTestKit.h"
#include "gui/grid/GridMainPanel.h"
#include "gui/grid/SamplerPanel.h"
#include "support/Artefacts.h"
#include "support/EditorFixture.h"

#include <gtest/gtest.h>

namespace
{
namespace st = vx::stateTree;

/** The hub, recording the commands it posts to the sampler pages and the reports that reach it. */
struct RecordingHub : GridMainPanel
{
    using GridMainPanel::GridMainPanel;

    void postToTab (int track, int command) const override
    {
        // Only posts to a track that has a page are logged, so out-of-range tracks leave the log
        // empty while the base call still runs.
        if (samplerPage (track) != nullptr)
            posts.push_back ({ track, command });
        GridMainPanel::postToTab (track, command);
    }
    void trkPanelChanged (int track, int page) override
    {
        pageReports.push_back ({ track, page });
        GridMainPanel::trkPanelChanged (track, page);
    }
    void modPanelButtonClicked (bool show, int track, int modIndex) override
    {
        ++modReports;
        GridMainPanel::modPanelButtonClicked (show, track, modIndex);
    }
    void gridPatternChanged() override
    {
        ++patternReports;
        GridMainPanel::gridPatternChanged();
    }

    int postsOf (int command) const
    {
        // Counts posts of one command across all tracks.
        return (int) std::count_if (posts.begin(), posts.end(), [command] (auto p) { return p.second == command; });
    }
    void forget()
    {
        posts.clear();
        pageReports.clear();
        modReports = patternReports = 0;
    }

    // Mutable because postToTab is const.
    mutable std::vector<std::pair<int, int>> posts;
    std::vector<std::pair<int, int>> pageReports;
    int modReports = 0, patternReports = 0;
};

juce::ValueTree settingsOf (juce::ValueTree root)
{
    return root.getChildWithName (st::gridTreeType).getChildWithName (st::gridTrackSettingTreeType);
}

juce::ValueTree trackSettings (juce::ValueTree root, int track)
{
    // track is 0-based; the child type takes track + 1.
    return settingsOf (root).getChildWithName (st::trackTreeType (track + 1));
}

class GridHub : public vxtest::GridPanelFixture
{
protected:
    /** A hub at w x h on `tree`, after the start-up report of the sampler page shown (the
        others are off the hub's tree until shown, so they find no hub). */
    void build (juce::ValueTree tree, int w = 1000, int h = 700)
    {
        hub = std::make_unique<RecordingHub> (params(), processor->thumbnails, model());
        hub->setSize (w, h);
        hub->setValueTree (tree);
        // Waits up to 10 s until both the modulation report and a page report have arrived.
        ASSERT_TRUE (vxtest::runMessagesUntil ([&] { return hub->modReports >= 1 && ! hub->pageReports.empty(); }, 10000));
        // Every track tab's start-up call, not only the shown one's: a late one reports its
        // page again in the middle of a test.
        ASSERT_TRUE (vxtest::waitForStartUpCalls (SamplerPanel::startUpMs));
        vxtest::runMessages (30);
        // The log is cleared last, so no start-up traffic is counted by the tests.
        hub->forget();
    }

    std::vector<int> shownPages() const
    {
        std::vector<int> pages;
        for (int t = 0; t < 16; ++t)
            pages.push_back (hub->samplerPage (t)->shownPage());
        return pages;
    }

    std::vector<bool> mixerButtons() const
    {
        std::vector<bool> on;
        for (auto* strip : hub->masterPanel.mixer.strips)
            on.push_back (strip->focusButton.getToggleState());
        return on;
    }

    static std::vector<bool> onlyOn (int track)
    {
        std::vector<bool> on (16, false);
        // Out-of-range tracks such as -1 give all false, matching a press outside every row.
        if (track >= 0 && track < 16)
            on[(size_t) track] = true;
        return on;
    }

    // The modulation page keeps one tab per track, so its current tab index is the track it shows.
    int modPageTrack() const { return hub->modPanel.tabs.getCurrentTabIndex(); }

    std::unique_ptr<RecordingHub> hub;
};
} // namespace

TEST_F (GridHub, LaysOutEveryPartAt1000x700)
{
    build (root());
    EXPECT_EQ (hub->samplerTabs.getBounds(), juce::Rectangle<int> (12, 438, 975, 103));
    EXPECT_EQ (hub->patternPanel.getBounds(), juce::Rectangle<int> (5, 5, 989, 18));
    // Grid, background and lights share one area so the three layers line up.
    const juce::Rectangle<int> gridArea (224, 28, 769, 399);
    EXPECT_EQ (hub->grid.getBounds(), gridArea);
    EXPECT_EQ (hub->gridBg.getBounds(), gridArea);
    EXPECT_EQ (hub->gridLeds.getBounds(), gridArea);
    EXPECT_EQ (hub->trkPanel.getBounds(), juce::Rectangle<int> (5, 28, 215, 399));
    EXPECT_EQ (hub->masterPanel.getBounds(), juce::Rectangle<int> (1, 553, 998, 145));
    EXPECT_EQ (hub->modPanel.getBounds(), juce::Rectangle<int> (3, 553, 996, 145));

    // Sixteen rows of 32 cells over the grid area, each row the first one moved down.
    const auto& rows = hub->getGridRects();
    const auto area = hub->getGridArea();
    for (int r : { 0, 7, 15 })
    {
        ASSERT_EQ (rows[(size_t) r].getNumRectangles(), 32);
        const auto first = rows[(size_t) r].getRectangle (0), last = rows[(size_t) r].getRectangle (31);
        EXPECT_NEAR (first.getWidth(), 24.045f, 0.001f);
        EXPECT_NEAR (first.getHeight(), 24.935f, 0.001f);
        EXPECT_NEAR (first.getX(), area.getX(), 0.001f);
        // Row r starts r sixteenths of the area's height below its top.
        EXPECT_NEAR (first.getY(), area.getY() + (float) r * area.getHeight() / 16.0f, 0.01f);
        EXPECT_NEAR (last.getRight(), area.getRight(), 0.01f) << "the row ends at the grid's right edge";
    }

    // The bottom band: the master section shows, the modulation page waits hidden.
    EXPECT_TRUE (hub->masterPanel.isVisible());
    EXPECT_FALSE (hub->modPanel.isVisible());
    EXPECT_EQ (hub->masterPanel.selector.getBounds(), juce::Rectangle<int> (7, 22, 45, 100));
    EXPECT_EQ (hub->masterPanel.tabs.getBounds(), juce::Rectangle<int> (60, 1, 937, 143));
    const int buttonTops[] = { 1, 28, 55, 82 };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (hub->masterPanel.selector.buttons[(size_t) i].getBounds(), juce::Rectangle<int> (0, buttonTops[i], 44, 17));

    // Stacking: the sampler tabs on top, then the modulation page, the background at the bottom.
    const auto n = hub->getNumChildComponents();
    // The last child is painted on top of the others.
    EXPECT_EQ (hub->getChildComponent (n - 1), &hub->samplerTabs);
    EXPECT_EQ (hub->getChildComponent (n - 2), &hub->modPanel);
    EXPECT_EQ (hub->getChildComponent (0), &hub->gridBg);
    bool selfClicks = true, childClicks = false;
    // Both flags start opposite to the expected values, so the call must set each of them.
    hub->gridLeds.getInterceptsMouseClicks (selfClicks, childClicks);
    EXPECT_FALSE (selfClicks) << "clicks between the lights reach the grid";
    EXPECT_TRUE (childClicks);
}

TEST_F (GridHub, StepEditorOpensUnderItsStripRightAligned)
{
    build (root());
    struct Case
    {
        int hubWidth, x, width;
    };
    // Below 1020 wide the editor starts at the left edge; it always ends 4 short of the right.
    for (auto c : { Case { 1000, 0, 996 }, Case { 600, 0, 596 }, Case { 1020, 0, 1016 }, Case { 1300, 280, 1016 }, Case { 3, 0, 0 } })
    {
        hub->setSize (c.hubWidth, 700);
        hub->stepEditButtonCLicked (2, { 5, 80, 215, 24 });
        ASSERT_NE (hub->stepEditPanel, nullptr);
        // y 106 is the strip's bottom 80 + 24 = 104, plus 2.
        EXPECT_EQ (hub->stepEditPanel->getBounds(), juce::Rectangle<int> (c.x, 106, c.width, 222)) << "hub width " << c.hubWidth;
    }
    EXPECT_EQ (hub->getChildComponent (hub->getNumChildComponents() - 1), hub->stepEditPanel.get()) << "above everything";
}

TEST_F (GridHub, SecondStepEditorReplacesTheFirstAndAClosedOneFollowsPatterns)
{
    build (root());
    hub->closeStepEditPanel(); // nothing open yet: nothing happens
    EXPECT_EQ (hub->stepEditPanel, nullptr);

    hub->stepEditButtonCLicked (1, { 5, 28, 215, 24 });
    juce::Component::SafePointer<GridStepEditPanel> first (hub->stepEditPanel.get());
    // The pattern is picked through the pattern bar's snap button; the hub then reports the
    // change.
    hub->patternPanel.patternSelector.snapButtons[5].triggerClick();
    ASSERT_TRUE (vxtest::runMessagesUntil ([&] { return hub->getCurActivePatternIndex() == 5 && hub->patternReports > 0; }, 5000));
    EXPECT_EQ (first->getPattern(), 5) << "an open editor follows the pattern";

    hub->stepEditButtonCLicked (9, { 5, 228, 215, 24 });
    EXPECT_EQ (first.getComponent(), nullptr) << "the first editor is destroyed";
    ASSERT_NE (hub->stepEditPanel, nullptr);
    EXPECT_EQ (hub->stepEditPanel->getTrack(), 9);
    EXPECT_EQ (hub->stepEditPanel->getPattern(), 5);
    EXPECT_NE (hub->stepEditShadow, nullptr);

    hub->stepEditPanel->closeButton.triggerClick();
    ASSERT_TRUE (vxtest::runMessagesUntil ([&] { return hub->stepEditPanel->getParentComponent() == nullptr; }, 5000));
    ASSERT_NE (hub->stepEditPanel, nullptr) << "closed but kept";
    hub->patternPanel.patternSelector.snapButtons[2].triggerClick();
    ASSERT_TRUE (vxtest::runMessagesUntil ([&] { return hub->stepEditPanel->getPattern() == 2; }, 5000)) << "a kept editor still follows";
    EXPECT_EQ (hub->stepEditPanel->getParentComponent(), nullptr);
}

TEST_F (GridHub, CommandsReachTheRightSamplerPages)
{
    build (root());

    // A page-1 report from track 6: the other 15 tracks are posted 3001, which is 3000 plus the
    // page; track 6 gets no post and, since no click reached its page, keeps page 0.
    hub->trkPanelChanged (6, 1);
    EXPECT_EQ (hub->posts.size(), 15u);
    EXPECT_EQ (hub->postsOf (3001), 15);
    EXPECT_TRUE (std::none_of (hub->posts.begin(), hub->posts.end(), [] (auto p) { return p.first == 6; }));
    auto expected = std::vector<int> (16, 1);
    expected[6] = 0;
    ASSERT_TRUE (vxtest::runMessagesUntil ([&] { return shownPages() == expected; }, 5000));
    vxtest::runMessages (20);
    // The single report is the call made above.
    EXPECT_EQ (hub->pageReports.size(), 1u) << "the pages do not report a switch they were told";

    hub->forget();
    hub->stepPrmStateChanged (11);
    // A step parameter change goes only to that track's page, as command 2000.
    EXPECT_EQ (hub->posts, (std::vector<std::pair<int, int>> { { 11, 2000 } }));

    hub->forget();
    hub->gridPatternChanged();
    // A pattern change posts 2000 to all 16 pages.
    EXPECT_EQ (hub->posts.size(), 16u);
    EXPECT_EQ (hub->postsOf (2000), 16);

    // Tracks without a tab: nothing reaches a page.
    for (int track : { -1, 16, 99 })
    {
        hub->forget();
        hub->stepPrmStateChanged (track);
        EXPECT_EQ (hub->samplerPage (track), nullptr);
        EXPECT_EQ (hub->postsOf (2000), 0) << track;
    }
}

TEST_F (GridHub, FinishedCopyOrPasteReloadsTheGrid)
{
    build (root());
    auto node = root().getChildWithName (st::gridTreeType).getChildWithName (st::gridPatternMainTreeType).getOrCreateChildWithName ("gridptrn1", nullptr);
    // Written straight into the tree, so the grid does not see it until it reloads.
    node.setProperty ("Y_G_1", "4_9_1", nullptr);
    EXPECT_TRUE (hub->grid.blocksOf (4).empty());
    hub->gridModeCopyPasteSnapDone();
    ASSERT_EQ (hub->grid.blocksOf (4).size(), 1u);
    // "4_9_1" gives one block on track 4 starting at step 9.
    EXPECT_EQ (hub->grid.blocksOf (4).front()->start, 9);
}

TEST_F (GridHub, StoredFocusIsAppliedEverywhere)
{
    struct Case
    {
        const char* stored; // nullptr: no "focustrk" at all
        int focused;
    };
    // A stored number naming no track (a damaged or foreign state) focuses the first track.
    for (auto c : { Case { "5", 5 }, Case { "15", 15 }, Case { nullptr, 0 }, Case { "16", 0 }, Case { "-3", 0 }, Case { "99", 0 } })
    {
        auto tree = gridtestkit::schemaRoot();
        // A missing property and an unusable one must end in the same focus.
        if (c.stored != nullptr)
            settingsOf (tree).setProperty (st::focusTrackProp, juce::String (c.stored), nullptr);
        else
            settingsOf (tree).removeProperty (st::focusTrackProp, nullptr);
        build (tree);
        const auto label = juce::String ("stored ") + (c.stored != nullptr ? c.stored : "nothing");
        EXPECT_EQ (hub->samplerTabs.getCurrentTabIndex(), c.focused) << label;
        EXPECT_EQ (mixerButtons(), onlyOn (c.focused)) << label;
        EXPECT_EQ (modPageTrack(), c.focused) << label;
        EXPECT_TRUE (hub->trkPanel.strip (c.focused).focusButton.button.getToggleState()) << label;
        hub.reset();
    }

    // An empty tree: the children still get it and the first track is focused.
    build (juce::ValueTree());
    EXPECT_EQ (hub->samplerTabs.getCurrentTabIndex(), 0);
    EXPECT_EQ (mixerButtons(), onlyOn (0));
}

TEST_F (GridHub, FocusFromTheGridAndFromAMixerStrip)
{
    build (root());
    hub->trkFocusChanged (7);
    EXPECT_EQ (hub->samplerTabs.getCurrentTabIndex(), 7);
    EXPECT_EQ (mixerButtons(), onlyOn (7));
    EXPECT_EQ (modPageTrack(), 7);
    // Focus from the grid is stored in the settings as a number.
    EXPECT_EQ ((int) settingsOf (root()).getProperty (st::focusTrackProp), 7);

    // A mixer strip's focus: the strips and the tabs follow, the mixer buttons and the
    // modulation page's track stay.
    hub->setTrkForus (12);
    EXPECT_EQ (hub->samplerTabs.getCurrentTabIndex(), 12);
    EXPECT_TRUE (hub->trkPanel.strip (12).focusButton.button.getToggleState());
    EXPECT_EQ (mixerButtons(), onlyOn (7));
    EXPECT_EQ (modPageTrack(), 7);

    // A press outside every row: no tab, no mixer button; the strips keep their focus.
    hub->trkFocusChanged (-1);
    EXPECT_EQ (hub->samplerTabs.getCurrentTabIndex(), -1);
    EXPECT_EQ (mixerButtons(), onlyOn (-1));
    EXPECT_TRUE (hub->trkPanel.strip (12).focusButton.button.getToggleState());
}

TEST_F (GridHub, RenameReachesMixerSendsAndSamplerPage)
{
    build (root());
    trackSettings (root(), 3).setProperty (st::trackNameProp, "KICK", nullptr);
    // Only track 3's page is posted command 1000; its label changes on a later message.
    hub->trkLabelChanged ("KICK", 3);
    EXPECT_EQ (hub->masterPanel.mixer.strips[3]->focusButton.getButtonText(), "KICK");
    EXPECT_EQ (hub->masterPanel.sendDelay.column.knobs[3].getName(), "KICK");
    EXPECT_EQ (hub->masterPanel.sendReverb.column.knobs[3].getName(), "KICK");
    EXPECT_EQ (hub->posts, (std::vector<std::pair<int, int>> { { 3, 1000 } }));
    ASSERT_TRUE (vxtest::runMessagesUntil ([&] { return hub->samplerPage (3)->nameLabel.getText() == "KICK"; }, 5000));

    // A track that does not exist renames nothing and reaches past no strip.
    for (int track : { -1, 16, 40 })
    {
        hub->forget();
        hub->trkLabelChanged ("GHOST", track);
        EXPECT_TRUE (hub->posts.empty()) << track;
    }
    for (auto* strip : hub->masterPanel.mixer.strips)
        EXPECT_NE (strip->focusButton.getButtonText(), "GHOST");
}

TEST_F (GridHub, ModulationPageSwapsWithTheMasterSection)
{
    build (root());
    hub->trkFocusChanged (4);
    hub->forget();

    // Showing page 2 of track 4's modulation swaps the bottom band and posts 1001 to track 4's
    // page.
    hub->modPanelButtonClicked (true, 4, 2);
    EXPECT_TRUE (hub->modPanel.isVisible());
    EXPECT_FALSE (hub->masterPanel.isVisible());
    EXPECT_EQ (modPageTrack(), 4);
    EXPECT_EQ (hub->posts, (std::vector<std::pair<int, int>> { { 4, 1001 } }));
    ASSERT_TRUE (vxtest::runMessagesUntil ([&] { return hub->samplerPage (4)->modButton.getToggleState(); }, 5000));
    // The chosen modulation tab is stored in the track's settings.
    ASSERT_TRUE (vxtest::runMessagesUntil ([&] { return (int) trackSettings (root(), 4).getProperty (st::modTabProp) == 2; }, 5000));
    EXPECT_EQ (hub->modPanel.trackPage (4)->getCurrentPage(), 2);

    hub->forget();
    hub->modPanelButtonClicked (false, 4, 0);
    EXPECT_FALSE (hub->modPanel.isVisible());
    EXPECT_TRUE (hub->masterPanel.isVisible());
    // Hiding the modulation page posts nothing.
    EXPECT_TRUE (hub->posts.empty());
}

TEST_F (GridHub, StartUpReportsLeaveModTabAndModTrackAlone)
{
    // Each sampler page reports its MOD state 300 ms after it is built; with MOD off that
    // must not reset what the user chose on the modulation page.
    auto tree = gridtestkit::schemaRoot();
    settingsOf (tree).setProperty (st::focusTrackProp, 2, nullptr);
    for (int t : { 2, 15 })
        trackSettings (tree, t).setProperty (st::modTabProp, 3, nullptr);
    build (tree);
    vxtest::runMessages (50);
    // Track 15's page, though not focused, keeps its stored tab 3.
    EXPECT_EQ ((int) trackSettings (tree, 15).getProperty (st::modTabProp), 3);
    EXPECT_EQ ((int) trackSettings (tree, 2).getProperty (st::modTabProp), 3);
    EXPECT_EQ (modPageTrack(), 2) << "the focused track, not the last page to report";
    EXPECT_EQ (hub->modPanel.trackPage (15)->getCurrentPage(), 3);
    EXPECT_FALSE (hub->modPanel.isVisible());
    EXPECT_TRUE (hub->masterPanel.isVisible());
}

TEST_F (GridHub, MasterSectionSelectorSwitchesPages)
{
    // A section of its own, so its call 500 ms after construction cannot have run yet.
    auto section = std::make_unique<MasterPanel> (params(), processor->thumbnails, model());
    auto& master = *section;
    auto& sel = master.selector;
    master.setSize (998, 145);
    EXPECT_EQ (master.tabs.getCurrentTabIndex(), 0);
    EXPECT_TRUE (sel.buttons[0].getToggleState());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (master.tabs.getTabNames()[i], juce::String (MasterPanelSelButton::pageSpecs[i].text));
    // The call shows the selector's page, whatever it is by then.
    sel.currentPage = 3;
    sel.buttons[3].setToggleState (true, juce::dontSendNotification);
    ASSERT_TRUE (vxtest::runMessagesUntil ([&] { return master.tabs.getCurrentTabIndex() == 3; }, 5000));
    // setValue switches the tab at once, without waiting for a message.
    sel.setValue (0.0f);
    EXPECT_EQ (master.tabs.getCurrentTabIndex(), 0);

    sel.buttons[2].triggerClick();
    ASSERT_TRUE (vxtest::runMessagesUntil ([&] { return master.tabs.getCurrentTabIndex() == 2; }, 5000));
    EXPECT_EQ (master.tabs.getCurrentContentComponent(), &master.sendDelay);
    // A click writes its page into the value slider.
    EXPECT_EQ (sel.valueSlider.getValue(), 2.0);
    EXPECT_FALSE (sel.buttons[0].getToggleState());
    sel.buttonClicked (&sel.buttons[2]); // the button already on: nothing changes
    EXPECT_EQ (sel.getCurrentPage(), 2);

    struct Case
    {
        float value;
        int page;
    };
    // 7 clamps to the last page 3 and -1 to page 0.
    for (auto c : { Case { 7.0f, 3 }, Case { -1.0f, 0 }, Case { 1.0f, 1 } })
    {
        sel.setValue (c.value);
        EXPECT_EQ (master.tabs.getCurrentTabIndex(), c.page) << c.value;
        EXPECT_TRUE (sel.buttons[(size_t) c.page].getToggleState()) << c.value;
    }

    // From outside: the buttons follow 100 ms later, the pages keep theirs. A value past the
    // last page shows the last page.
    for (auto c : { Case { 2.0f, 2 }, Case { 9.0f, 3 } })
    {
        // The tabs stay on page 1, left there by the last setValue case above.
        sel.valueSlider.setValue (c.value, juce::sendNotificationSync);
        ASSERT_TRUE (vxtest::runMessagesUntil ([&] { return sel.buttons[(size_t) c.page].getToggleState(); }, 5000)) << c.value;
        EXPECT_EQ (sel.getCurrentPage(), c.page);
        EXPECT_EQ (master.tabs.getCurrentTabIndex(), 1) << "only a click switches pages";
    }
}

TEST_F (GridHub, MasterSectionKnobsTakeTheUnitRange)
{
    // Grid-mode identifiers bind no parameter: no value box of the band may keep the bare 0..10.
    build (root());
    int sliders = 0;
    // std::function lets the lambda call itself to walk every descendant.
    std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
    {
        for (auto* child : c.getChildren())
        {
            if (auto* s = dynamic_cast<juce::Slider*> (child))
            {
                ++sliders;
                // Any maximum up to 3 passes, so the check catches only the bare 0..10 range.
                EXPECT_LE (s->getMaximum(), 3.0) << s->getName() << " in " << c.getName();
            }
            visit (*child);
        }
    };
    for (auto* page : std::initializer_list<juce::Component*> { &hub->masterPanel.mixer, &hub->masterPanel.masterFx,
                                                                 &hub->masterPanel.sendDelay, &hub->masterPanel.sendReverb })
        visit (*page);
    EXPECT_GT (sliders, 60) << "faders, pans and the effect knobs were all visited";
    EXPECT_EQ (hub->masterPanel.mixer.strips[0]->volumeFader.getMaximum(), 1.0);
}

TEST_F (GridHub, UserWalkThroughTheHub)
{
    build (root());

    // Focus track 3 from its strip.
    hub->trkPanel.strip (3).focusButton.button.triggerClick();
    ASSERT_TRUE (vxtest::runMessagesUntil ([&] { return hub->samplerTabs.getCurrentTabIndex() == 3; }, 5000));
    EXPECT_EQ (mixerButtons(), onlyOn (3));
    EXPECT_EQ (modPageTrack(), 3);
    EXPECT_EQ ((int) settingsOf (root()).getProperty (st::focusTrackProp), 3);

    // Open its step editor: under the strip, for the current pattern.
    hub->trkPanel.strip (3).stepEditButton.triggerClick();
    ASSERT_TRUE (vxtest::runMessagesUntil ([&] { return hub->stepEditPanel != nullptr; }, 5000));
    const auto stripArea = hub->getLocalArea (&hub->trkPanel.strip (3), hub->trkPanel.strip (3).getLocalBounds());
    EXPECT_EQ (hub->stepEditPanel->getTrack(), 3);
    EXPECT_EQ (hub->stepEditPanel->getPattern(), 0);
    // The editor opens 2 below the strip's bottom, in hub coordinates.
    EXPECT_EQ (hub->stepEditPanel->getY(), stripArea.getBottom() + 2);
    EXPECT_EQ (hub->stepEditPanel->getParentComponent(), hub.get());

    // Draw a block on track 3 of the grid: it is saved to the shown pattern.
    auto& grid = hub->grid;
    // Centre of track 3, step 6 in hub coordinates, moved into the grid's own coordinates.
    const auto cell = hub->getGridRects()[3].getRectangle (6).getCentre() - grid.getPosition().toFloat();
    grid.mouseDown (vxtest::mouseEventAt (grid, cell, vxtest::leftButton));
    grid.mouseUp (vxtest::mouseEventAt (grid, cell, vxtest::leftButton));
    auto patternNode = [&] { return root().getChildWithName (st::gridTreeType).getChildWithName (st::gridPatternMainTreeType).getChildWithName ("gridptrn1"); };
    // The drawn block is stored as "3_6_1": track 3, step 6, the cell that was clicked.
    ASSERT_TRUE (vxtest::runMessagesUntil ([&] { return patternNode().getProperty ("Y_G_1").toString() == "3_6_1"; }, 5000));
    EXPECT_EQ (hub->samplerTabs.getCurrentTabIndex(), 3) << "the edited track keeps the focus";

    // Close the editor: off the hub, still owned.
    hub->stepEditPanel->closeButton.triggerClick();
    ASSERT_TRUE (vxtest::runMessagesUntil ([&] { return hub->stepEditPanel->getParentComponent() == nullptr; }, 5000));

    // Its MOD page: the modulation page takes the bottom band for track 3.
    hub->forget();
    // The sampler page's own MOD button reaches the hub, which shows the modulation page.
    hub->samplerPage (3)->modButton.triggerClick();
    ASSERT_TRUE (vxtest::runMessagesUntil ([&] { return hub->modPanel.isVisible(); }, 5000));
    EXPECT_FALSE (hub->masterPanel.isVisible());
    EXPECT_EQ (modPageTrack(), 3);

    // Each sampler page: a click on track 3's selector takes every track there, once.
    for (int page : { 1, 0 })
    {
        hub->forget();
        hub->samplerPage (3)->selButton.buttons[(size_t) page].triggerClick();
        ASSERT_TRUE (vxtest::runMessagesUntil ([&] { return shownPages() == std::vector<int> (16, page); }, 5000)) << page;
        vxtest::runMessages (20);
        // Only track 3, whose button was clicked, reports; the other 15 pages are posted 3000 plus
        // the page.
        EXPECT_EQ (hub->pageReports, (std::vector<std::pair<int, int>> { { 3, page } }));
        EXPECT_EQ (hub->postsOf (3000 + page), 15);
    }

    // MOD off again: the master section is back.
    hub->samplerPage (3)->modButton.triggerClick();
    ASSERT_TRUE (vxtest::runMessagesUntil ([&] { return hub->masterPanel.isVisible(); }, 5000));
    EXPECT_FALSE (hub->modPanel.isVisible());
}

namespace
{
class GridHubPicture : public vxtest::EditorFixture
{
};

// Counts pixels brighter than 0.35 inside the area as a rough measure of drawn content.
int litPixels (const juce::Image& img, juce::Rectangle<int> area)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (img.getPixelAt (x, y).getBrightness() > 0.35f)
                ++n;
    return n;
}
} // namespace

TEST_F (GridHubPicture, FilledHubAt1000x700)
{
    auto& proc = *processor;
    auto root = proc.masterTree;
    auto settings = settingsOf (root);
    settings.setProperty (st::focusTrackProp, 2, nullptr);
    const char* names[] = { "KICK", "SNARE", "HATS", "CLAP" };
    for (int t = 0; t < 4; ++t)
        trackSettings (root, t).setProperty (st::trackNameProp, names[t], nullptr);
    auto pattern = root.getChildWithName (st::gridTreeType).getChildWithName (st::gridPatternMainTreeType).getOrCreateChildWithName ("gridptrn1", nullptr);
    int k = 1;
    for (int t = 0; t < 16; ++t)
        for (int s = t % 4; s < 32; s += 4 + t % 3)
            pattern.setProperty ("Y_G_" + juce::String (k++), juce::String (t) + "_" + juce::String (s) + "_1", nullptr);

    // Built on the processor's own state and added to the editor so it renders as it would in use.
    auto hub = std::make_unique<RecordingHub> (proc.paramState, proc.thumbnails, proc.masterData);
    editor->addAndMakeVisible (*hub);
    hub->setBounds (0, 0, 1000, 700);
    hub->setValueTree (root);
    juce::Component::SafePointer<RecordingHub> safe (hub.get());
    // The pages' start-up calls have run and the focused page shows its name.
    ASSERT_TRUE (vxtest::runMessagesUntil ([&] { return safe != nullptr && safe->modReports >= 1
                                                        && safe->samplerPage (2)->nameLabel.getText() == "HATS"; }, 10000));

    const auto img = hub->createComponentSnapshot (hub->getLocalBounds(), true, 1.0f);
    ASSERT_TRUE (vxtest::savePng (img, "grid-hub-1000x700.png"));
    EXPECT_EQ (img.getWidth(), 1000);
    EXPECT_GT (litPixels (img, hub->grid.getBounds()), 2000) << "the note blocks";
    EXPECT_GT (litPixels (img, hub->masterPanel.getBounds()), 500) << "the mixer";
    EXPECT_GT (litPixels (img, hub->samplerTabs.getBounds()), 300) << "the focused track's sampler page";
    hub.reset();
}
