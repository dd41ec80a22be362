/*
 * Tests the pattern strip, a GridPatternPanel built over a bare or parameter-backed model. The
 * tests check its child bounds at two sizes and how bank clicks, pattern clicks and automation
 * move the selection. They also check how the power parameter enables the chainer controls, and
 * how a grid-mode strip that binds to nothing reports changes to a VxGridPatternHost parent. Any
 * change made through a click or a parameter is followed by a message pump before it is checked.
 * The editor fixture tests reach the same strip inside a full editor to check right-click handling
 * and to save pictures of the step page.
 */
#include "MasterTestKit.h"
#include "gui/master/GridPatternPanel.h"
#include "gui/master/MasterHosts.h"
#include "support/Artefacts.h"
#include "support/Display.h"
#include "support/EditorFixture.h"
#include "support/MessagePump.h"
#include "support/WidgetKit.h"

#include <gtest/gtest.h>

using vxtest::ParamKit;

namespace
{
/** A snapshot over the editor's background, as the panel shows in the window. */
juce::Image onEditorBackground (juce::Component& c)
{
    // The snapshot is taken at scale 2, so it is twice the component's size in each direction. The
    // output image has the same size and starts cleared (the true argument).
    const auto shot = c.createComponentSnapshot (c.getLocalBounds(), true, 2.0f);
    juce::Image out (juce::Image::ARGB, shot.getWidth(), shot.getHeight(), true);
    juce::Graphics g (out);
    // The background is painted first and the snapshot drawn over it, so any transparent part of
    // the panel shows the same colour it has in the window.
    g.fillAll (juce::Colour (0xff121212));
    g.drawImageAt (shot, 0, 0);
    return out;
}

/** The grid-mode hub as the strip sees it. */
struct HubStandIn : juce::Component, VxGridPatternHost
{
    // Counts each notification so a test can check how many times the strip told its hub. The
    // grid-mode test makes this the strip's parent, and that is the only link between them shown
    // here.
    void gridPatternChanged() override { ++calls; }
    int calls = 0;
};

// Returns the index of the one toggled button, -1 when none is toggled, and -2 as soon as a second
// toggled button is found. A result equal to an expected index therefore also proves that exactly
// one button is lit.
int onButton (const std::vector<AniButton*>& buttons)
{
    int found = -1;
    for (size_t j = 0; j < buttons.size(); ++j)
        if (buttons[j]->getToggleState())
        {
            if (found >= 0)
                return -2; // more than one
            found = (int) j;
        }
    return found;
}
} // namespace

TEST (PatternStrip, LayoutAtTheDesignSizeAndScaled)
{
    vxtest::BareModel bare;
    GridPatternPanel strip (&bare.model, true);
    struct Case
    {
        juce::Point<int> size;
        juce::Rectangle<int> bank, pattern, pwr, inc, count, chainer, firstBank, lastPattern, lastCell;
    };
    // The second size is 1.5 times the design size (1036 → 1554, 22 → 33). Most widths grow by
    // about the same factor (87 → 131, 196 → 294), so the layout scales rather than staying fixed.
    const Case cases[] = {
        { { 1036, 22 }, { 57, 0, 87, 20 }, { 145, 0, 196, 20 }, { 425, 0, 18, 20 }, { 449, 1, 149, 18 }, { 606, 0, 41, 20 },
          { 655, 0, 381, 20 }, { 3, 0, 20, 20 }, { 167, 0, 23, 20 }, { 345, 0, 23, 20 } },
        { { 1554, 33 }, { 85, 0, 131, 31 }, { 217, 0, 294, 31 }, { 631, 0, 27, 31 }, { 664, 1, 225, 29 }, { 897, 0, 62, 31 },
          { 967, 0, 587, 31 }, { 3, 0, 31, 31 }, { 252, 0, 35, 31 }, { 540, 0, 36, 31 } },
    };
    for (const auto& c : cases)
    {
        // setSize lays the children out at once, so their bounds are read with no message pump.
        strip.setSize (c.size.x, c.size.y);
        SCOPED_TRACE (c.size.toString());
        EXPECT_EQ (strip.bankSelector.getBounds(), c.bank);
        EXPECT_EQ (strip.patternSelector.getBounds(), c.pattern);
        EXPECT_EQ (strip.pwrButton.getBounds(), c.pwr);
        EXPECT_EQ (strip.incMenu.getBounds(), c.inc);
        EXPECT_EQ (strip.stepCountBox.getBounds(), c.count);
        EXPECT_EQ (strip.chainerPanel.getBounds(), c.chainer);
        EXPECT_EQ (strip.bankSelector.bankButtons[0].getBounds(), c.firstBank);
        EXPECT_EQ (strip.patternSelector.snapButtons[7].getBounds(), c.lastPattern);
        EXPECT_EQ (strip.chainerPanel.cells[15]->getBounds(), c.lastCell);
        // There are sixteen chainer cells at both sizes.
        EXPECT_EQ (strip.chainerPanel.cellRects.size(), 16u);
        EXPECT_FALSE (strip.titles.getPath().isEmpty()) << "the three titles are drawn";
    }

    // Zero size is the degenerate case: every child must end with a width of zero or more, never a
    // negative one.
    strip.setSize (0, 0);
    for (auto* child : strip.getChildren())
        EXPECT_GE (child->getWidth(), 0);
    EXPECT_TRUE (strip.chainerPanel.cellRects.empty()) << "no cell has width";
}

