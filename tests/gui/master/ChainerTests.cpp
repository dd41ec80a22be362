/*
 * Tests the chainer cells and their panel. A ChainerStepUnit reads its step's pattern and repeat
 * parameters from a ParamKit state, shows them as short texts, and opens a ChainerStepPopup whose
 * menu and box write back to those parameters. A ChainerStepPanel polls the model's running
 * chainer step through timer callbacks and draws a highlight over the matching cell. Parameter
 * automation reaches a cell only after message-loop turns, while pop-up edits show at once. The
 * editor fixture then checks a pop-up through a state load and one opened by a click on the
 * editor.
 */
#include "MasterTestKit.h"
#include "gui/master/ChainerStepPanel.h"
#include "support/EditorFixture.h"
#include "support/MessagePump.h"
#include "support/WidgetKit.h"

#include <gtest/gtest.h>

using vxtest::ParamKit;

TEST (ChainerStep, CellTextsFollowTheStepParameters)
{
    ParamKit kit;
    // Built with 2, this cell follows W_s12 and W_t12, as the automation below shows. Cells 0, 1
    // and 4 use the suffixes 10, 11 and 14.
    ChainerStepUnit cell (2, true);
    cell.setSize (23, 20);
    cell.setAttachment (kit.state);
    struct Case
    {
        float pattern, repeat;
        const char* top;
        const char* bottom;
    };
    // The expectations fit banks of eight. For a pattern p > 0, the bank letter is (p - 1) / 8
    // counting from A and the number is (p - 1) % 8 + 1, so 20 gives 19 / 8 = 2 → C and 19 % 8 + 1
    // = 4 → C4. A repeat r shows as x(r + 1). Pattern 0 shows "--" with no repeat, whatever the
    // repeat value.
    const Case cases[] = { { 0.0f, 0.0f, "--", "" }, { 9.0f, 2.0f, "B1", "x3" }, { 1.0f, 0.0f, "A1", "x1" },
                           { 32.0f, 7.0f, "D8", "x8" }, { 20.0f, 4.0f, "C4", "x5" }, { 0.0f, 6.0f, "--", "" } };
    for (const auto& c : cases)
    {
        kit.automate ("W_s12", c.pattern);
        kit.automate ("W_t12", c.repeat);
        // Automated values reach the cell through the message loop, so messages are pumped before
        // reading.
        vxtest::runMessages (20);
        EXPECT_EQ (cell.shownPattern, c.top) << c.pattern << " x " << c.repeat;
        EXPECT_EQ (cell.shownRepeat, c.bottom) << c.pattern << " x " << c.repeat;
        // Even "--" must produce glyph outlines.
        EXPECT_FALSE (cell.text.getPath().isEmpty());
    }
    // "--" sits in the middle; a pattern name starts at the top left.
    kit.automate ("W_s12", 0.0f);
    vxtest::runMessages (20);
    const auto dash = cell.text.getPath().getBounds();
    // 11.5 is half the 23-wide cell.
    EXPECT_NEAR (dash.getCentreX(), 11.5f, 1.5f);
    kit.automate ("W_s12", 9.0f);
    vxtest::runMessages (20);
    EXPECT_LT (cell.text.getPath().getBounds().getX(), 5.0f);
}

