/*
 * Tests the editor shell on a live processor: the menu bar's layout and preset name, saving
 * presets with an overwrite question placed at the Save-as button, menu commands for loading,
 * stepping, resizing and the About window, drops of good and bad files, painting, the mode
 * selector bound to the state tree, closing with a box open, and the slicer tab restored on
 * opening. The local ShellTest adds slotTree, which reaches the per-slot subtree under slicertree
 * where a dropped file's name is kept as E_0_fname. Many checks first run vxtest::runMessages,
 * because the values they read change on the message loop.
 */
#include "gui/shell/MenuPanel.h"
#include "gui/shell/VxMessageWindow.h"
#include "ShellTestKit.h"
#include "support/Artefacts.h"
#include "support/EditorFixture.h"
#include "support/MessagePump.h"
#include "support/SampleFiles.h"
#include "support/ScopedHome.h"

#include <gtest/gtest.h>

namespace
{
// A short stereo sine at 44.1 kHz; a frame count of 0 gives a file that holds no audio.
juce::File writeWav (const juce::File& file, int frames)
{
    return vxtest::writeSineWav (file, 44100.0, 2, frames, 0.03f);
}

using shelltest::findChild;

class ShellTest : public shelltest::ShellTest
{
protected:
    // slot is zero-based: slot 0 maps to unit1tree.
    juce::ValueTree slotTree (int slot)
    {
        return processor->masterTree.getChildWithName ("slicertree").getChildWithName ("unit" + juce::String (slot + 1) + "tree");
    }
};
} // namespace

TEST (MenuBar, CellsAtTheDesignSizeAndWhenNarrow)
{
    MenuPanel bar;
    bar.setSize (853, 24);
    EXPECT_EQ (bar.productLabel.getBounds(), juce::Rectangle<int> (15, 4, 81, 17));
    EXPECT_EQ (bar.makerLabel.getBounds(), juce::Rectangle<int> (754, 4, 84, 17));
    // At 853 wide the cells run edge to edge: version at 96 plus 78 ends at 174 where Menu starts,
    // and Save as ends at 754 where the maker label starts.
    const struct
    {
        juce::TextButton* button;
        int x, width;
    } cells[] = { { &bar.versionLabel, 96, 78 },  { &bar.menuButton, 174, 54 }, { &bar.presetButton, 228, 241 },
                  { &bar.previousButton, 469, 29 }, { &bar.nextButton, 498, 29 }, { &bar.saveButton, 527, 54 },
                  { &bar.saveAsButton, 581, 173 } };
    for (const auto& c : cells)
        EXPECT_EQ (c.button->getBounds(), juce::Rectangle<int> (c.x, 4, c.width, 17)) << c.button->getButtonText();
    // Undo and redo get no room at this size.
    EXPECT_TRUE (bar.undoButton.getBounds().isEmpty());
    EXPECT_TRUE (bar.redoButton.getBounds().isEmpty());
    EXPECT_EQ (bar.versionLabel.getButtonText(), "ver 1.0.5");

    // A middle area 10 wide: version 1, Menu 0, preset 3, arrows 0, Save 0, Save as 6.
    bar.setSize (16, 24);
    // The seven widths add up to 10, so the whole middle area is handed out, most of it to the
    // preset and Save-as cells.
    const int widths[] = { 1, 0, 3, 0, 0, 0, 6 };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (cells[i].button->getWidth(), widths[i]) << i;

    // A zero height collapses every cell's height as well.
    bar.setSize (100, 0);
    for (const auto& c : cells)
        EXPECT_EQ (c.button->getHeight(), 0);
}

TEST (MenuBar, PresetNameFollowsTheValue)
{
    MenuPanel bar;
    juce::Value name (juce::var ("First"));
    bar.setPresetNameValue (name);
    EXPECT_EQ (bar.presetButton.getButtonText(), "First");
    // The button follows the Value only once the message loop has run, hence runMessages before
    // each check.
    name = "Kick";
    vxtest::runMessages (20);
    EXPECT_EQ (bar.presetButton.getButtonText(), "Kick");
    // An empty name blanks the button rather than keeping the last name.
    name = "";
    vxtest::runMessages (20);
    EXPECT_EQ (bar.presetButton.getButtonText(), "");
}

