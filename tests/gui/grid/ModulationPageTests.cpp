/*
 * Tests the grid modulation page of one track, the main panel that holds sixteen of them, and the
 * three two-unit sub-pages. Each GridTrkModPanel puts five sub-pages in a tabbed component behind
 * a header of page buttons. A page can be chosen by a button, by a press on a header cell or by a
 * command message. The choice is stored in the track tree's mod-tab property, and setValueTree
 * reads it back within range. The fixture's root() is the state tree that panels bind to, and a
 * tree missing the track's branches must stay exactly as loaded. Unit edits are checked to land in
 * the modulator tree and leave every host parameter unchanged.
 */
#include "gui/grid/EnvelopePanel.h"
#include "gui/grid/GridModeModMainPanel.h"
#include "gui/grid/LfoPanel.h"
#include "gui/grid/SahPanel.h"
#include "gui/grid/TrkModSrcPanel.h"
#include "gui/grid/TwoDLfoPanel.h"

#include "ModPanelTestKit.h"
#include "support/WidgetKit.h"

#include <gtest/gtest.h>

#include <functional>

using vxtest::runMessages;

class ModPage : public vxtest::GridPanelFixture
{
protected:
    // Reads the page index stored on a track; a missing property is a void var, which casts to 0.
    int storedTab (int track) { return (int) vxtest::trackTree (root(), track)[vx::stateTree::modTabProp]; }
};

TEST_F (ModPage, BuildsTheFiveSubPagesForItsTrack)
{
    // Track 7 is handed to every unit, as lfoPanel->unit2.track shows, and each badge id names its
    // unit within the page.
    GridTrkModPanel page (params(), model(), 7);
    ASSERT_EQ (page.tabs.getNumTabs(), 5);
    EXPECT_EQ (page.tabs.getTabContentComponent (0), page.trackSources);
    EXPECT_EQ (page.tabs.getTabContentComponent (1), page.lfoPanel);
    EXPECT_EQ (page.tabs.getTabContentComponent (2), page.twoDLfoPanel);
    EXPECT_EQ (page.tabs.getTabContentComponent (3), page.sahPanel);
    EXPECT_EQ (page.tabs.getTabContentComponent (4), page.envelopePanel);
    EXPECT_EQ (page.lfoPanel->unit2.track, 7);
    EXPECT_EQ (page.sahPanel->unit1.badge.dragId, "sah1");

    const char* texts[] = { "TRACK", "LFO", "2D LFO", "S&H", "ENVELOPE" };
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ (page.bgPanel.pageButtons[(size_t) j].getButtonText(), texts[j]);
    // The page is never sized in this test, so all 16 background badges still have empty bounds.
    ASSERT_EQ (page.bgPanel.badges.size(), 16);
    for (auto* b : page.bgPanel.badges)
        EXPECT_TRUE (b->getBounds().isEmpty()) << b->dragId;

    // The sub-pages are bound to this track's modulator tree.
    vxtest::modTree (root(), 7).setProperty ("G_H_F_a", 1, nullptr);
    // Binding reads the property set just above, so the first S&H unit's power button must come up
    // on.
    page.setValueTree (root());
    EXPECT_TRUE (page.sahPanel->unit1.powerButton.getToggleState());
}

