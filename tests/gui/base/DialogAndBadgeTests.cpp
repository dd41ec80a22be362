/*
 * Exercises the confirmation dialog, the draggable modulator badge and the pattern snapshot
 * buttons, some of them inside an editor fixture that supplies editor and processor. For the
 * dialog it checks the layout, the text path and the modal result. For the badge it checks the
 * geometry, the label sizing and the hover value published through VxEditorLink. For the snapshot
 * buttons it checks copy and paste, which address a pattern as bank × 8 + position and keep a
 * separate copy source for each store. Menu choices go straight through applyMenuResult, and
 * runMessages drains the message loop so that asynchronous clicks and callbacks arrive.
 */
#include "gui/base/ConfirmWindow.h"
#include "gui/laf/VxFonts.h"
#include "gui/base/DdItem.h"
#include "gui/base/SnapButtonBase.h"
#include "gui/base/VxWidgetHosts.h"

#include "support/EditorFixture.h"
#include "support/MessagePump.h"
#include "support/WidgetKit.h"
#include "support/XErrors.h"

#include <gtest/gtest.h>

using Rect = juce::Rectangle<int>;

TEST (ConfirmWindow, LayoutAndResults)
{
    vxtest::ignoreHarmlessXErrors();
    for (int which : { 0, 1 })
    {
        ConfirmWindow window;
        window.setBounds (0, 0, 292, 100);
        // At 292 × 100 the text box and the two buttons sit at fixed positions, with OK as the
        // wider button.
        EXPECT_EQ (window.getTextBox(), juce::Rectangle<float> (9, 12, 268, 24));
        EXPECT_EQ (window.cancelButton.getBounds(), Rect (12, 56, 68, 32));
        EXPECT_EQ (window.okButton.getBounds(), Rect (104, 56, 176, 32));
        EXPECT_FALSE (window.textPath.getPath().isEmpty());

        int result = -1;
        // Cancel reports 0 and OK reports 1, so which both picks the button and names the expected
        // result.
        window.enterModalState (false, juce::ModalCallbackFunction::create ([&result] (int r) { result = r; }), false);
        (which == 1 ? window.okButton : window.cancelButton).triggerClick();
        // The modal callback arrives through the message loop.
        vxtest::runMessages (50);
        EXPECT_EQ (result, which);
    }
}

TEST (ConfirmWindow, TheQuestionIsSetAtPointHeightSixteen)
{
    vxtest::ignoreHarmlessXErrors();
    ConfirmWindow window;
    window.setDispText ("H");
    window.setBounds (0, 0, 292, 100);
    // Set at a height of 16 rather than 16 points, the question comes out smaller by the
    // face's height-to-points factor.
    juce::GlyphArrangement atHeight;
    atHeight.addLineOfText (juce::Font (VxFonts::forName ("Medium")).withHeight (16.0f), "H", 0.0f, 0.0f);
    const auto drawn = window.textPath.getPath().getBounds().getHeight();
    // A capital H set at 16 points draws about 12 px tall.
    EXPECT_NEAR (drawn, 11.98f, 0.3f);
    juce::Path plain;
    atHeight.createPath (plain);
    EXPECT_GT (drawn, 1.1f * plain.getBounds().getHeight());
}

TEST (DdItem, SplitsIntoIconAndLabel)
{
    DdItem one ("lfo1", "1", juce::Colour (0xff3ea8fb)), two ("2dlfox1", "X1", juce::Colour (0xff8a75fe));
    one.setSize (60, 20);
    two.setSize (60, 20);
    // A 60-px item splits into two 29.5-px halves, with the label starting at x = 30.
    EXPECT_FLOAT_EQ (one.iconArea.getWidth(), 29.5f);
    EXPECT_FLOAT_EQ (one.labelArea.getWidth(), 29.5f);
    EXPECT_FLOAT_EQ (one.labelArea.getX(), 30.0f);
    // A one-character label is drawn taller than a two-character one and takes 0.6 of the given
    // height.
    EXPECT_GT (one.labelHeight (19.0f), two.labelHeight (19.0f));
    EXPECT_FLOAT_EQ (one.labelHeight (19.0f), 0.6f * 19.0f);
    // The icon bounds are shrunk by 0.01 to allow for float rounding at the edges.
    EXPECT_TRUE (one.iconArea.contains (one.iconPath.getDrawableBounds().reduced (0.01f)));
    EXPECT_FALSE (one.labelPath.getPath().isEmpty());
    EXPECT_EQ (DdItem::makeArrowIcon().getBounds().getWidth(), 1180.0f);
    EXPECT_EQ (one.getTooltip(), "Drag and drop this modulator to a crossed circle next to a parameter for assignment");
}

class BadgeInEditor : public vxtest::EditorFixture
{
};

TEST_F (BadgeInEditor, HoverPublishesTheSourceIndex)
{
    DdItem badge ("sah2", "2", juce::Colour (0xfff58133));
    badge.setBounds (10, 10, 60, 20);
    editor->addAndMakeVisible (badge);
    badge.mouseEnter (vxtest::mouseEventAt (badge, {}));
    // Hovering the badge named sah2 publishes 11 as the hovered modulator source, and leaving
    // resets it to -1.
    EXPECT_EQ ((int) VxEditorLink::hoveredModSrc (*editor).getValue(), 11);
    badge.mouseExit (vxtest::mouseEventAt (badge, {}));
    EXPECT_EQ (VxEditorLink::hoveredModSrc (*editor).getValue().toString(), "-1");
    EXPECT_EQ (badge.iconPath.getFill().colour, juce::Colour (0xfff58133)) << "the icon brightens only while hovered";
    // The badge lives on the stack, so it is detached before it is destroyed.
    editor->removeChildComponent (&badge);
}

