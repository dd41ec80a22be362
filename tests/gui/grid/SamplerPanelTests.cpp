#include "SamplerTestKit.h"
#include "gui/grid/SamplerPanel.h"

#include <gtest/gtest.h>

using namespace samplertestkit;

namespace
{
/** The grid-mode hub as the sampler hubs see it: holds a few track tabs, passes a page change
    to the other tabs as the hub does, and records what reaches it. */
struct StandInGrid : juce::Component, SamplerGridHost
{
    // The reporting tab itself gets no command, so each page change posts to all tabs but one:
    // with 16 tabs, 15 posts.
    void trkPanelChanged (int track, int page) override
    {
        pageReports.push_back ({ track, page });
        for (auto* tab : tabs)
            if (tab->trackIndex != track)
            {
                // Posted, not called, so other tabs change page later, when the message queue
                // runs.
                tab->postCommandMessage (SamplerPanel::cmdShowPage + page);
                ++commandsPosted;
            }
    }
    void modPanelButtonClicked (bool show, int track, int index) override { modCalls.push_back ({ show, track, index }); }

    // Owns the tabs; they are deleted with the grid.
    juce::OwnedArray<SamplerPanel> tabs;
    std::vector<std::pair<int, int>> pageReports;
    std::vector<std::tuple<bool, int, int>> modCalls;
    int commandsPosted = 0;
};

class SamplerHub : public vxtest::GridPanelFixture
{
protected:
    /** `count` tabs under the stand-in grid, after their start-up calls have run. */
    void buildTabs (int count)
    {
        for (int t = 0; t < count; ++t)
        {
            auto* tab = grid.tabs.add (new SamplerPanel (t, params(), processor->thumbnails, model()));
            grid.addAndMakeVisible (tab);
            tab->setBounds (0, 0, 1251, 103);
            tab->setValueTree (root());
        }
        ASSERT_TRUE (waitFor ([&] { return (int) grid.modCalls.size() == count; }));
        // Lets any late start-up messages run before the records are cleared.
        vxtest::runMessages (20);
        grid.pageReports.clear();
        grid.modCalls.clear();
        grid.commandsPosted = 0;
    }

    StandInGrid grid;
};

std::vector<int> shownPages (const StandInGrid& g)
{
    std::vector<int> pages;
    for (auto* tab : g.tabs)
        pages.push_back (tab->shownPage());
    return pages;
}
} // namespace

TEST_F (SamplerHub, StartUpReportsThePageAndModStateAndEveryTabShowsMainWithItsName)
{
    for (int t = 0; t < 3; ++t)
    {
        auto* tab = grid.tabs.add (new SamplerPanel (t, params(), processor->thumbnails, model()));
        grid.addAndMakeVisible (tab);
        tab->setValueTree (root());
    }
    ASSERT_TRUE (waitFor ([&] { return grid.modCalls.size() == 3; }));
    // The first start-up report: MOD off, track 0, index 0.
    EXPECT_EQ (grid.modCalls[0], std::make_tuple (false, 0, 0));
    EXPECT_EQ (grid.pageReports.size(), 3u);
    EXPECT_EQ (shownPages (grid), std::vector<int> (3, 0));
    // Default names are one-based: tab index 1 is "TRK 2".
    EXPECT_EQ (grid.tabs[1]->nameLabel.getText(), "TRK 2");
    EXPECT_TRUE (grid.tabs[1]->selButton.buttons[0].getToggleState());
}

TEST_F (SamplerHub, APageClickInOneTrackReachesAllTracksOnce)
{
    buildTabs (16);
    auto& fxButton = grid.tabs[3]->selButton.buttons[1];
    // A page click in tab 3 must give one report and reach the other 15 tabs only through posted
    // commands.
    fxButton.triggerClick();
    ASSERT_TRUE (waitFor ([&] { return shownPages (grid) == std::vector<int> (16, 1); }));
    // Extra time for any second report or post to show up before they are counted.
    vxtest::runMessages (20);
    EXPECT_EQ (grid.pageReports, (std::vector<std::pair<int, int>> { { 3, 1 } }));
    EXPECT_EQ (grid.commandsPosted, 15);
    for (auto* tab : grid.tabs)
    {
        EXPECT_EQ (tab->selButton.curPage, 1);
        EXPECT_TRUE (tab->selButton.buttons[1].getToggleState());
        EXPECT_FALSE (tab->selButton.buttons[0].getToggleState());
    }

    // The page already shown: a click or a page command changes nothing and sends nothing.
    grid.tabs[3]->selButton.buttonClicked (&fxButton);
    grid.tabs[5]->handleCommandMessage (SamplerPanel::cmdShowPage + 1);
    EXPECT_EQ (grid.pageReports.size(), 1u);
    EXPECT_EQ (grid.commandsPosted, 15);
    EXPECT_EQ (grid.tabs[5]->shownPage(), 1);
}

