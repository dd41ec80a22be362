/*
 * Tests the lane panel's popup menu: the button layout of the long and short menu panels, opening
 * it from the lane's menu button into a CallOutBox inside the editor, sending each menu click to
 * the lane, and what is left when the lane dies first. TestLane records every call the menu makes
 * to it. The LaneMenu fixture opens the menu by switching the button on and calling onClick
 * itself, so nothing waits on the message loop. Tests that need a live menu build their own box
 * and pump messages through vxtest::runMessages.
 */
#include "gui/base/LanePanelBase.h"
#include "gui/laf/VxComponentProps.h"

#include "support/EditorFixture.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
// Records each code given to rndRstNudge and counts clearStepStates calls, so a test can see which
// lane method a menu button reached.
struct TestLane : LanePanelBase
{
    using LanePanelBase::LanePanelBase;
    // isShortMenu is set before the button is added; the flag picks the 46-high short panel over
    // the 58-high long one, as ShortMenuAndNoEditor checks.
    explicit TestLane (MasterData& m, bool shortMenu) : LanePanelBase (m)
    {
        isShortMenu = shortMenu;
        addMenuButton();
        menuButton.setBounds (2, 2, 20, 14);
        setSize (200, 40);
    }
    void rndRstNudge (int code) override { codes.push_back (code); }
    void clearStepStates() override { ++clears; }
    std::vector<int> codes;
    int clears = 0;
};

using Rect = juce::Rectangle<int>;

class LaneMenu : public vxtest::EditorFixture
{
protected:
    /** Opens the lane's menu as its button does, without running the message loop: a box that
        the framework launched closes itself once this process is not in front, and on a shared
        test display that is chance. What happens inside a live menu is tested in a box the test
        owns (`MenuInOwnBox`). */
    std::unique_ptr<TestLane> openLane (bool shortMenu)
    {
        // The lane must be inside the editor before the click: ShortMenuAndNoEditor shows that a
        // lane outside any editor opens nothing.
        auto lane = std::make_unique<TestLane> (processor->masterData, shortMenu);
        editor->addAndMakeVisible (*lane);
        // onClick is called directly rather than through a click, so the toggle state a real click
        // would set is set here by hand first.
        lane->menuButton.setToggleState (true, juce::dontSendNotification);
        lane->menuButton.onClick();
        return lane;
    }
};
} // namespace

// At 102 x 58 the long panel has two full-width rows 12 high at y 6 and 22, then buttons 2 and 3
// share the row at y 38, each 46 wide with a 2-unit gap (4 + 46 + 2 = 52). The short panel hides
// buttons 0 and 1 and puts the clear button under the pair.
TEST_F (LaneMenu, LongAndShortMenuGeometryAtTheDesignSize)
{
    TestLane lane (processor->masterData, false);
    LanePopupMenuPanel longMenu (lane, LanePopupMenuPanel::longMenu);
    longMenu.setSize (102, 58);
    EXPECT_EQ (longMenu.buttons[0].getBounds(), Rect (4, 6, 94, 12));
    EXPECT_EQ (longMenu.buttons[1].getBounds(), Rect (4, 22, 94, 12));
    EXPECT_EQ (longMenu.buttons[2].getBounds(), Rect (4, 38, 46, 14));
    EXPECT_EQ (longMenu.buttons[3].getBounds(), Rect (52, 38, 46, 14));
    EXPECT_TRUE (longMenu.clearButton.getBounds().isEmpty());
    EXPECT_EQ (longMenu.buttons[0].getButtonText(), "Randomize");
    EXPECT_EQ (longMenu.buttons[1].getTooltip(), "Clears the grid states");

    LanePopupMenuPanel shortMenu (lane, LanePopupMenuPanel::shortMenu);
    shortMenu.setSize (102, 46);
    EXPECT_EQ (shortMenu.buttons[2].getBounds(), Rect (4, 6, 46, 15));
    EXPECT_EQ (shortMenu.buttons[3].getBounds(), Rect (52, 6, 46, 15));
    EXPECT_EQ (shortMenu.clearButton.getBounds(), Rect (4, 25, 94, 15));
    EXPECT_TRUE (shortMenu.buttons[0].getBounds().isEmpty());
    EXPECT_TRUE (shortMenu.buttons[1].getBounds().isEmpty());
}