TEST_F (ShellTest, SaveChoicesReachThePresetFilesAndTheQuestionPointsAtSaveAs)
{
    // The .zip extension is added to the chosen name, and the bar shows the new preset name once
    // messages run.
    editor->presetSaveAsChosen (folder.getChildFile ("Kick"), false);
    const auto kick = folder.getChildFile ("Kick.zip");
    ASSERT_TRUE (kick.existsAsFile());
    vxtest::runMessages (20);
    EXPECT_EQ (editor->mainPanel->menuBar.presetButton.getButtonText(), "Kick");

    // Choosing it again asks first, in a box pointing at the Save-as button.
    const auto sample = writeWav (home.folder.getChildFile ("s.wav"), 4000);
    // A sample in slot 0, with its name in the slot tree, gives the archive something to hold as
    // unit1.
    processor->loadSampleFile (sample, 0, false, true);
    slotTree (0).setProperty ("E_0_fname", sample.getFullPathName(), nullptr);
    editor->presetSaveAsChosen (folder.getChildFile ("Kick.zip"), true);
    // While the question is open, the editor keeps the path it will write to.
    EXPECT_EQ (editor->chosenSavePath, kick.getFullPathName());
    auto* box = findChild<juce::CallOutBox> (*editor);
    ASSERT_NE (box, nullptr);
    auto* question = findChild<VxOverWritePresetWndw2> (*box);
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->questionText(), "\"Kick.zip\"  already exists.");
    // The question is 19% of the 1280 design width: 0.19 × 1280 = 243.2, truncated to 243.
    EXPECT_EQ (question->getWidth(), (int) (0.19f * 1280.0f));
    juce::Rectangle<int> saveAs;
    editor->mainPanel->menuBar.getSaveAsButtonPos (saveAs);
    // getLocalArea maps the Save-as rectangle from the bar's coordinates into the editor's, so it
    // can be compared with the box.
    const auto target = editor->getLocalArea (&editor->mainPanel->menuBar, saveAs);
    EXPECT_GT (target.getX(), 230 + 86) << "in the editor's coordinates, right of the browser and the bar's start";
    // The box's centre only has to lie within one question width of the button on either side.
    EXPECT_TRUE (box->getBounds().getCentreX() > target.getX() - question->getWidth()
                 && box->getBounds().getCentreX() < target.getRight() + question->getWidth());

    // Overwrite keeps what the dialog asked for: the samples go in. Pressed at once, before the
    // message loop runs: a framework-launched box closes itself when this process is not in front.
    question->overwriteButton.onClick();
    // Messages run before the archive is read back and checked for a unit1 entry.
    vxtest::runMessages (50);
    juce::ZipFile zip (kick);
    EXPECT_NE (zip.getEntry ("unit1", false), nullptr);
}

TEST_F (ShellTest, MenuItemsLoadPresetsResizeAndShowAbout)
{
    // Only B is saved with parameter 5 at 0.9; the value is then set to 0.1, so each load shows
    // whether it came from A or B.
    editor->presetSaveAsChosen (folder.getChildFile ("A"), false);
    processor->setValueToValueTree (5, 0.9f);
    editor->presetSaveAsChosen (folder.getChildFile ("B"), false);
    processor->setValueToValueTree (5, 0.1f);

    // With the list cleared, menuItemSelected rebuilds it from the folder, where A comes before B,
    // so id 1 is A.
    editor->presetList.clear();
    editor->menuItemSelected (1); // A, by the rebuilt sorted list
    float value = 0.0f;
    processor->getValueFromValueTree (value, 5);
    EXPECT_NE (value, 0.9f);
    EXPECT_EQ (processor->curPresetPath, folder.getChildFile ("A.zip").getFullPathName());
    EXPECT_TRUE (editor->isTimerRunning (Tromblet2AudioProcessorEditor::presetLoadedTimer));

    // Stepping forward goes from A to B, and from B it wraps back to A, as the folder holds only
    // these two.
    editor->presetArrow (1);
    EXPECT_EQ (processor->curPresetPath, folder.getChildFile ("B.zip").getFullPathName());
    processor->getValueFromValueTree (value, 5);
    EXPECT_NEAR (value, 0.9f, 1.0e-4f);
    editor->presetArrow (1);
    EXPECT_EQ (processor->curPresetPath, folder.getChildFile ("A.zip").getFullPathName()) << "wraps to the first";

    // Item 15 scales the 1280 by 780 design size by 1.2 to 1536 by 936; resetting gives 768 wide,
    // a scale of 0.6.
    editor->menuItemSelected (VxMainMenuHandler::idResizeFirst + 15);
    EXPECT_EQ (editor->getBounds().getWidth(), 1536);
    EXPECT_EQ (editor->getHeight(), 936);
    editor->menuItemSelected (VxMainMenuHandler::idResetWindowSize);
    EXPECT_EQ (editor->getWidth(), 768);

    // About covers the whole editor and comes after the main panel in child order, so it is drawn
    // on top.
    editor->menuItemSelected (VxMainMenuHandler::idAbout);
    auto* about = dynamic_cast<VxMessageWindow*> (editor->messageWindow.get());
    ASSERT_NE (about, nullptr);
    EXPECT_EQ (about->getBounds(), editor->getLocalBounds());
    EXPECT_GT (editor->getIndexOfChildComponent (about), editor->getIndexOfChildComponent (editor->mainPanel.get()));
    // A negative id goes through menuItemSelected before the window is closed and its pointer
    // checked for null.
    editor->menuItemSelected (-5);
    editor->closeMessageWndw();
    EXPECT_EQ (editor->messageWindow, nullptr);
}

