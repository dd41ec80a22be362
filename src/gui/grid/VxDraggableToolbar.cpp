/*
 * Keeps a drag-to-reorder toolbar of four effect items in a valid order. Stored text is checked
 * with isValidOrder before it is restored. Text read back falls to the default whenever the items
 * are not a valid order. After each drop or drag exit, the nearest enclosing grid or step
 * effect-order host is told.
 */
#include "gui/grid/VxDraggableToolbar.h"

#include "gui/grid/FxOrderHosts.h"

#include <array>

bool VxDraggableToolbar::isValidOrder (const juce::String& text)
{
    if (! text.startsWith ("TB:"))
        return false;
    const auto ids = text.substring (3);
    const auto tokens = juce::StringArray::fromTokens (ids, " ", "");
    // Double, leading and trailing blanks are rejected outright rather than left to the tokeniser.
    if (tokens.size() != numOrderItems || ids.contains ("  ") || ids.startsWith (" ") || ids.endsWith (" "))
        return false;
    std::array<bool, numOrderItems> seen {};
    for (const auto& t : tokens)
    {
        // Digits only, so text such as "2a" fails even though getIntValue would read 2 from it.
        if (t.isEmpty() || ! t.containsOnly ("0123456789"))
            return false;
        const int id = t.getIntValue();
        // seen catches repeated ids; for example, "TB:1 1 3 4" fails at the second 1.
        if (id < 1 || id > numOrderItems || seen[(size_t) (id - 1)])
            return false;
        seen[(size_t) (id - 1)] = true;
    }
    return true;
}

bool VxDraggableToolbar::restoreOrder (juce::ToolbarItemFactory& factory, const juce::String& stored)
{
    const bool valid = isValidOrder (stored);
    // Unreadable or incomplete text restores the default order instead.
    restoreFromString (factory, valid ? stored : defaultOrder);
    return valid;
}

juce::String VxDraggableToolbar::orderText() const
{
    const auto shown = toString();
    return isValidOrder (shown) ? shown : defaultOrder;
}

void VxDraggableToolbar::updateButtonText (juce::ValueTree tree)
{
    for (int i = 0; i < getNumItems(); ++i)
        if (auto* item = getItemComponent (i))
            item->setButtonText (tree.getProperty ("unitlabel" + juce::String (item->getItemId()), "----").toString());
}

void VxDraggableToolbar::resized()
{
    // Items are repositioned without animation.
    updateAllItemPositions (false);
}

void VxDraggableToolbar::itemDragExit (const SourceDetails&)
{
    // The framework would take the dragged item out of the toolbar here; an order needs all four.
    updateAllItemPositions (true);
    notifyOwner();
}

void VxDraggableToolbar::itemDropped (const SourceDetails& details)
{
    // The base class moves the item first, so the owner sees the new order.
    juce::Toolbar::itemDropped (details);
    notifyOwner();
}

void VxDraggableToolbar::notifyOwner()
{
    // The grid host is tried first and the step host second; with neither, nothing is notified.
    if (auto* grid = findParentComponentOfClass<VxGridFxOrderHost>())
        grid->orderChanged();
    else if (auto* step = findParentComponentOfClass<VxStepFxOrderHost>())
        step->orderChanged();
}