TEST_F (SamplerHub, CommandsFromTheGridHub)
{
    buildTabs (6);
    auto& tab = *grid.tabs[4];

    // 1000: the name stored on the tab, or the default name without one.
    tab.getProperties().set ("trkname", "SNARE");
    // Reads the "trkname" property stored on the tab component.
    tab.handleCommandMessage (SamplerPanel::cmdTrackName);
    EXPECT_EQ (tab.nameLabel.getText(), "SNARE");
    tab.getProperties().remove ("trkname");
    tab.handleCommandMessage (SamplerPanel::cmdTrackName);
    // Without the property, the default is one-based: index 4 gives "TRK 5".
    EXPECT_EQ (tab.nameLabel.getText(), "TRK 5");

    // 1001: MOD on, no report.
    tab.handleCommandMessage (SamplerPanel::cmdModOpened);
    // The command switches MOD on without reporting to the grid.
    EXPECT_TRUE (tab.modButton.getToggleState());
    EXPECT_TRUE (grid.modCalls.empty());
    // A click reports the new state.
    tab.modButton.triggerClick();
    ASSERT_TRUE (waitFor ([&] { return ! grid.modCalls.empty(); }));
    // The click turns MOD off again and reports (false, track 4, index 0).
    EXPECT_EQ (grid.modCalls.back(), std::make_tuple (false, 4, 0));

    // 2000: every page rereads the lane switches.
    ASSERT_TRUE (tab.fxPage.sendPanel.knobs[SamplerFxSendPanel::reverb]->isEnabled());
    // Switches on five lanes of track 4 in bank 0, pattern 0. The pages change only when the
    // command below arrives.
    setLane (model(), 0, 0, 4, gridlanes::reverse, true);
    setLane (model(), 0, 0, 4, gridlanes::pan, true);
    setLane (model(), 0, 0, 4, gridlanes::cutoff, true);
    setLane (model(), 0, 0, 4, gridlanes::tune, true);
    setLane (model(), 0, 0, 4, gridlanes::sendReverb, true);
    tab.handleCommandMessage (SamplerPanel::cmdStepPrmState);
    EXPECT_FALSE (tab.mainPage.buttonPanel.buttons[0].isVisible());
    EXPECT_FALSE (tab.mainPage.pitchPanel.knobs[0]->isEnabled());
    EXPECT_FALSE (tab.mainPage.envPanel.knobs[SamplerEnvPanel::panKnob]->isEnabled());
    EXPECT_FALSE (tab.mainPage.filterPanel.knobs[0]->isEnabled());
    EXPECT_FALSE (tab.fxPage.sendPanel.knobs[SamplerFxSendPanel::reverb]->isEnabled());
    EXPECT_FALSE (tab.fxPage.sendPanel.captions[SamplerFxSendPanel::reverb].isEnabled());
    EXPECT_TRUE (tab.fxPage.sendPanel.knobs[SamplerFxSendPanel::delay]->isEnabled()) << "its lane is off";
    EXPECT_TRUE (grid.tabs[3]->mainPage.buttonPanel.buttons[0].isVisible()) << "other tracks keep theirs";

    // Unknown ids are ignored.
    tab.handleCommandMessage (3002);
    tab.handleCommandMessage (42);
    EXPECT_EQ (tab.shownPage(), 0);
}

TEST_F (SamplerHub, TrackNameFromTheStateTree)
{
    auto root = gridtestkit::schemaRoot();
    auto settings = root.getChildWithName ("gridtree").getChildWithName ("gridtrksettingtree");
    // trktree5 belongs to track index 4, because tree names are one-based.
    settings.getChildWithName ("trktree5").setProperty ("trkname", "HATS", nullptr);
    // With trktree7 gone, the hub for index 6 finds no track tree.
    settings.removeChild (settings.getChildWithName ("trktree7"), nullptr);

    SamplerPanel five (4, params(), processor->thumbnails, model());
    SamplerPanel seven (6, params(), processor->thumbnails, model());
    seven.nameLabel.setText ("KEEP", juce::dontSendNotification);
    five.setValueTree (root);
    seven.setValueTree (root);
    EXPECT_EQ (five.nameLabel.getText(), "HATS");
    EXPECT_EQ (seven.nameLabel.getText(), "KEEP") << "a missing track tree leaves the label";

    settings.getChildWithName ("trktree5").removeProperty ("trkname", nullptr);
    five.setValueTree (root);
    // Removing the name and passing the tree again restores the default name.
    EXPECT_EQ (five.nameLabel.getText(), "TRK 5");
}

