#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A framework toolbar whose items are put in order by dragging them. It keeps an item that is
    dragged out of it, lays its items out without animation on resize, and tells its owner
    (found through the host interfaces of FxOrderHosts.h) after every drop or drag exit.
    It never touches the process-wide default look-and-feel: other editors may be using it. */
class VxDraggableToolbar : public juce::Toolbar
{
public:
    VxDraggableToolbar() = default;
    ~VxDraggableToolbar() override = default;

    /** Every item's caption becomes the tree's "unitlabel" + item id, "----" when missing. */
    void updateButtonText (juce::ValueTree tree);

    void resized() override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

private:
    void notifyOwner();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxDraggableToolbar)
};