TEST (ChainerStep, PopupEditsTheStepAndTheCellFollowsAtOnce)
{
    ParamKit kit;
    ChainerStepUnit cell (0, true);
    cell.setSize (23, 20);
    cell.setAttachment (kit.state);
    auto popup = cell.makePopup();
    popup->setSize (115, 85);

    // 33 = 1 + 4 × 8.
    EXPECT_EQ (popup->patternMenu.getNumItems(), 33) << "None and four banks of eight";
    // The item index is written as the parameter value unchanged: 20 gives C4, as in the mapping
    // above.
    popup->patternMenu.setSelectedItemIndex (20, juce::sendNotificationSync); // "C-4"
    EXPECT_EQ (kit.value ("W_s10"), 20.0f);
    // A synchronous notification updates the cell without any message pumping.
    EXPECT_EQ (cell.shownPattern, "C4") << "no message-loop turn needed";
    // The box value is zero-based like the parameter, but both the cell and the box text show it
    // one higher: 3 appears as x4 and "x 4".
    popup->repeatBox.setValue (3.0, juce::sendNotificationSync);
    EXPECT_EQ (kit.value ("W_t10"), 3.0f);
    EXPECT_EQ (cell.shownRepeat, "x4");
    EXPECT_EQ (popup->repeatBox.getTextFromValue (3.0), "x 4");
    popup->patternMenu.setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_EQ (kit.value ("W_s10"), 0.0f);
    EXPECT_EQ (cell.shownPattern, "--");

    // Content layout: the close button across the bottom, the menu and box in the right column.
    EXPECT_EQ (popup->closeButton.getBounds(), juce::Rectangle<int> (5, 64, 105, 15));
    EXPECT_EQ (popup->patternMenu.getBounds(), juce::Rectangle<int> (62, 10, 48, 17));
    EXPECT_EQ (popup->repeatBox.getBounds(), juce::Rectangle<int> (62, 37, 48, 17));
}

TEST (ChainerStep, APopupClosesOnceAndOutlivesItsCellSafely)
{
    ParamKit kit;
    auto cell = std::make_unique<ChainerStepUnit> (1, true);
    cell->setAttachment (kit.state);

    auto popup = cell->makePopup();
    // Without a CallOutBox around it the pop-up has nothing to dismiss. Calling close twice must
    // still give only one notice.
    popup->closeButtonClicked(); // no box around it: nothing to dismiss
    popup->closeButtonClicked();
    popup.reset();
    // Messages run before counting, so any notice posted asynchronously is included.
    vxtest::runMessages (30);
    EXPECT_EQ (cell->popupsClosed, 1) << "one close notice per pop-up";

    // The box is dismissed later than its cell may live.
    popup = cell->makePopup();
    // The cell is destroyed while its pop-up still exists; the pop-up must keep writing W_s11 on
    // its own.
    cell.reset();
    popup->patternMenu.setSelectedItemIndex (5, juce::sendNotificationSync);
    EXPECT_EQ (kit.value ("W_s11"), 5.0f) << "the pop-up still edits its step";
    popup.reset();
    // Lets pending messages run after both objects are gone.
    vxtest::runMessages (30);
}

TEST (ChainerStep, DisabledCellsNeitherHoverNorOpen)
{
    ParamKit kit;
    ChainerStepUnit cell (0, true);
    cell.setSize (23, 20);
    cell.setAttachment (kit.state);
    // Without an editor above the cell there is nowhere to put the box.
    EXPECT_FALSE (cell.openPopup()) << "no editor above it";

    cell.setEnabled (false);
    EXPECT_EQ (cell.text.getFill().colour, juce::Colour (ChainerStepUnit::disabledTextColour));
    // A disabled cell ignores hover, so its frame keeps the plain colour.
    cell.mouseEnter (vxtest::mouseEventAt (cell, { 5.0f, 5.0f }));
    EXPECT_EQ (cell.frame.getStrokeFill().colour, juce::Colour (ChainerStepUnit::frameColour));
    cell.setEnabled (true);
    EXPECT_EQ (cell.text.getFill().colour, juce::Colour (ChainerStepUnit::textColour));
    cell.mouseEnter (vxtest::mouseEventAt (cell, { 5.0f, 5.0f }));
    EXPECT_EQ (cell.frame.getStrokeFill().colour, juce::Colour (ChainerStepUnit::hoverColour));
    cell.mouseExit (vxtest::mouseEventAt (cell, { 5.0f, 5.0f }));
    EXPECT_EQ (cell.frame.getStrokeFill().colour, juce::Colour (ChainerStepUnit::frameColour));
}