TEST (PatternStrip, ClicksMoveTheParametersAndTheIndexIsBankTimesEightPlusPattern)
{
    ParamKit kit;
    GridPatternPanel strip (&kit.model, true);
    // Binding to the parameter state comes before the counter, so the counter sees only writes
    // caused by the clicks below.
    strip.setAttachment (kit.state);
    vxtest::ParamCounter bankWrites (kit.state, "W_k");

    // Pattern first, then bank. The index is bank × 8 + pattern, so bank 2 with pattern 3 gives 2
    // × 8 + 3 = 19.
    strip.patternSelector.snapButtons[3].triggerClick();
    strip.bankSelector.bankButtons[2].triggerClick();
    vxtest::runMessages (60);
    EXPECT_EQ (kit.value ("W_k"), 2.0f);
    EXPECT_EQ (kit.value ("W_l"), 3.0f);
    EXPECT_EQ (strip.getCurActivePatternIndex(), 19) << "bank C, pattern 4";
    EXPECT_EQ (strip.getCurActivePatternBank(), 2);
    // One bank click makes one write. The next step relies on this count to show that a repeat
    // click writes nothing.
    EXPECT_EQ (bankWrites.count, 1);

    strip.bankSelector.bankButtons[2].triggerClick();
    vxtest::runMessages (60);
    EXPECT_EQ (bankWrites.count, 1) << "clicking the selected bank again changes nothing";
    // After the repeat click, bank 2 is still the only lit bank button.
    EXPECT_EQ (onButton ({ &strip.bankSelector.bankButtons[0], &strip.bankSelector.bankButtons[1],
                           &strip.bankSelector.bankButtons[2], &strip.bankSelector.bankButtons[3] }),
               2);

    // Automation lights its button alone and is not written back.
    kit.automate ("W_k", 3.0f);
    // The pump lets the automated value reach the bank row before its buttons are read.
    vxtest::runMessages (60);
    EXPECT_TRUE (strip.bankSelector.bankButtons[3].getToggleState());
    for (int j = 0; j < 3; ++j)
        EXPECT_FALSE (strip.bankSelector.bankButtons[(size_t) j].getToggleState()) << j;
    EXPECT_EQ (bankWrites.count, 2) << "only the automation itself";
    // Automation moves the bank to 3 while the pattern stays 3: 3 × 8 + 3 = 27.
    EXPECT_EQ (strip.getCurActivePatternIndex(), 27);
}