TEST_F (ShellTest, AFailedDropKeepsTheSlotsNameAndAStateFileDropChangesNothing)
{
    const auto good = writeWav (home.folder.getChildFile ("good.wav"), 4000);
    editor->filesDropped ({ good.getFullPathName() }, 0, 0);
    EXPECT_EQ (slotTree (0)["E_0_fname"].toString(), good.getFullPathName());

    // Looks like audio but holds none: the processor refuses it and the name stays.
    const auto broken = home.folder.getChildFile ("broken.wav");
    broken.replaceWithText ("RIFF\x10\0\0\0WAVEjunk");
    EXPECT_FALSE (processor->loadSampleFile (broken, 0, true, true));
    // A WAV with zero frames is then dropped, and the slot still holds the good file's name.
    const auto empty = writeWav (home.folder.getChildFile ("empty.wav"), 0);
    editor->filesDropped ({ empty.getFullPathName() }, 0, 0);
    EXPECT_EQ (slotTree (0)["E_0_fname"].toString(), good.getFullPathName());

    // The whole preset XML is compared before and after, so any change anywhere in the state shows
    // up.
    const auto before = processor->getXmlStateForSaveingPreset ({}, false, {}, false).toString();
    const auto stateFile = home.folder.getChildFile ("x.tromblet2free");
    stateFile.replaceWithText ("<TROMBLET2FREE><mastertree/></TROMBLET2FREE>");
    editor->filesDropped ({ stateFile.getFullPathName() }, 0, 0);
    EXPECT_EQ (processor->getXmlStateForSaveingPreset ({}, false, {}, false).toString(), before);
}

TEST_F (ShellTest, PaintsTheMainPanelAtTheDesignSize)
{
    processor->setPresetName ("Kick");
    vxtest::runMessages (20);
    auto& panel = *editor->mainPanel;
    // At scale 1 the snapshot is exactly as wide as the panel, 1050 pixels.
    const auto image = panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (image.getWidth(), 1050);
    EXPECT_TRUE (vxtest::savePng (image, "main-panel.png"));
    EXPECT_TRUE (vxtest::savePng (editor->createComponentSnapshot (editor->getLocalBounds()), "editor-shell.png"));
    // The menu strip is drawn over the panel's black between its rounded ends.
    EXPECT_NE (image.getPixelAt (86 + 300, 15).getARGB(), 0xff121212u);
}

TEST_F (ShellTest, TheModeSelectorFollowsTheStateTree)
{
    // Attaching the panels through the command message binds the mode selector to the tree.
    editor->handleCommandMessage (Tromblet2AudioProcessorEditor::cmdAttachPanels);
    auto& mode = editor->mainPanel->modeSelector;
    EXPECT_TRUE (mode.getBounds().isEmpty()) << "built and bound, never shown";
    auto slicer = processor->masterTree.getChildWithName ("slicertree");
    // Z_m at 1 selects the second mode; after messages run, the selector and the lower areas
    // follow it, with lower190Rect shown and lowerBandRect hidden.
    slicer.setProperty ("Z_m", 1, nullptr);
    vxtest::runMessages (50);
    EXPECT_EQ (mode.getCurActiveButtonIndex(), 1);
    EXPECT_TRUE (mode.buttons[1].getToggleState());
    EXPECT_FALSE (mode.buttons[0].getToggleState());
    EXPECT_TRUE (editor->mainPanel->lower190Rect.isVisible());
    EXPECT_FALSE (editor->mainPanel->lowerBandRect.isVisible());
}

TEST_F (ShellTest, ClosingTheEditorTakesItsOpenBoxWithIt)
{
    editor->presetSaveAsChosen (folder.getChildFile ("Kick"), false);
    // The second save to the same name finds Kick.zip already there and opens the modal question
    // box.
    editor->presetSaveAsChosen (folder.getChildFile ("Kick"), false);
    ASSERT_NE (findChild<juce::CallOutBox> (*editor), nullptr);
    EXPECT_GT (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    // Destroying the editor has to dismiss the box; the message runs let the modal manager drop
    // it.
    editor.reset();
    vxtest::runMessages (100);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST_F (ShellTest, TheSlicerShowsTheStoredSlotShortlyAfterOpening)
{
    // Parameter 0 at 1.0 stores the second slot before a new editor is made; its slicer shows tab
    // 1 only after messages have run for a while.
    processor->setValueToValueTree (0, 1.0f);
    editor.reset (dynamic_cast<Tromblet2AudioProcessorEditor*> (processor->createEditor()));
    vxtest::runMessages (400);
    EXPECT_EQ (editor->mainPanel->slicerView.tabs.getCurrentTabIndex(), 1);
}