TEST (ChainerHighlight, MarksTheRunningStepInBothModes)
{
    vxtest::BareModel bare;
    // One panel in step mode and one in grid mode, both on the same model.
    ChainerStepPanel step (&bare.model, true), grid (&bare.model, false);
    for (auto* p : { &step, &grid })
        p->setSize (381, 20);
    auto& sd = bare.model.stepModeData;
    // The expected highlight is the cell rectangle inset by 1 on each side: a 23 x 20 cell at x
    // gives (x + 1, 1, 21, 18).
    const auto cellHighlight = [] (ChainerStepPanel& p, int cell)
    {
        const auto r = p.cellRects[(size_t) cell];
        return juce::Rectangle<float> (r.getX() + 1.0f, r.getY() + 1.0f, r.getWidth() - 2.0f, r.getHeight() - 2.0f);
    };

    struct Case
    {
        int running, cell; // cell -1: no highlight
    };
    // At 381 wide the last cell is 15. Steps 16 and 40 are drawn on it, shownStep keeps the raw
    // step, and -1 draws nothing.
    const Case cases[] = { { 5, 5 }, { 0, 0 }, { 15, 15 }, { 16, 15 }, { 40, 15 }, { -1, -1 } };
    sd.chainerOn = true;
    for (const auto& c : cases)
    {
        // Both mode data blocks are set, since each panel reads the one matching its mode.
        sd.chainerStep.store (c.running);
        bare.model.gridSeqData.chainerStep.store (c.running);
        for (auto* p : { &step, &grid })
        {
            // The timer callback is called directly with the step timer's id, so no real timer is
            // needed.
            p->timerCallback (ChainerStepPanel::stepTimer);
            SCOPED_TRACE (juce::String (p->stepMode ? "step " : "grid ") + juce::String (c.running));
            EXPECT_EQ (p->shownStep, c.running);
            if (c.cell < 0)
                EXPECT_TRUE (p->highlight.getPath().isEmpty());
            else
                EXPECT_EQ (p->highlight.getPath().getBounds(), cellHighlight (*p, c.cell));
        }
    }

    // Step mode with the chainer off keeps what it showed; too narrow a row is left alone.
    sd.chainerStep.store (3);
    step.timerCallback (ChainerStepPanel::stepTimer);
    sd.chainerOn = false;
    sd.chainerStep.store (9);
    // With the chainer off, a step-mode panel ignores the new step 9 and keeps showing 3.
    step.timerCallback (ChainerStepPanel::stepTimer);
    EXPECT_EQ (step.shownStep, 3);
    sd.chainerOn = true;
    // At 15 wide no cells are laid out, and the step shown is left untouched.
    step.setSize (15, 20);
    step.timerCallback (ChainerStepPanel::stepTimer);
    EXPECT_EQ (step.shownStep, 3);
    EXPECT_TRUE (step.cellRects.empty());
}

TEST (ChainerHighlight, HiddenPanelStopsPollingAndClears)
{
    vxtest::BareModel bare;
    ChainerStepPanel panel (&bare.model, true);
    panel.setSize (381, 20);
    // The visibility timer is already running after construction and sizing.
    EXPECT_TRUE (panel.isTimerRunning (ChainerStepPanel::visibilityTimer));
    bare.model.stepModeData.chainerOn = true;
    bare.model.stepModeData.chainerStep.store (7);
    panel.startTimer (ChainerStepPanel::stepTimer, ChainerStepPanel::stepPollMs);
    panel.timerCallback (ChainerStepPanel::stepTimer);
    ASSERT_EQ (panel.shownStep, 7);

    // The panel has no parent, so the visibility tick finds it hidden. It then stops step polling,
    // resets shownStep to -1 and clears the highlight.
    panel.timerCallback (ChainerStepPanel::visibilityTimer); // never on screen here
    EXPECT_FALSE (panel.isTimerRunning (ChainerStepPanel::stepTimer));
    EXPECT_EQ (panel.shownStep, -1);
    EXPECT_TRUE (panel.highlight.getPath().isEmpty());
}

class ChainerInEditor : public vxtest::EditorFixture
{
};

