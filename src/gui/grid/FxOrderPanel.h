#pragma once

#include "gui/base/VxGuiBase.h"
#include "gui/grid/DraggableListBox.h"

#include <memory>
#include <vector>

/** The four effect names as rows of a draggable list; the order lives in the list only. */
class MyListBoxItemData : public DraggableListBoxItemData
{
public:
    int getNumItems() override { return (int) items.size(); }
    void paintContents (int row, juce::Graphics& g, juce::Rectangle<int> area) override;
    void moveBefore (int indexToMove, int indexToInsertBefore) override;
    void moveAfter (int indexToMove, int indexToInsertAfter) override;
    void deleteItem (int index) override;
    void addItemAtEnd() override { items.push_back (std::make_unique<juce::String> ("Yahoo")); }

    juce::StringArray texts() const;

    std::vector<std::unique_ptr<juce::String>> items;

private:
    void move (int from, int to);
};

class MyListComponent : public DraggableListBoxItem
{
public:
    using DraggableListBoxItem::DraggableListBoxItem;
    void resized() override {}
};

class MyListBoxModel : public DraggableListBoxModel
{
public:
    using DraggableListBoxModel::DraggableListBoxModel;

protected:
    std::unique_ptr<juce::Component> makeRow (int row) override
    {
        return std::make_unique<MyListComponent> (listBox, modelData, row);
    }
};

/** The effect order as a list of TILT, COMP, LOFI, DRIVE whose rows are dragged onto others. */
class FxOrderPanel : public VxGuiBase
{
public:
    FxOrderPanel();
    ~FxOrderPanel() override;

    void resized() override;

    MyListBoxItemData itemData;
    DraggableListBox listBox;
    MyListBoxModel listModel { listBox, itemData };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxOrderPanel)
};