TEST_F (SamplerHub, PowerSwitchesEnableTheirEffectPageOnly)
{
    SamplerFxPrmPanel fx (0, params(), model());
    juce::Component::SafePointer<SamplerFxPrmPanel> safe (&fx);
    // Listed in the same order as the power switches, so switch 1 is compPanel.
    const std::array<juce::Component*, 4> effects { &fx.tiltPanel, &fx.compPanel, &fx.lofiPanel, &fx.rmPanel };
    // The effect pages are disabled by a call that runs after construction, so the first one is
    // awaited.
    ASSERT_TRUE (waitFor ([&] { return safe != nullptr && ! fx.tiltPanel.isEnabled(); }));
    for (auto* page : effects)
        EXPECT_FALSE (page->isEnabled());
    EXPECT_TRUE (fx.orderPanel.isEnabled());
    EXPECT_TRUE (fx.sendPanel.isEnabled());

    fx.bg.switches[1].triggerClick();
    ASSERT_TRUE (waitFor ([&] { return fx.compPanel.isEnabled(); }));
    EXPECT_FALSE (fx.tiltPanel.isEnabled());
    EXPECT_FALSE (fx.lofiPanel.isEnabled());
    EXPECT_FALSE (fx.rmPanel.isEnabled());

    // Indexes outside the four switches are accepted without changing the send page.
    fx.fxOnOffStateChanged (4);
    fx.fxOnOffStateChanged (-1);
    EXPECT_TRUE (fx.sendPanel.isEnabled());
}

TEST_F (SamplerHub, StartUpCallIsSkippedForAHubThatIsGone)
{
    for (int i = 0; i < 3; ++i)
    {
        // Destroyed at the end of each pass, after its start-up call has been queued.
        auto gone = std::make_unique<SamplerPanel> (i, params(), processor->thumbnails, model());
        grid.addAndMakeVisible (*gone);
    }
    // The delayed calls of destroyed hubs find nothing: nothing reaches the grid.
    SamplerPanel alive (9, params(), processor->thumbnails, model());
    grid.addAndMakeVisible (alive);
    ASSERT_TRUE (waitFor ([&] { return ! grid.modCalls.empty(); }));
    vxtest::runMessages (50);
    EXPECT_EQ (grid.modCalls.size(), 1u);
    // The one report comes from the hub still alive, index 9.
    EXPECT_EQ (std::get<1> (grid.modCalls[0]), 9);
    grid.removeChildComponent (&alive);
}

TEST_F (SamplerHub, PageSelectorFollowsAnOutsideChangeOnceWithinTwoPages)
{
    SamplerPanel hub (2, params(), processor->thumbnails, model());
    auto& sel = hub.selButton;
    // The start-up call shows the selector's page; it must not fall between the changes below.
    ASSERT_TRUE (vxtest::waitForStartUpCalls (SamplerPanel::startUpMs));
    // The selector is clamped to its two pages: 5 shows page 1 and -2 shows page 0.
    for (const auto& [written, page] : { std::pair { 1.0, 1 }, std::pair { 0.0, 0 }, std::pair { 5.0, 1 }, std::pair { -2.0, 0 } })
    {
        sel.hiddenSlider.setValue (written, juce::sendNotification);
        EXPECT_LE (sel.hiddenSlider.getValue(), 1.0);
        ASSERT_TRUE (waitFor ([&] { return sel.curPage == page && ! sel.isFollowing(); })) << written;
        EXPECT_TRUE (sel.buttons[(size_t) page].getToggleState());
    }
    // Following the parameter moves only the selector, not the tab's shown page.
    EXPECT_EQ (hub.shownPage(), 0) << "the tab keeps its page until the next selection";
    EXPECT_FALSE (sel.isFollowing()) << "no timer left running";

    // setValue is the click path: it clamps 7 to page 1 and switches the tab's page at once.
    sel.setValue (7.0f);
    EXPECT_EQ (sel.curPage, 1);
    EXPECT_EQ (hub.shownPage(), 1);
}

