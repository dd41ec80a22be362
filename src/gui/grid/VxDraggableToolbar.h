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

    /** An effect order in the toolbar's text form: "TB:" and the item ids 1 TILT, 2 COMP,
        3 LOFI, 4 DRIVE. */
    static constexpr int numOrderItems = 4;
    static inline const juce::String defaultOrder { "TB:1 2 3 4" };
    /** True for "TB:" followed by the ids 1 to 4, each once, separated by single blanks. */
    static bool isValidOrder (const juce::String& text);

    /** Shows `stored` when it is a valid order and the default order otherwise (the framework
        would leave an unreadable text's items as they were); returns whether it was valid. */
    bool restoreOrder (juce::ToolbarItemFactory& factory, const juce::String& stored);
    /** The order shown, as it is stored: the default while the items are no valid order. */
    juce::String orderText() const;

    /** Every item's caption becomes the tree's "unitlabel" + item id, "----" when missing. */
    void updateButtonText (juce::ValueTree tree);

    void resized() override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

private:
    void notifyOwner();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxDraggableToolbar)
};