TEST (PatternStrip, SelectorsFollowOnlyValuesThatNameAButton)
{
    // Unbound (as in grid mode) the mirror can hold anything; only 0..N-1 select.
    struct Case
    {
        bool bank;
        double value;
        int expected; // the selected index afterwards; the row starts on 1
    };
    // A bank row has four buttons (0 to 3) and a pattern row eight (0 to 7). So -1, 4 and 9 fall
    // outside the bank row and -1 and 8 outside the pattern row, and each of these leaves the
    // starting selection 1 lit.
    const Case cases[] = { { true, -1.0, 1 }, { true, 4.0, 1 }, { true, 9.0, 1 }, { true, 3.0, 3 }, { true, 0.0, 0 },
                           { false, -1.0, 1 }, { false, 8.0, 1 }, { false, 7.0, 7 }, { false, 5.0, 5 } };
    for (const auto& c : cases)
    {
        // Both rows are built fresh for each case, so no case inherits another case's selection.
        PatternBankButton banks;
        PatternButton patterns (false);
        PatternSelectorBase& row = c.bank ? (PatternSelectorBase&) banks : (PatternSelectorBase&) patterns;
        // The range is wider than either row, so the slider can hold the out-of-range values the
        // cases need. The row listens to the slider's value object to follow it.
        row.indexSlider.setRange (-10.0, 10.0, 1.0);
        row.indexSlider.getValueObject().addListener (&row);
        // Every case starts from 1, so an ignored value shows up as the selection staying on 1.
        row.indexSlider.setValue (1.0);
        vxtest::runMessages (20);
        ASSERT_EQ (row.getCurActiveButtonIndex(), 1);

        row.indexSlider.setValue (c.value);
        vxtest::runMessages (20);
        SCOPED_TRACE ((c.bank ? "bank " : "pattern ") + juce::String (c.value));
        EXPECT_EQ (row.getCurActiveButtonIndex(), c.expected);
        std::vector<AniButton*> buttons;
        if (c.bank)
            for (auto& b : banks.bankButtons)
                buttons.push_back (&b);
        else
            for (auto& b : patterns.snapButtons)
                buttons.push_back (&b);
        // The lit buttons must agree with the reported index, with exactly one button lit.
        EXPECT_EQ (onButton (buttons), c.expected);
    }
}

TEST (PatternStrip, PowerSwitchEnablesTheChainerWhateverMovesIt)
{
    ParamKit kit;
    GridPatternPanel strip (&kit.model, true);
    strip.setSize (1036, 22);
    strip.setAttachment (kit.state);
    // Reads the first cell's text colour, which switches between the enabled and disabled colours
    // as the power state changes.
    const auto cellText = [&strip] { return strip.chainerPanel.cells[0]->text.getFill().colour; };

    EXPECT_FALSE (strip.incMenu.isEnabled()) << "the chainer starts off";
    EXPECT_FALSE (strip.stepCountBox.isEnabled());
    EXPECT_FALSE (strip.chainerPanel.cells[4]->isEnabled());
    EXPECT_FALSE (strip.chainerPanel.highlight.isVisible());
    EXPECT_EQ (cellText(), juce::Colour (ChainerStepUnit::disabledTextColour));
    // The switch itself stays enabled while the chainer is off, so it can turn the chainer back
    // on.
    EXPECT_TRUE (strip.pwrButton.isEnabled());

    // Automation is enough to enable the chainer controls; no click is needed.
    kit.automate ("W_p", 1.0f); // a preset or the host
    vxtest::runMessages (30);
    EXPECT_TRUE (strip.incMenu.isEnabled());
    EXPECT_TRUE (strip.stepCountBox.isEnabled());
    EXPECT_TRUE (strip.chainerPanel.cells[4]->isEnabled());
    EXPECT_TRUE (strip.chainerPanel.highlight.isVisible());
    EXPECT_EQ (cellText(), juce::Colour (ChainerStepUnit::textColour));

    // Clicking the switch turns it off, writes 0 to its parameter, and the cells and highlight
    // follow.
    strip.pwrButton.triggerClick();
    vxtest::runMessages (30);
    EXPECT_EQ (kit.value ("W_p"), 0.0f) << "the switch moves its parameter";
    EXPECT_FALSE (strip.chainerPanel.cells[4]->isEnabled());
    EXPECT_FALSE (strip.chainerPanel.highlight.isVisible());

    // The increment menu's items stand for the parameter's values, the box shows value + 1.
    kit.automate ("W_q", 2.0f);
    kit.automate ("W_r", 7.0f);
    vxtest::runMessages (30);
    // Value 2 selects the third menu item.
    EXPECT_EQ (strip.incMenu.getText(), "Every 64 pulses");
    EXPECT_EQ (strip.stepCountBox.getTextFromValue (strip.stepCountBox.getValue()), "8");
}

TEST (PatternStrip, GridModeSelectsLocallyAndTellsTheHub)
{
    ParamKit kit;
    HubStandIn hub;
    // With false, the strip does not bind the step-mode parameters and keeps its selection
    // locally.
    GridPatternPanel strip (&kit.model, false);
    hub.addAndMakeVisible (strip);
    strip.setAttachment (kit.state); // "Y_" identifiers: nothing binds
    // The hub is told once by the attach alone, before any click.
    EXPECT_EQ (hub.calls, 1) << "binding tells the hub once";
    EXPECT_TRUE (strip.bankSelector.bankButtons[0].getToggleState());

    strip.bankSelector.bankButtons[1].triggerClick();
    strip.patternSelector.snapButtons[6].triggerClick();
    vxtest::runMessages (60);
    // Bank 1 with pattern 6 gives 1 × 8 + 6 = 14, though no parameter moved.
    EXPECT_EQ (strip.getCurActivePatternIndex(), 14);
    // Two clicks add two notifications to the one from binding.
    EXPECT_EQ (hub.calls, 3) << "each selector tells the hub";
    EXPECT_EQ (kit.value ("W_k"), 0.0f) << "the step-mode parameters stay";
    // The strip is detached by hand before either object is destroyed at scope end.
    hub.removeChildComponent (&strip);
}

