#pragma once

#include "gui/grid/GridPanelKit.h"
#include "params/VxStateTreeSchema.h"
#include "support/MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vxtest
{
/** Puts a component on the (virtual) desktop for the life of the scope, so that it counts as
    showing; it never asks for focus. */
struct OnDesktop
{
    explicit OnDesktop (juce::Component& c) : comp (&c)
    {
        c.setVisible (true);
        c.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    }
    ~OnDesktop()
    {
        if (comp != nullptr)
            comp->removeFromDesktop();
    }
    juce::Component::SafePointer<juce::Component> comp;
};

inline juce::ValueTree modTree (juce::ValueTree root, int track)
{
    return root.getChildWithName (vx::stateTree::gridTreeType)
        .getChildWithName (vx::stateTree::gridTrackSettingTreeType)
        .getChildWithName (vx::stateTree::modTreeType (track + 1));
}

inline juce::ValueTree trackTree (juce::ValueTree root, int track)
{
    return root.getChildWithName (vx::stateTree::gridTreeType)
        .getChildWithName (vx::stateTree::gridTrackSettingTreeType)
        .getChildWithName (vx::stateTree::trackTreeType (track + 1));
}

/** The text the slider's value box shows now. */
inline juce::String valueBoxText (juce::Slider& s)
{
    for (auto* c : s.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (c))
            return label->getText();
    return "<no value box>";
}

/** A user click: the button handles it on the message loop, as a real click would; waits
    until its toggle state has flipped. */
inline bool clickAndWait (juce::Button& b)
{
    const bool before = b.getToggleState();
    b.triggerClick();
    return runUntil ([&] { return b.getToggleState() != before; });
}
} // namespace vxtest
