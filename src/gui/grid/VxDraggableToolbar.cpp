#include "gui/grid/VxDraggableToolbar.h"

#include "gui/grid/FxOrderHosts.h"

void VxDraggableToolbar::updateButtonText (juce::ValueTree tree)
{
    for (int i = 0; i < getNumItems(); ++i)
        if (auto* item = getItemComponent (i))
            item->setButtonText (tree.getProperty ("unitlabel" + juce::String (item->getItemId()), "----").toString());
}

void VxDraggableToolbar::resized()
{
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
    juce::Toolbar::itemDropped (details);
    notifyOwner();
}

void VxDraggableToolbar::notifyOwner()
{
    if (auto* grid = findParentComponentOfClass<VxGridFxOrderHost>())
        grid->orderChanged();
    else if (auto* step = findParentComponentOfClass<VxStepFxOrderHost>())
        step->orderChanged();
}