TEST_F (ChainerInEditor, OpenPopupKeepsEditingAfterAStateLoad)
{
    auto& strip = editor->mainPanel->centrePanel.stepModePanel.patternPanel;
    // The SafePointer turns null if the cell is deleted, which the waits below allow for.
    juce::Component::SafePointer<ChainerStepUnit> cell (strip.chainerPanel.cells[4]);
    auto popup = cell->makePopup();

    // A preset that chains pattern B1 x3 on this step.
    juce::MemoryBlock chunk;
    // setValueNotifyingHost takes a normalised value, so plain 9 and 2 are converted first.
    processor->paramState.getParameter ("W_s14")->setValueNotifyingHost (processor->paramState.getParameter ("W_s14")->convertTo0to1 (9.0f));
    processor->paramState.getParameter ("W_t14")->setValueNotifyingHost (processor->paramState.getParameter ("W_t14")->convertTo0to1 (2.0f));
    // The chunk holds B1 x3. W_s14 is then cleared, so only the load can bring the pattern back.
    processor->getStateInformation (chunk);
    processor->paramState.getParameter ("W_s14")->setValueNotifyingHost (0.0f);
    vxtest::runMessages (50);
    ASSERT_NE (cell, nullptr);
    ASSERT_EQ (cell->shownPattern, "--");

    processor->setStateInformation (chunk.getData(), (int) chunk.getSize());
    // Waits up to 10000 ms. The condition also ends the wait if the cell disappears, which the
    // next assertion then reports.
    EXPECT_TRUE (vxtest::runMessagesUntil ([&]
    {
        return cell == nullptr || (cell->shownPattern == "B1" && cell->shownRepeat == "x3" && popup->patternMenu.getSelectedItemIndex() == 9);
    }, 10000));
    ASSERT_NE (cell, nullptr);
    EXPECT_EQ (cell->shownPattern, "B1");
    EXPECT_EQ (cell->shownRepeat, "x3");
    EXPECT_EQ (popup->patternMenu.getSelectedItemIndex(), 9) << "the pop-up shows the loaded step";

    // Index 32 is the last item, D8.
    popup->patternMenu.setSelectedItemIndex (32, juce::sendNotificationSync);
    const auto* p = processor->paramState.getParameter ("W_s14");
    EXPECT_EQ (p->convertFrom0to1 (p->getValue()), 32.0f) << "and its edits still reach the parameter";
    EXPECT_EQ (cell->shownPattern, "D8");
    popup.reset();
}

TEST_F (ChainerInEditor, ClickOnAnEnabledCellOpensItsPopupOnTheEditor)
{
    auto& strip = editor->mainPanel->centrePanel.stepModePanel.patternPanel;
    // The cell is checked only after W_p is set to its normalised maximum.
    processor->paramState.getParameter ("W_p")->setValueNotifyingHost (1.0f);
    vxtest::runMessages (50);
    juce::Component::SafePointer<ChainerStepUnit> cell (strip.chainerPanel.cells[2]);
    ASSERT_TRUE (cell->isEnabled());
    EXPECT_TRUE (cell->openPopup());
    juce::Component::SafePointer<juce::CallOutBox> box (cell->openBox);
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getParentComponent(), editor.get());
    auto* content = dynamic_cast<ChainerStepPopup*> (box->getChildComponent (0));
    ASSERT_NE (content, nullptr);
    // The content is sized as fractions of the editor and truncated to int: 9 % of the width and
    // 11 % of the height.
    EXPECT_EQ (content->getWidth(), (int) (0.09f * (float) editor->getWidth()));
    EXPECT_EQ (content->getHeight(), (int) (0.11f * (float) editor->getHeight()));
    // Whether the box survives the desktop's focus or not, its content reports closing once.
    box->dismiss();
    EXPECT_TRUE (vxtest::runMessagesUntil ([&] { return cell == nullptr || (cell->popupsClosed >= 1 && cell->openBox == nullptr); }, 10000));
    // Drains the queue, so a second close report would already have been counted.
    vxtest::drainMessages();   // a second close report would be posted by now
    ASSERT_NE (cell, nullptr);
    EXPECT_EQ (cell->popupsClosed, 1);
    EXPECT_EQ (cell->openBox, nullptr);
}