class PatternStripInEditor : public vxtest::EditorFixture
{
};

TEST_F (PatternStripInEditor, RightClickOpensTheSlotMenuWithoutSelecting)
{
    // The test needs a display because it opens a real popup menu.
    VX_SKIP_WITHOUT_DISPLAY();
    auto& strip = editor->mainPanel->centrePanel.stepModePanel.patternPanel;
    // A SafePointer turns null if the button is deleted, so the check after the menu closes shows
    // the button survived the dismissal.
    juce::Component::SafePointer<SnapButtonBase> button (&strip.patternSelector.snapButtons[5]);
    ASSERT_FALSE (button->getToggleState());
    // A right press near the button's corner opens the slot menu instead of toggling the button.
    button->mouseDown (vxtest::mouseEventAt (*button, { 3.0f, 3.0f }, vxtest::rightButton));
    EXPECT_TRUE (button->isMenuOpen()) << "the strip above it answers for the bank";
    EXPECT_FALSE (button->getToggleState());
    juce::PopupMenu::dismissAllActiveMenus();
    // The pump lets the dismissed menu finish closing before the toggle and the parameter are read
    // again.
    vxtest::runMessages (50);
    ASSERT_NE (button, nullptr);
    EXPECT_FALSE (button->getToggleState());
    // The parameter that a pattern click writes is still at 0, so the right-click selected
    // nothing.
    EXPECT_EQ (processor->paramState.getParameter ("W_l")->getValue(), 0.0f);
}

TEST_F (PatternStripInEditor, StepPagePicture)
{
    auto& page = editor->mainPanel->centrePanel.stepModePanel;
    auto& state = processor->paramState;
    // Writes a plain value through the parameter's own conversion to 0..1 and notifies the host,
    // as an automation write would.
    const auto set = [&state] (const char* id, float plain)
    {
        auto* p = state.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    };
    set ("W_k", 1.0f);
    set ("W_l", 2.0f);
    set ("W_p", 1.0f);
    set ("W_q", 1.0f);
    set ("W_r", 5.0f);
    // Six chain steps of two values each, written to W_s10..W_s15 and W_t10..W_t15.
    const float chain[][2] = { { 1, 0 }, { 9, 2 }, { 11, 0 }, { 32, 7 }, { 0, 0 }, { 20, 1 } };
    for (int k = 0; k < 6; ++k)
    {
        set (("W_s" + juce::String (10 + k)).toRawUTF8(), chain[k][0]);
        set (("W_t" + juce::String (10 + k)).toRawUTF8(), chain[k][1]);
    }
    // The panels are attached only after every value is written, and the pump lets the attach
    // complete before anything is read.
    editor->handleCommandMessage (Tromblet2AudioProcessorEditor::cmdAttachPanels);
    vxtest::runMessages (100);
    // Sets the chainer running at step 1 and calls the step timer's callback directly, so the
    // highlight moves without waiting for the timer.
    processor->masterData.stepModeData.chainerOn = true;
    processor->masterData.stepModeData.chainerStep.store (1);
    page.patternPanel.chainerPanel.timerCallback (ChainerStepPanel::stepTimer);

    EXPECT_TRUE (page.patternPanel.bankSelector.bankButtons[1].getToggleState());
    EXPECT_TRUE (page.patternPanel.patternSelector.snapButtons[2].getToggleState());
    // The cell for step 1 shows the second chain entry as "B1".
    EXPECT_EQ (page.patternPanel.chainerPanel.cells[1]->shownPattern, "B1");
    const auto shot = onEditorBackground (page);
    EXPECT_TRUE (vxtest::savePng (shot, "step-page-pattern-strip.png"));
    // The whole page and the strip alone are saved as separate pictures.
    const auto strip = onEditorBackground (page.patternPanel);
    EXPECT_TRUE (vxtest::savePng (strip, "pattern-strip.png"));
}