TEST_F (LaneMenu, OpensInACallOutBoxSizedFromTheEditorAndTurnsItsButtonOffAfterClosing)
{
    auto lane = openLane (false);
    // A SafePointer because the box deletes itself after dismiss; the wait below relies on it
    // turning null.
    juce::Component::SafePointer<juce::CallOutBox> box (lane->getOpenMenu());
    ASSERT_NE (box.getComponent(), nullptr);
    auto* menu = dynamic_cast<LanePopupMenuPanel*> (box->getChildComponent (0));
    ASSERT_NE (menu, nullptr);
    // The editor gives the menu the long panel's design size, the same 102 x 58 as in the geometry
    // test.
    EXPECT_EQ (menu->getWidth(), 102);
    EXPECT_EQ (menu->getHeight(), 58);
    EXPECT_EQ (menu->owner.getComponent(), lane.get());
    EXPECT_TRUE (lane->menuButton.getToggleState());

    box->dismiss();
    ASSERT_TRUE (vxtest::runMessagesUntil ([&] { return box == nullptr; }, 2000));
    EXPECT_EQ (lane->getOpenMenu(), nullptr);
    // Right after the box is gone the button is still on, so its switch-off is polled for rather
    // than checked at once.
    EXPECT_TRUE (lane->menuButton.getToggleState()) << "the button waits before going off";
    ASSERT_TRUE (vxtest::runMessagesUntil ([&] { return ! lane->menuButton.getToggleState(); }, 2000))
        << "the menu button goes off 200 ms after the menu closed";
}

TEST_F (LaneMenu, MenuInOwnBoxCallsTheLaneAndOnlyClearClosesIt)
{
    TestLane lane (processor->masterData, false);
    editor->addAndMakeVisible (lane);
    LanePopupMenuPanel menu (lane, LanePopupMenuPanel::longMenu);
    menu.setSize (102, 58);
    // Built directly, a box has no check of which application is in front: it lives until closed.
    juce::CallOutBox box (menu, { 100, 100, 10, 10 }, editor.get());
    box.setVisible (true);

    // Buttons 0 to 3 pass their own index, so the four clicks must arrive in the order 0, 1, 2, 3.
    for (int code = 0; code < 4; ++code)
        menu.buttons[(size_t) code].triggerClick();
    // Fifty milliseconds of messages let any work posted by the clicks run before the checks.
    vxtest::runMessages (50);
    EXPECT_EQ (lane.codes, (std::vector<int> { 0, 1, 2, 3 }));
    EXPECT_TRUE (box.isVisible()) << "the four buttons leave the menu open";
    EXPECT_EQ (lane.clears, 0);

    menu.clearButton.triggerClick();
    vxtest::runMessages (50);
    EXPECT_EQ (lane.clears, 1);
    EXPECT_FALSE (box.isVisible()) << "Clear closes the menu";
}

TEST_F (LaneMenu, ShortMenuAndNoEditor)
{
    auto lane = openLane (true);
    auto* box = lane->getOpenMenu();
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getChildComponent (0)->getHeight(), 46);

    // A lane outside any editor: the click switches the button on but opens no menu, and the
    // button stays on.
    TestLane orphan (processor->masterData, false);
    orphan.menuButton.triggerClick();
    vxtest::runMessages (20);
    EXPECT_EQ (orphan.getOpenMenu(), nullptr) << "no editor: nothing opens";
    EXPECT_TRUE (orphan.menuButton.getToggleState());
}

TEST_F (LaneMenu, DeletingTheLaneWhileItsMenuIsOpenClosesTheMenuSafely)
{
    auto lane = openLane (false);
    juce::Component::SafePointer<juce::CallOutBox> box (lane->getOpenMenu());
    ASSERT_NE (box.getComponent(), nullptr);
    juce::Component::SafePointer<LanePopupMenuPanel> menu (dynamic_cast<LanePopupMenuPanel*> (box->getChildComponent (0)));
    ASSERT_NE (menu.getComponent(), nullptr);

    // Deleting the lane clears the menu's owner pointer and hides the box at once; the box and the
    // menu go away only once messages run.
    lane.reset();
    ASSERT_NE (menu.getComponent(), nullptr);
    EXPECT_EQ (menu->owner.getComponent(), nullptr) << "the menu no longer reaches the lane";
    EXPECT_FALSE (box->isVisible());
    menu->buttons[0].triggerClick(); // a click that was already on its way calls nothing
    vxtest::runMessages (300);
    EXPECT_EQ (box.getComponent(), nullptr) << "the lane takes its menu with it";
    EXPECT_EQ (menu.getComponent(), nullptr);
}

// This menu outlives its lane with no box at all; the clicks must reach nothing, and the test has
// no expectation after them beyond not failing.
TEST_F (LaneMenu, AMenuThatOutlivesItsLaneCallsNothing)
{
    auto lane = std::make_unique<TestLane> (processor->masterData, false);
    LanePopupMenuPanel menu (*lane, LanePopupMenuPanel::longMenu);
    lane.reset();
    EXPECT_EQ (menu.owner.getComponent(), nullptr);
    menu.buttons[0].triggerClick();
    menu.clearButton.triggerClick();
    vxtest::runMessages (20);
}
