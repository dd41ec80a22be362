// Draws unit A's level lane with the mouse in the editor's lane frame: the lane list's Step
// Control button of "Level" switches it on and shows its page, then steps 0 to 7 are dragged at
// unity (two thirds up the bars) and steps 8 to 15 to the floor (silent).
#include "EditorOps.h"

#include "gui/step/PrmLaneUnit.h"

#include <iostream>

namespace
{
juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> pos, bool down)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::ModifierKeys mods (down ? juce::ModifierKeys::leftButtonModifier : 0);
    return { juce::Desktop::getInstance().getMainMouseSource(), pos, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, pos, now, 1, false };
}

/** One drag across steps first..last at height y: press in the first bar, move through the rest. */
void dragAcross (Mslider& bars, int first, int last, float y)
{
    const float pitch = (float) VxStepCells::pitch;
    bars.mouseMove (mouseAt (bars, { first * pitch + 0.5f * pitch, y }, false));
    bars.mouseDown (mouseAt (bars, { first * pitch + 0.5f * pitch, y }, true));
    for (int s = first; s <= last; ++s)
        for (float dx : { 10.0f, 30.0f, 50.0f })
            bars.mouseDrag (mouseAt (bars, { s * pitch + dx, y }, true));
    bars.mouseUp (mouseAt (bars, { last * pitch + 0.5f * pitch, y }, false));
}
} // namespace

static vxeditops::Registration drawLevelLane ("draw-level-lane", [] (Tromblet2AudioProcessor&,
                                                                     Tromblet2AudioProcessorEditor& editor, const juce::StringArray&) {
    auto& frame = editor.mainPanel->centrePanel.stepModePanel.laneFrame;
    // What the processor's "attach the panels" command does for an editor a host opened: the
    // panels bind to the restored state.
    if (! frame.stateTree.getChildWithName ("stepmodetree").isValid())
        editor.handleCommandMessage (Tromblet2AudioProcessorEditor::cmdAttachPanels);

    // Row 1 of the lane list is "Level", whose page is tab 1.
    constexpr int levelRow = 1;
    frame.laneList.rows[levelRow]->stepButton.triggerClick();
    vxeditops::runMessages (200);
    auto* lane = dynamic_cast<PrmLaneUnit*> (frame.getPage (levelRow));
    if (lane == nullptr || ! lane->isStepControlOn() || ! lane->mslider.isVisible())
    {
        std::cerr << "level lane page " << (lane != nullptr) << ", Step Control " << (lane != nullptr && lane->isStepControlOn())
                  << ", bars shown " << (lane != nullptr && lane->mslider.isVisible()) << "\n";
        return false;
    }

    auto& bars = lane->mslider;
    const float h = (float) bars.getHeight();
    dragAcross (bars, 0, 7, h * (1.0f - 0.6667f));
    dragAcross (bars, 8, 15, h + 10.0f);
    vxeditops::runMessages (100);
    return true;
});