TEST_F (ModPage, ClickingAPageButtonShowsAndStoresIt)
{
    GridTrkModPanel page (params(), model(), 2);
    page.setValueTree (root());
    page.setSize (900, 300);
    // The page is sized and put on the desktop so the button can take a real click.
    vxtest::OnDesktop shown (page);
    EXPECT_EQ (page.getCurrentPage(), 0);

    // The click only schedules the change, so runUntil pumps messages until page 3 is current.
    ASSERT_TRUE (vxtest::clickAndWait (page.bgPanel.pageButtons[3]));
    EXPECT_TRUE (vxtest::runUntil ([&] { return page.getCurrentPage() == 3; })) << "shown after the 3 ms timer";
    EXPECT_EQ (page.bgPanel.selected, 3);
    // Track 2's tree holds the choice, and only button 3 stays toggled.
    EXPECT_EQ (storedTab (2), 3);
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ (page.bgPanel.pageButtons[(size_t) j].getToggleState(), j == 3) << j;

    // The header opens the selected cell and darkens the other four.
    const auto& closed = page.bgPanel.framePaths[2].getPath();
    // Each cell centre lies inside the darkening frame except the centre of the selected cell 3.
    for (int j = 0; j < page.bgPanel.cells.size(); ++j)
        EXPECT_EQ (closed.contains (page.bgPanel.cells[j].getCentre()), j != 3) << j;

    // A press on a header cell beside its button selects that cell too.
    const auto cell = page.bgPanel.cells[4];
    // Three units in from cell 4's right edge is inside the cell but off its button, which takes
    // only part of the cell's width.
    page.bgPanel.mouseDown (vxtest::mouseEventAt (page.bgPanel, { cell.getRight() - 3.0f, cell.getCentreY() }, vxtest::leftButton));
    EXPECT_EQ (page.getCurrentPage(), 4);
    EXPECT_EQ (storedTab (2), 4);
    // At 900 x 300 this point lies outside every header cell.
    page.bgPanel.mouseDown (vxtest::mouseEventAt (page.bgPanel, { 450.0f, 200.0f }, vxtest::leftButton));
    EXPECT_EQ (page.getCurrentPage(), 4) << "a press outside every cell does nothing";
}

TEST_F (ModPage, CommandsPickAClampedPage)
{
    GridTrkModPanel page (params(), model(), 0);
    page.setValueTree (root());
    struct Case { int id, page; };
    // Each case gives a command id and the page it must pick; the expected pages equal the id less
    // 1000, held to 0..4, so 1010 gives 4 and both 999 and -5 give 0.
    const Case cases[] = { { 1002, 2 }, { 999, 0 }, { 1010, 4 }, { 1003, 3 }, { -5, 0 }, { 1001, 1 } };
    for (const auto& c : cases)
    {
        page.handleCommandMessage (c.id);
        EXPECT_EQ (page.getCurrentPage(), c.page) << c.id;
        // Every pick also moves the header selection and is written to track 0's tree.
        EXPECT_EQ (page.bgPanel.selected, c.page) << c.id;
        EXPECT_EQ (storedTab (0), c.page) << c.id;
    }
}

TEST_F (ModPage, RestoresTheStoredPageWithinRange)
{
    struct Case { juce::var stored; int page; };
    // The stored value may be a number or a string: "3" reads as 3, 9 clamps to 4, and "-2",
    // "junk" or a missing property give 0.
    const Case cases[] = { { juce::var(), 0 }, { "3", 3 }, { 2, 2 }, { 9, 4 }, { "-2", 0 }, { "junk", 0 } };
    for (const auto& c : cases)
    {
        // The property is written into the shared root before the page is built, and setValueTree
        // then reads it.
        auto trk = vxtest::trackTree (root(), 5);
        if (c.stored.isVoid())
            trk.removeProperty (vx::stateTree::modTabProp, nullptr);
        else
            trk.setProperty (vx::stateTree::modTabProp, c.stored, nullptr);
        GridTrkModPanel page (params(), model(), 5);
        page.handleCommandMessage (1001); // the page must move, not stay at its start
        page.setValueTree (root());
        EXPECT_EQ (page.getCurrentPage(), c.page) << c.stored.toString();
        EXPECT_TRUE (page.bgPanel.pageButtons[(size_t) c.page].getToggleState());
    }
}

