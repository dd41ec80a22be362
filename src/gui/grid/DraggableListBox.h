#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The rows a DraggableListBox shows and reorders. */
struct DraggableListBoxItemData
{
    virtual ~DraggableListBoxItemData() = default;
    virtual int getNumItems() = 0;
    virtual void paintContents (int row, juce::Graphics& g, juce::Rectangle<int> area) = 0;
    /** Moves item `indexToMove` so that it stands before item `indexToInsertBefore`. */
    virtual void moveBefore (int indexToMove, int indexToInsertBefore) = 0;
    /** Moves item `indexToMove` so that it stands after item `indexToInsertAfter`. */
    virtual void moveAfter (int indexToMove, int indexToInsertAfter) = 0;
    virtual void deleteItem (int index) = 0;
    virtual void addItemAtEnd() = 0;
};

/** A list box whose rows can be dragged onto other rows. */
class DraggableListBox : public juce::ListBox, public juce::DragAndDropContainer, private juce::AsyncUpdater
{
public:
    void paint (juce::Graphics& g) override;

    /** Rebuilds the rows on a later turn of the message loop: a row that asks from inside its
        own drop handler would otherwise be deleted while it still runs. */
    void updateContentSoon() { triggerAsyncUpdate(); }
    /** Whether a rebuild is still waiting. */
    bool isContentUpdatePending() const { return isUpdatePending(); }

private:
    void handleAsyncUpdate() override { updateContent(); }
};

/** One row: drags itself, and shows where a row dragged over it would land. */
class DraggableListBoxItem : public juce::Component, public juce::DragAndDropTarget
{
public:
    static inline const juce::String dragDescription { "DraggableListBoxItem" };

    DraggableListBoxItem (DraggableListBox& box, DraggableListBoxItemData& data, int row);
    ~DraggableListBoxItem() override = default;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;

    bool isInterestedInDragSource (const SourceDetails&) override { return true; }
    void itemDragEnter (const SourceDetails& details) override { updateInsertLines (details); }
    void itemDragMove (const SourceDetails& details) override { updateInsertLines (details); }
    void itemDragExit (const SourceDetails&) override { hideInsertLines(); }
    void itemDropped (const SourceDetails& details) override;
    bool shouldDrawDragImageWhenOver() override { return true; }

    bool showsInsertBefore() const noexcept { return insertBefore; }
    bool showsInsertAfter() const noexcept { return insertAfter; }

    const int rowNum;

protected:
    DraggableListBoxItemData& modelData;
    DraggableListBox& listBox;

private:
    void updateInsertLines (const SourceDetails& details);
    void hideInsertLines();

    juce::MouseCursor savedCursor;
    bool insertAfter = false, insertBefore = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DraggableListBoxItem)
};

/** A list-box model whose rows are DraggableListBoxItems that paint themselves. */
class DraggableListBoxModel : public juce::ListBoxModel
{
public:
    DraggableListBoxModel (DraggableListBox& box, DraggableListBoxItemData& data) : listBox (box), modelData (data) {}

    int getNumRows() override { return modelData.getNumItems(); }
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;

protected:
    virtual std::unique_ptr<juce::Component> makeRow (int row);

    DraggableListBox& listBox;
    DraggableListBoxItemData& modelData;
};