TEST_F (SamplerHub, LayoutAtTheHubSizeAndTwiceIt)
{
    SamplerPanel hub (0, params(), processor->thumbnails, model());
    hub.setSize (1251, 103);
    // Tabs start right of the 77-pixel side column: 1251 - 77 = 1174 wide, with one row left
    // below.
    EXPECT_EQ (hub.tabs.getBounds(), juce::Rectangle<int> (77, 0, 1174, 102));
    EXPECT_EQ (hub.nameLabel.getBounds(), juce::Rectangle<int> (6, 4, 58, 23));
    EXPECT_EQ (hub.selButton.getBounds(), juce::Rectangle<int> (9, 31, 52, 36));
    EXPECT_EQ (hub.modButton.getBounds(), juce::Rectangle<int> (7, 77, 56, 19));
    // Each page button is 0.495 of the selector's inner height.
    EXPECT_EQ (hub.selButton.buttons[0].getHeight(), 17);
    EXPECT_EQ (hub.selButton.buttons[1].getY(), hub.selButton.buttons[0].getBottom());

    // The main page is sized on its own, so its layout does not depend on the hub's tabs.
    hub.mainPage.setSize (1160, 103);
    auto& main = hub.mainPage;
    EXPECT_EQ (main.buttonPanel.getBounds(), juce::Rectangle<int> (2, 2, 35, 100));
    EXPECT_EQ (main.pitchPanel.getBounds(), juce::Rectangle<int> (63, 2, 348, 100));
    EXPECT_EQ (main.filterPanel.getBounds(), juce::Rectangle<int> (437, 2, 356, 100));
    EXPECT_EQ (main.envPanel.getBounds(), juce::Rectangle<int> (818, 2, 340, 100));
    // The first column caption sits in the gap between the button panel (x 2 to 37) and the pitch
    // panel at x 63.
    EXPECT_EQ (main.bg.captions[0]->getBounds(), juce::Rectangle<int> (48, 1, 13, 100));
    EXPECT_EQ (main.bg.captions[1]->getX(), 422);
    EXPECT_EQ (main.bg.captions[2]->getX(), 803);

    hub.fxPage.setSize (1160, 103);
    auto& fx = hub.fxPage;
    EXPECT_EQ (fx.orderPanel.getBounds(), juce::Rectangle<int> (2, 2, 68, 100));
    EXPECT_EQ (fx.tiltPanel.getBounds(), juce::Rectangle<int> (95, 2, 214, 100));
    EXPECT_EQ (fx.compPanel.getBounds(), juce::Rectangle<int> (335, 2, 225, 100));
    EXPECT_EQ (fx.lofiPanel.getBounds(), juce::Rectangle<int> (585, 2, 257, 100));
    EXPECT_EQ (fx.rmPanel.getBounds(), juce::Rectangle<int> (869, 2, 170, 100));
    EXPECT_EQ (fx.sendPanel.getBounds(), juce::Rectangle<int> (1065, 2, 94, 100));
    // The sixth caption gets empty bounds, so it is not shown.
    EXPECT_TRUE (fx.bg.captions[5]->getBounds().isEmpty()) << "ETC";

    // Twice the size: 2502 by 206.
    hub.setSize (2502, 206);
    // Twice the size doubles the side column to 153 and the tab width to 2348.
    EXPECT_EQ (hub.tabs.getBounds(), juce::Rectangle<int> (153, 0, 2348, 205));
    EXPECT_EQ (hub.nameLabel.getBounds(), juce::Rectangle<int> (12, 7, 116, 46));
}

TEST_F (SamplerHub, PowerSwitchAndCaptionSquares)
{
    SamplerBgPanel3 bg;
    // Six caption rectangles, one per effect column. The empty ones give no switch or caption.
    bg.setLabelBounds ({ juce::Rectangle<int> (80, 1, 13, 100), {}, {}, {}, { 10, 0, 40, 20 }, {} });
    // The switch is a 12-pixel square near the top of the 13-wide caption rectangle.
    EXPECT_EQ (bg.switches[0].getBounds(), juce::Rectangle<int> (80, 6, 12, 12));
    // The caption starts right below the switch, at y 18, and is 66 high.
    EXPECT_EQ (bg.captions[0]->getBounds(), juce::Rectangle<int> (80, 18, 12, 66));
    // A wide, low rectangle: the square takes the height and the caption gets nothing.
    EXPECT_EQ (bg.captions[4]->getBounds(), juce::Rectangle<int> (10, 19, 37, 0));
}