TEST_F (ModPage, MissingTrackTreesCreateNothingAndBindNothing)
{
    // Every unit of the page and the page's own "modtab" read the same way: a tree that lacks
    // a link of root / "gridtree" / "gridtrksettingtree" / "trktree12" or "modtree12" stays as
    // it was loaded.
    struct Case
    {
        const char* name;
        // Each case builds its broken tree afresh, so no case sees another's changes.
        std::function<juce::ValueTree()> make;
    };
    const Case cases[] = {
        { "bare root", [] { return juce::ValueTree ("mastertree"); } },
        { "grid tree only", [] {
              juce::ValueTree r ("mastertree");
              r.appendChild (juce::ValueTree ("gridtree"), nullptr);
              return r;
          } },
        { "settings without the track's trees", [] {
              juce::ValueTree r ("mastertree");
              juce::ValueTree grid ("gridtree");
              grid.appendChild (juce::ValueTree ("gridtrksettingtree"), nullptr);
              r.appendChild (grid, nullptr);
              return r;
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto tree = c.make();
        // createCopy gives a deep snapshot to compare against after the edits.
        const auto before = tree.createCopy();
        GridTrkModPanel page (params(), model(), 11);
        page.setValueTree (tree);
        EXPECT_EQ (page.getCurrentPage(), 0);
        page.handleCommandMessage (1003);
        EXPECT_EQ (page.getCurrentPage(), 3) << "the page still changes";

        // Unbound controls write nowhere.
        page.lfoPanel->unit2.levelKnob.setValue (0.2);
        page.twoDLfoPanel->unit1.powerButton.setToggleState (true, juce::sendNotification);
        page.sahPanel->unit2.syncButton.setToggleState (true, juce::sendNotification);
        page.envelopePanel->unit1.power.setToggleState (true, juce::sendNotification);
        // Pumping messages lets any asynchronous write land before the trees are compared.
        runMessages (20);
        EXPECT_TRUE (tree.isEquivalentTo (before)) << tree.toXmlString();
    }

    // With no root nothing is stored anywhere, and the page still changes.
    GridTrkModPanel loose (params(), model(), 11);
    loose.handleCommandMessage (1002);
    EXPECT_EQ (loose.getCurrentPage(), 2);
}

TEST_F (ModPage, HeaderCellsOfA103UnitsWidePage)
{
    GridTrkModPanel page (params(), model(), 0);
    // At 103 x 201 the header holds five cells from x 0.5: four 20 wide and a last one 22 wide,
    // 102 in all, each 33 high.
    page.setSize (103, 201);
    const auto& cells = page.bgPanel.cells;
    ASSERT_EQ (cells.size(), 5);
    const float widths[] = { 20.0f, 20.0f, 20.0f, 20.0f, 22.0f };
    float x = 0.5f;
    for (int j = 0; j < 5; ++j)
    {
        EXPECT_FLOAT_EQ (cells[j].getX(), x) << j;
        EXPECT_FLOAT_EQ (cells[j].getWidth(), widths[j]) << j;
        EXPECT_FLOAT_EQ (cells[j].getHeight(), 33.0f) << j;
        x += widths[j];
    }
    // TRACK keeps 24 % of its inner width, the others 32 %.
    EXPECT_EQ (page.bgPanel.pageButtons[0].getBounds(), juce::Rectangle<int> (2, 2, 4, 31));
    EXPECT_EQ (page.bgPanel.pageButtons[4].getBounds(), juce::Rectangle<int> (82, 2, 6, 31));
    // The tabs sit below the header, inset by max(1, 0.015 (H - s)).
    EXPECT_EQ (page.tabs.getBounds(), juce::Rectangle<int> (3, 36, 97, 162));
}

//==============================================================================
class ModMainPage : public vxtest::GridPanelFixture
{
};

TEST_F (ModMainPage, TrackAndSubPageFollowTheHub)
{
    // setTrkIndex switches the visible track tab at once, while setModIndex reaches the current
    // track's page through a message.
    GridModeModMainPanel main (params(), model());
    main.setSize (900, 300);
    main.setValueTree (root());
    ASSERT_EQ (main.tabs.getNumTabs(), 16);
    // Tabs are named from Track1, so tab 15 is "Track16", while trackPage (n) holds track n
    // counted from 0.
    EXPECT_EQ (main.tabs.getTabNames()[15], "Track16");
    for (int n = 0; n < 16; ++n)
        ASSERT_EQ (main.trackPage (n)->track, n);

    main.setTrkIndex (6);
    EXPECT_EQ (main.tabs.getCurrentTabIndex(), 6);
    main.setModIndex (3);
    EXPECT_EQ (main.trackPage (6)->getCurrentPage(), 0) << "the sub-page changes once the message is handled";
    EXPECT_TRUE (vxtest::runUntil ([&] { return main.trackPage (6)->getCurrentPage() == 3; }));
    // The sub-page choice is stored on track 6 only, and track 5's page stays at 0.
    EXPECT_EQ ((int) vxtest::trackTree (root(), 6)["modtab"], 3);
    EXPECT_EQ (main.trackPage (5)->getCurrentPage(), 0);
}

//==============================================================================
class ModUnitPages : public vxtest::GridPanelFixture
{
};

TEST_F (ModUnitPages, TwoUnitsSideBySideWithADashedDivider)
{
    LfoPanel lfo (params(), model(), 1);
    TwoDLfoPanel twoD (params(), model(), 1);
    SahPanel sah (params(), model(), 1);
    struct Page { juce::Component& page; juce::Component& left; juce::Component& right; juce::DrawablePath& divider; };
    const Page pages[] = { { lfo, lfo.unit1, lfo.unit2, lfo.separator }, { twoD, twoD.unit1, twoD.unit2, twoD.separator },
                           { sah, sah.unit1, sah.unit2, sah.separator } };
    for (const auto& p : pages)
    {
        p.page.setSize (1001, 201);
        // All three pages share one layout at 1001 x 201: both units are inset by 10 and leave a
        // 20-unit gap around the divider at x 500.5, from 490 to 510.
        EXPECT_EQ (p.left.getBounds(), juce::Rectangle<int> (10, 10, 480, 180));
        EXPECT_EQ (p.right.getBounds(), juce::Rectangle<int> (510, 10, 480, 180));
        // Dashes of 8 on every other step of the 200 units: 13 dashes, the last ending at the bottom.
        const auto& path = p.divider.getPath();
        const auto b = path.getBounds();
        EXPECT_FLOAT_EQ (b.getX(), 500.5f);
        EXPECT_NEAR (b.getWidth(), 0.8f, 1.0e-4f);
        EXPECT_FLOAT_EQ (b.getY(), 0.5f);
        EXPECT_FLOAT_EQ (b.getBottom(), 200.5f);
        // Dashes of 8 repeat every 16 units from y 0.5, and 12 x 16 + 8 = 200, so the 13th dash
        // ends at 200.5; y 4.5 lies in the first dash (0.5 to 8.5), 12.5 in the first gap and
        // 196.5 in the last dash (192.5 to 200.5).
        EXPECT_TRUE (path.contains (500.9f, 4.5f));
        EXPECT_FALSE (path.contains (500.9f, 12.5f));
        EXPECT_TRUE (path.contains (500.9f, 196.5f));

        p.page.setSize (1001, 1);
        EXPECT_TRUE (p.divider.getPath().isEmpty()) << "no height, no dashes";
    }
}

TEST_F (ModUnitPages, EditsReachNoHostParameter)
{
    std::vector<float> before;
    // Snapshots every host parameter value before any unit is touched.
    for (auto* param : processor->getParameters())
        before.push_back (param->getValue());

    vxtest::modTree (root(), 0).setProperty ("G_A_B_a", 1, nullptr);
    GridTrkModPanel page (params(), model(), 0);
    page.setValueTree (root());
    page.lfoPanel->unit1.levelKnob.setValue (0.1);
    page.lfoPanel->unit1.freeRateKnob.setValue (0.9);
    page.twoDLfoPanel->unit2.sizeKnob.setValue (0.2);
    page.sahPanel->unit1.smoothKnob.setValue (0.7);
    // Messages are pumped so that any deferred write would have reached the processor before the
    // comparison.
    runMessages (30);

    std::vector<float> after;
    for (auto* param : processor->getParameters())
        after.push_back (param->getValue());
    EXPECT_EQ (after, before);
    EXPECT_FLOAT_EQ ((float) vxtest::modTree (root(), 0)["G_A_B_n"], 0.1f) << "the edit went to the state tree";
}
