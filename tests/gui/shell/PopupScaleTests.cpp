// Every call-out box the editor opens shows its content at the window's scale and lies inside
// the window, at the smallest default size as well as at large ones.
#include "gui/grid/SampleEditMainPanel.h"
#include "gui/master/ChainerStepPanel.h"
#include "gui/shell/VxMessageWindow.h"
#include "gui/step/PrmLaneUnit.h"
#include "gui/step/PrmStepRows.h"
#include "ShellTestKit.h"
#include "support/Artefacts.h"
#include "support/MessagePump.h"
#include "support/SampleFiles.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using shelltest::findChild;

juce::CallOutBox* openBoxOn (juce::Component& editor)
{
    for (auto* c : editor.getChildren())
        if (auto* box = dynamic_cast<juce::CallOutBox*> (c); box != nullptr && box->isVisible())
            return box;
    return nullptr;
}

class PopupScale : public shelltest::ShellTest
{
protected:
    StepMode_MainPanel& surface() { return editor->mainPanel->centrePanel.stepModePanel; }

    /** Opens one pop-up as its control does and returns its box, read before any message runs:
        a framework-launched box closes itself whenever this process is not in front. */
    struct Popup
    {
        const char* name;
        std::function<juce::CallOutBox*()> open;
    };

    std::vector<Popup> popups()
    {
        return {
            { "MFX", [this] { return openMaster (0); } },
            { "DELAY", [this] { return openMaster (1); } },
            { "REVERB", [this] { return openMaster (2); } },
            { "chainer step",
              [this]
              {
                  auto* cell = surface().patternPanel.chainerPanel.cells[2];
                  return cell->openPopup() ? cell->openBox.getComponent() : nullptr;
              } },
            { "slice lane menu", [this] { return openLaneMenu (surface().sliceLane.unit); } },
            { "lock lane menu", [this] { return openLaneMenu (surface().onOffLane.lockLane); } },
            { "play FX shape chooser",
              [this]
              {
                  auto& frame = surface().laneFrame;
                  frame.tabButtonClicked (playFxLane, true);
                  auto* page = dynamic_cast<PrmLaneUnit*> (frame.getPage (StepMode_StepPrmLane::tabForLane (playFxLane)));
                  auto* cells = page != nullptr ? dynamic_cast<PrmStepPlyFxBtnPanel*> (page->getStepRow()) : nullptr;
                  if (cells == nullptr)
                      return (juce::CallOutBox*) nullptr;
                  cells->cells[5].openShapeSelPanel();
                  return cells->cells[5].chooserBox.getComponent();
              } },
            { "step start/end editor",
              [this]
              {
                  auto& cell = *surface().sliceLane.unit.stepPanels[15];
                  cell.strtEndEditButtonClicked();
                  return cell.editorBox.getComponent();
              } },
            { "preset overwrite question",
              [this]
              {
                  editor->presetSaveAsChosen (folder.getChildFile ("Kick.zip"), false);
                  return openBoxOn (*editor);
              } },
        };
    }

    static juce::CallOutBox* openLaneMenu (LanePanelBase& lane)
    {
        lane.menuButton.setToggleState (true, juce::dontSendNotification);
        lane.menuButton.onClick();
        return lane.getOpenMenu();
    }

    juce::CallOutBox* openMaster (int index)
    {
        auto& master = surface().masterPanel;
        master.selector.toggles[(size_t) index].setToggleState (true, juce::dontSendNotification);
        master.openPopupPanel (index);
        return master.popupBox.get();
    }

    /** Closes every box on the editor and waits until they are gone. */
    bool closeAll()
    {
        surface().masterPanel.closePopup();
        for (auto* c : editor->getChildren())
            if (auto* box = dynamic_cast<juce::CallOutBox*> (c))
                box->dismiss();
        return vxtest::runMessagesUntil ([this] { return findChild<juce::CallOutBox> (*editor) == nullptr; }, 5000);
    }

    static constexpr int playFxLane = 3;
};
} // namespace

TEST_F (PopupScale, EveryCallOutBoxIsDrawnAtTheWindowScaleAndLiesInsideTheWindow)
{
    editor->handleCommandMessage (Tromblet2AudioProcessorEditor::cmdAttachPanels);
    // A chainer step opens only while the chainer is on; the overwrite question needs a preset to overwrite.
    processor->paramState.getParameter ("W_p")->setValueNotifyingHost (1.0f);
    editor->presetSaveAsChosen (folder.getChildFile ("Kick"), false);
    ASSERT_TRUE (folder.getChildFile ("Kick.zip").existsAsFile());
    vxtest::runMessages (50);

    // For the pictures: the browser lists a folder of loops with one chosen.
    auto& browser = editor->browser;
    const auto loops = home.folder.getChildFile ("loops");
    loops.createDirectory();
    for (auto* name : { "Break 120.wav", "Kick.wav", "Snare roll.wav" })
        vxtest::writeSineWav (loops.getChildFile (name), 8000.0, 1, 1600, 0.2f, 0.3f);
    ASSERT_TRUE (vxtest::runMessagesUntil ([&] { return ! browser.isTimerRunning (BrowserMainPanel::openTimer)
                                                        && ! browser.isTimerRunning (BrowserMainPanel::recallTimer); }, 10000));
    browser.showFolder (loops);
    ASSERT_TRUE (vxtest::runMessagesUntil ([&] { return ! browser.folderList.isStillLoading() && browser.listView.getNumRowsInTree() == 3; }, 10000));
    browser.listView.setSelectedFile (loops.getChildFile ("Kick.wav"));

    for (float scale : { 0.6f, 1.0f, 1.5f })
    {
        editor->setSize ((int) (Tromblet2AudioProcessorEditor::baseWidth * scale), (int) (Tromblet2AudioProcessorEditor::baseHeight * scale));
        const auto window = editor->getScreenBounds();
        for (const auto& popup : popups())
        {
            SCOPED_TRACE (juce::String (popup.name) + " at scale " + juce::String (scale));
            juce::Component::SafePointer<juce::CallOutBox> box (popup.open());
            ASSERT_NE (box.getComponent(), nullptr) << "the pop-up opened";
            ASSERT_EQ (box->getParentComponent(), editor.get());
            auto* content = box->getChildComponent (0);
            ASSERT_NE (content, nullptr);

            EXPECT_TRUE (window.contains (box->getScreenBounds()))
                << "box " << box->getScreenBounds().toString() << " in window " << window.toString();
            const auto shown = editor->getLocalArea (content, content->getLocalBounds().toFloat());
            EXPECT_NEAR (shown.getWidth(), scale * (float) content->getWidth(), 1.0f) << "content drawn at the window's scale";
            EXPECT_NEAR (shown.getHeight(), scale * (float) content->getHeight(), 1.0f);
            EXPECT_TRUE (window.contains (editor->localAreaToGlobal (shown.getSmallestIntegerContainer())));
            if (juce::String (popup.name) == "DELAY" && scale < 1.2f)
            {
                EXPECT_TRUE (vxtest::savePng (editor->createComponentSnapshot (editor->getLocalBounds()),
                                              "editor-delay-open-" + juce::String (scale, 1) + ".png"));
            }

            ASSERT_TRUE (closeAll()) << "the box closed";
            surface().laneFrame.pages.setCurrentTabIndex (0);
        }
    }
}
