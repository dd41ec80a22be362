// Draws unit A's level lane with the mouse: Step Control on, steps 0 to 7 dragged at unity
// (two thirds up the bars) and steps 8 to 15 dragged to the floor (silent).
// The lane editor stands on the editor's own state, inside the editor window.
#include "EditorOps.h"

#include "gui/step/PrmLaneUnit.h"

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

static vxeditops::Registration drawLevelLane ("draw-level-lane", [] (Tromblet2AudioProcessor& processor,
                                                                     Tromblet2AudioProcessorEditor& editor, const juce::StringArray&) {
    PrmLaneUnit lane (0, LaneTable::level, processor.masterData);
    editor.addAndMakeVisible (lane);
    lane.setBounds (0, 0, 928, 225);
    lane.setValueTree (processor.masterTree);
    vxeditops::runMessages (50);

    if (! lane.stepButton.getToggleState())
        lane.stepButton.triggerClick();
    vxeditops::runMessages (100);
    if (! lane.isStepControlOn() || ! lane.mslider.isVisible())
        return false;

    auto& bars = lane.mslider;
    const float h = (float) bars.getHeight();
    dragAcross (bars, 0, 7, h * (1.0f - 0.6667f));
    dragAcross (bars, 8, 15, h + 10.0f);
    vxeditops::runMessages (100);
    editor.removeChildComponent (&lane);
    return true;
});
