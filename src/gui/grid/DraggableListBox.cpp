/*
 * Rows drag themselves through the nearest parent DragAndDropContainer, and each row is also a
 * drop target. While a row is dragged over another, the target marks its top or bottom edge
 * depending on which half the pointer is in. On drop, it asks the item data to move the source row
 * before or after itself and schedules a deferred rebuild. The model makes a new row component on
 * every refresh.
 */
#include "gui/grid/DraggableListBox.h"

namespace
{
constexpr juce::uint32 boxColour = 0xff0000ff, insertColour = 0xfffff352;
} // namespace

void DraggableListBox::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (boxColour));
}

DraggableListBoxItem::DraggableListBoxItem (DraggableListBox& box, DraggableListBoxItemData& data, int row)
    : rowNum (row), modelData (data), listBox (box)
{
}

void DraggableListBoxItem::mouseEnter (const juce::MouseEvent&)
{
    // The cursor is saved on enter and restored on exit, so the drag-hand cursor does not stay on
    // the row.
    savedCursor = getMouseCursor();
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

void DraggableListBoxItem::mouseExit (const juce::MouseEvent&)
{
    setMouseCursor (savedCursor);
}

void DraggableListBoxItem::mouseDrag (const juce::MouseEvent&)
{
    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
        container->startDragging (dragDescription, this, juce::ScaledImage(), false);
}

void DraggableListBoxItem::paint (juce::Graphics& g)
{
    modelData.paintContents (rowNum, g, getLocalBounds());
    if (! (insertAfter || insertBefore))
        return;
    const auto b = getLocalBounds().toFloat();
    // The insert line is at most 1 px thick and inset by 5% of the width on each side; it sits on
    // the bottom edge for insertAfter and on the top edge otherwise.
    const float H = juce::jmax (b.getHeight(), 0.0f), thickness = juce::jmin (H, 1.0f);
    const float w = b.getWidth();
    const float y = insertAfter ? b.getY() + H - thickness : b.getY();
    g.setColour (juce::Colour (insertColour));
    g.fillRect (b.getX() + 0.05f * w, y, juce::jmax (w - 0.1f * w, 0.0f), thickness);
}

void DraggableListBoxItem::updateInsertLines (const SourceDetails& details)
{
    // Integer halving: for a 21 px row the split is 10, so y=10 already counts as the lower half
    // and shows the after line.
    insertBefore = details.localPosition.y < getHeight() / 2;
    insertAfter = ! insertBefore;
    repaint();
}

void DraggableListBoxItem::hideInsertLines()
{
    insertBefore = insertAfter = false;
    repaint();
}

void DraggableListBoxItem::itemDropped (const SourceDetails& details)
{
    // The half is taken before hideInsertLines so the move matches the line that was shown;
    // sources that are not DraggableListBoxItems are ignored.
    const bool upperHalf = details.localPosition.y < getHeight() / 2;
    hideInsertLines();
    if (auto* source = dynamic_cast<DraggableListBoxItem*> (details.sourceComponent.get()))
    {
        if (upperHalf)
            modelData.moveBefore (source->rowNum, rowNum);
        else
            modelData.moveAfter (source->rowNum, rowNum);
        // Rebuilding deletes this row: leave it to the list box, after this handler returns.
        listBox.updateContentSoon();
    }
}

std::unique_ptr<juce::Component> DraggableListBoxModel::makeRow (int row)
{
    return std::make_unique<DraggableListBoxItem> (listBox, modelData, row);
}

juce::Component* DraggableListBoxModel::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    // Out-of-range rows keep the existing component; otherwise a fresh row always replaces it, so
    // the const rowNum always matches its row.
    if (row < 0 || row >= modelData.getNumItems())
        return existing;
    auto fresh = makeRow (row);
    delete existing;
    return fresh.release();
}
