// Edits made in the send-delay and master-effect pop-ups, as a producer makes them: open the
// pop-up from its toggle, move a control, close it.
#include "EditorOps.h"
#include "gui/master/MasterFxPanel.h"
#include "gui/master/SendFxPanel.h"

namespace
{
MasterPanel2& masterPanelOf (Tromblet2AudioProcessorEditor& editor)
{
    return editor.mainPanel->centrePanel.stepModePanel.masterPanel;
}

/** Opens pop-up `index` ("MFX", "DELAY", "REVERB") the way its toggle does. */
bool openPopup (Tromblet2AudioProcessorEditor& editor, int index)
{
    // This editor is not the processor's active one, so the binding a host's start-up would
    // bring is asked for here.
    editor.handleCommandMessage (Tromblet2AudioProcessorEditor::cmdAttachPanels);
    auto& toggle = masterPanelOf (editor).selector.toggles[(size_t) index];
    toggle.setToggleState (true, juce::sendNotificationSync);
    vxeditops::runMessages (400);   // past the sections' deferred set-up
    return masterPanelOf (editor).popupContent != nullptr;
}

float valueArg (const juce::StringArray& args, float fallback)
{
    return args.isEmpty() ? fallback : args[0].getFloatValue();
}
} // namespace

// send-delay-level [level]: unit A's send into the delay, on the DELAY pop-up's level knob.
static vxeditops::Registration sendDelayLevel ("send-delay-level", [] (auto&, auto& editor, const juce::StringArray& args)
{
    if (! openPopup (editor, 1))
        return false;
    juce::Component::SafePointer<SendFxDelayPanel> delay (masterPanelOf (editor).openDelay);
    if (delay == nullptr)
        return false;
    delay->column.knobs[0].setValue (valueArg (args, 0.8f), juce::sendNotificationSync);
    masterPanelOf (editor).closePopup();
    return true;
});

// master-clip [drive]: the clipper switched on with the given drive, on the MFX pop-up.
static vxeditops::Registration masterClip ("master-clip", [] (auto&, auto& editor, const juce::StringArray& args)
{
    if (! openPopup (editor, 0))
        return false;
    auto* panel = dynamic_cast<MasterFxPanel*> (masterPanelOf (editor).popupContent.get());
    if (panel == nullptr)
        return false;
    panel->clip.powerButton.setToggleState (true, juce::sendNotificationSync);
    panel->clip.knobs[0].setValue (valueArg (args, 1.0f), juce::sendNotificationSync);
    masterPanelOf (editor).closePopup();
    return true;
});
