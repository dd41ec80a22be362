// The draggable effect-order toolbar: it keeps an item dragged out of it, reports to the
// nearest owner (a grid order page before a step unit's panel), re-reads captions from a tree,
// and leaves the process-wide default look-and-feel alone.
#include "gui/grid/FxOrderHosts.h"
#include "gui/grid/VxDraggableToolbar.h"

#include <gtest/gtest.h>

namespace
{
// A toolbar item with fixed sizes, preferred 40 with limits 20 to 100, that draws nothing; only
// its id and place in the order matter here.
struct Item : juce::ToolbarItemComponent
{
    Item (int id) : juce::ToolbarItemComponent (id, "item" + juce::String (id), true) {}
    bool getToolbarItemSizes (int, bool, int& p, int& mn, int& mx) override
    {
        p = 40;
        mn = 20;
        mx = 100;
        return true;
    }
    void paintButtonArea (juce::Graphics&, int, int, bool, bool) override {}
    void contentAreaChanged (const juce::Rectangle<int>&) override {}
};

struct Factory : juce::ToolbarItemFactory
{
    // Ids -1 to -3 are JUCE's separator, spacer and flexible spacer ids; the default set is only
    // the four plain items.
    void getAllToolbarItemIds (juce::Array<int>& ids) override { ids.add (1, 2, 3, 4, 5, -1, -2, -3); }
    void getDefaultItemSet (juce::Array<int>& ids) override { ids.add (1, 2, 3, 4); }
    juce::ToolbarItemComponent* createItem (int id) override { return new Item (id); }
};

// Counts orderChanged calls, so a test can tell which owner the toolbar reported to.
struct StepOwner : juce::Component, VxStepFxOrderHost
{
    void orderChanged() override { ++calls; }
    int calls = 0;
};

struct GridOwner : juce::Component, VxGridFxOrderHost
{
    void orderChanged() override { ++calls; }
    int calls = 0;
};

struct Rig
{
    // Sets up a vertical toolbar in editing mode, 50 by 200, holding items 1 to 4 in order;
    // editing must be active for items to be dragged.
    Rig()
    {
        toolbar.setVertical (true);
        toolbar.setEditingActive (true);
        toolbar.setBounds (0, 0, 50, 200);
        toolbar.restoreFromString (factory, "TB:1 2 3 4");
    }
    // Describes a toolbar drag of the item at index as seen at the point at. The default (10, 0)
    // lies on the top edge of the vertical toolbar.
    juce::DragAndDropTarget::SourceDetails detailsFor (int index, juce::Point<int> at = { 10, 0 })
    {
        return { juce::Toolbar::toolbarDragDescriptor, toolbar.getItemComponent (index), at };
    }
    Factory factory;
    VxDraggableToolbar toolbar;
};
} // namespace

TEST (VxDraggableToolbar, DragExitKeepsEveryItemAndTellsTheOwner)
{
    StepOwner owner;
    Rig rig;
    owner.addAndMakeVisible (rig.toolbar);

    rig.toolbar.itemDragMove (rig.detailsFor (2)); // "3" moves to the top
    EXPECT_EQ (rig.toolbar.toString(), "TB:3 1 2 4");
    rig.toolbar.itemDragExit (rig.detailsFor (0));
    EXPECT_EQ (rig.toolbar.getNumItems(), 4) << "the framework alone would drop the dragged item";
    EXPECT_EQ (rig.toolbar.toString(), "TB:3 1 2 4") << "the order shown when the pointer left";
    // Leaving the toolbar counts as one order change, and the drop that follows counts as a
    // second.
    EXPECT_EQ (owner.calls, 1);

    rig.toolbar.itemDropped (rig.detailsFor (0));
    EXPECT_EQ (owner.calls, 2);
}

TEST (VxDraggableToolbar, AGridOrderPageIsAskedBeforeAStepUnitPanel)
{
    StepOwner step;
    GridOwner grid;
    Rig rig;
    // The grid page sits between the toolbar and the step panel, so it is the nearer owner and the
    // only one told.
    step.addAndMakeVisible (grid);
    grid.addAndMakeVisible (rig.toolbar);
    rig.toolbar.itemDropped (rig.detailsFor (1));
    EXPECT_EQ (grid.calls, 1);
    EXPECT_EQ (step.calls, 0);

    Rig orphan; // no owner: nothing to tell, nothing breaks
    orphan.toolbar.itemDropped (orphan.detailsFor (1));
    orphan.toolbar.itemDragExit (orphan.detailsFor (1));
    EXPECT_EQ (orphan.toolbar.getNumItems(), 4);
}

TEST (VxDraggableToolbar, CaptionsComeFromTheTree)
{
    Rig rig;
    // Item id 5 takes index 2. The tree names only unitlabel2, which becomes the caption at index
    // 1, and every other item falls back to ----.
    rig.toolbar.restoreFromString (rig.factory, "TB:1 2 5 4");
    juce::ValueTree tree ("labels");
    tree.setProperty ("unitlabel2", "Comp B", nullptr);
    rig.toolbar.updateButtonText (tree);
    EXPECT_EQ (rig.toolbar.getItemComponent (1)->getButtonText(), "Comp B");
    for (int i : { 0, 2, 3 })
        EXPECT_EQ (rig.toolbar.getItemComponent (i)->getButtonText(), "----") << i;
}

TEST (VxDraggableToolbar, DestroyingOneLeavesTheDefaultLookAndFeelInPlace)
{
    juce::LookAndFeel_V4 editorLaf; // as an open editor installs it
    juce::LookAndFeel::setDefaultLookAndFeel (&editorLaf);
    {
        Rig first;
        Rig second;
    }
    // The default look-and-feel must be the one set above even after two toolbars are destroyed in
    // turn.
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &editorLaf);
    // Clears the default so later tests never see this local look-and-feel after it is destroyed.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