namespace
{
// A parent component that answers bank 1 through VxPatternBankHost.
struct PatternPanel : juce::Component, VxPatternBankHost
{
    int getCurActivePatternBank() const override { return bank; }
    int bank = 1;
};
} // namespace

class SnapButton : public vxtest::EditorFixture
{
};

TEST_F (SnapButton, CopyAndPasteAddressBankTimesEightPlusPosition)
{
    SnapButtonBase slot3 (3, true), slot0 (0, true);
    // -1 means nothing has been copied yet.
    EXPECT_EQ (processor->stepCopySrc, -1);
    slot3.applyMenuResult (SnapButtonBase::pasteId, *editor, 1);
    EXPECT_EQ (processor->stepCopySrc, -1) << "Paste without Copy does nothing";
    slot3.applyMenuResult (SnapButtonBase::copyId, *editor, 1);
    // Copy at bank 1, position 3 records 1 × 8 + 3 = 11.
    EXPECT_EQ (processor->stepCopySrc, 11);
    auto& fx = processor->masterData.stepModeData.stepFxData.slots[0];
    fx[11].mix = 0.125f;
    fx[16].mix = 0.75f;
    fx[13].mix = 0.5f;
    // Paste at bank 2, position 0 targets 2 × 8 + 0 = 16 and copies the settings of pattern 11
    // into it.
    slot0.applyMenuResult (SnapButtonBase::pasteId, *editor, 2);
    EXPECT_EQ (fx[16].mix, 0.125f) << "bank 2 slot 0 receives pattern 11";
    EXPECT_EQ (processor->stepCopySrc, 11) << "Paste keeps the copy source for further pastes";
    SnapButtonBase slot5 (5, true);
    // Bank 1, position 5 addresses pattern 13.
    slot5.applyMenuResult (SnapButtonBase::pasteId, *editor, 1);
    EXPECT_EQ (fx[13].mix, 0.125f) << "a second paste copies the same source";
    // Here the target equals the source, 11, so the mix set earlier stays unchanged.
    slot3.applyMenuResult (SnapButtonBase::pasteId, *editor, 1);
    EXPECT_EQ (fx[11].mix, 0.125f) << "pasting onto the copied slot itself does nothing";

    SnapButtonBase grid (5, false);
    grid.applyMenuResult (SnapButtonBase::copyId, *editor, 3);
    // Grid copy at bank 3, position 5 stores 29 in its own field.
    EXPECT_EQ (processor->gridCopySrc, 29);
    EXPECT_EQ (processor->stepCopySrc, 11) << "each store has its own copy source";

    // A grid Paste copies the grid pattern's note blocks into the addressed pattern.
    auto blocks = processor->masterTree.getChildWithName ("gridtree").getChildWithName ("gridptrnmaintree");
    ASSERT_TRUE (blocks.isValid());
    // Grid tree children are named with the index plus one, so pattern 29 is gridptrn30 and the
    // target at bank 0, position 2 is gridptrn3.
    auto source = blocks.getOrCreateChildWithName ("gridptrn30", nullptr);
    source.setProperty ("Y_G_2", "15_0_16", nullptr);
    SnapButtonBase gridTarget (2, false);
    gridTarget.applyMenuResult (SnapButtonBase::pasteId, *editor, 0);
    EXPECT_EQ (blocks.getChildWithName ("gridptrn3")["Y_G_2"].toString(), "15_0_16") << "bank 0 slot 2 receives grid pattern 29";
}

TEST_F (SnapButton, ARightPressOpensTheMenuWithoutSelectingAndTheButtonMayDieUnderIt)
{
    PatternPanel panel;
    panel.setBounds (0, 0, 400, 40);
    editor->addAndMakeVisible (panel);
    auto button = std::make_unique<SnapButtonBase> (2, true);
    button->setClickingTogglesState (true);
    button->setBounds (0, 0, 40, 40);
    panel.addAndMakeVisible (*button);

    // Right press at (5, 5) inside the button.
    button->mouseDown (vxtest::mouseEventAt (*button, { 5, 5 }, vxtest::rightButton));
    // Checked before the message loop runs: a menu closes itself once this process is not in front.
    EXPECT_TRUE (button->isMenuOpen());
    // Neither the release nor the message loop may toggle the button.
    button->mouseUp (vxtest::mouseEventAt (*button, { 5, 5 }, vxtest::rightButton));
    vxtest::runMessages (30);
    EXPECT_FALSE (button->getToggleState()) << "a right press never selects";
    EXPECT_EQ (button->getState(), juce::Button::buttonNormal);

    // Deleting the button while its menu is up must leave no modal component behind once the
    // messages run.
    button.reset();
    vxtest::runMessages (100);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    // The panel lives on the stack, so it is detached before it is destroyed.
    editor->removeChildComponent (&panel);
}
