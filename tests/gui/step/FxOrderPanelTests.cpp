// The effect-order panel of a step unit: what it shows for a stored order, what a drag
// stores, and that only an arrangement of the four effects is ever shown or stored.
#include "gui/step/FxOrderPanel3.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
const juce::Identifier orderA ("B_C_A_R_Z_a");

juce::ValueTree rootWithOrder (const juce::var& order)
{
    juce::ValueTree root ("mastertree"), S ("stepmodetree");
    if (! order.isVoid())
        S.setProperty (orderA, order, nullptr);
    root.appendChild (S, nullptr);
    return root;
}

juce::StringArray captions (const FxOrderPanel3& p)
{
    juce::StringArray out;
    for (int i = 0; i < p.toolbar.getNumItems(); ++i)
        out.add (p.toolbar.getItemComponent (i)->getButtonText());
    return out;
}

/** Drags item `from` to the top of the toolbar as the framework's drag would, then drops it. */
void dragToTop (FxOrderPanel3& p, int from)
{
    auto* item = p.toolbar.getItemComponent (from);
    juce::DragAndDropTarget::SourceDetails details (juce::Toolbar::toolbarDragDescriptor, item, { 10, 0 });
    p.toolbar.itemDragMove (details);
    p.toolbar.itemDropped (details);
}

const juce::StringArray defaultCaptions { "TILT", "COMP", "LOFI", "DRIVE" };
} // namespace

TEST (FxOrderPanel, ShowsTheStoredOrderAndADragStoresTheNewOne)
{
    auto root = rootWithOrder ("TB:3 1 2 4");
    FxOrderPanel3 p (0);
    p.setBounds (0, 0, 52, 220);
    EXPECT_EQ (p.toolbar.getBounds(), juce::Rectangle<int> (1, 2, 50, 216));
    EXPECT_EQ (p.toolbar.getNumItems(), 0) << "empty until the first load";
    p.setValueTree (root);
    EXPECT_EQ (captions (p), (juce::StringArray { "LOFI", "TILT", "COMP", "DRIVE" }));
    EXPECT_EQ (p.toolbar.getItemComponent (0)->getTooltip(), "You can change the FX order by dragging");

    dragToTop (p, 3);
    EXPECT_EQ (captions (p), (juce::StringArray { "DRIVE", "LOFI", "TILT", "COMP" }));
    EXPECT_EQ (root.getChild (0)[orderA].toString(), "TB:3 1 2 4") << "written 50 ms later, not at once";
    vxtest::runMessages (120);
    EXPECT_EQ (root.getChild (0)[orderA].toString(), "TB:4 3 1 2");

    // Two drops within 50 ms: one write, with the order after the second.
    dragToTop (p, 2);
    dragToTop (p, 3);
    root.getChild (0).setProperty (orderA, "marker", nullptr);
    vxtest::runMessages (120);
    EXPECT_EQ (root.getChild (0)[orderA].toString(), "TB:2 1 4 3");
}

TEST (FxOrderPanel, AnythingButAnArrangementOfTheFourShowsAndStoresTheDefault)
{
    const char* texts[] = { "TB:1 2 5 4", "TB:1 2 3", "TB:1 2 3 4 4", "TB:1 1 2 3", "TB:1 -2 2 3 4", "1 2 3 4",
                            "", "TB:", "TB:4 3 2 x", "TB:0 1 2 3", "TB:4 3 2 1 " };
    for (auto* text : texts)
    {
        auto root = rootWithOrder (juce::String (text));
        FxOrderPanel3 p (0);
        p.setBounds (0, 0, 52, 220);
        p.setValueTree (root);
        EXPECT_EQ (captions (p), defaultCaptions) << "'" << text << "'";
        EXPECT_EQ (root.getChild (0)[orderA].toString(), "TB:1 2 3 4") << "'" << text << "' is repaired in the tree";
    }

    // A valid order is left alone; a missing property or node shows the default and writes nothing.
    auto valid = rootWithOrder ("TB:2 4 1 3");
    FxOrderPanel3 p (0);
    p.setValueTree (valid);
    EXPECT_EQ (valid.getChild (0)[orderA].toString(), "TB:2 4 1 3");
    EXPECT_EQ (p.getOrderText(), "TB:2 4 1 3");

    auto missing = rootWithOrder ({});
    p.setValueTree (missing);
    EXPECT_EQ (captions (p), defaultCaptions);
    EXPECT_FALSE (missing.getChild (0).hasProperty (orderA));

    p.setValueTree (juce::ValueTree ("mastertree"));
    EXPECT_EQ (captions (p), defaultCaptions);
}

TEST (FxOrderPanel, APendingWriteIsMadeWhenThePanelIsDestroyed)
{
    auto root = rootWithOrder ("TB:1 2 3 4");
    {
        FxOrderPanel3 p (0);
        p.setBounds (0, 0, 52, 220);
        p.setValueTree (root);
        dragToTop (p, 2);
    } // closed within the 50 ms
    EXPECT_EQ (root.getChild (0)[orderA].toString(), "TB:3 1 2 4");
}

TEST (FxOrderPanel, EachUnitHasItsOwnProperty)
{
    EXPECT_EQ (FxOrderPanel3::orderProperty (0).toString(), "B_C_A_R_Z_a");
    EXPECT_EQ (FxOrderPanel3::orderProperty (4).toString(), "B_C_E_R_Z_a");

    juce::ValueTree root ("mastertree"), S ("stepmodetree");
    S.setProperty ("B_C_B_R_Z_a", "TB:4 3 2 1", nullptr);
    S.setProperty (orderA, "TB:1 2 3 4", nullptr);
    root.appendChild (S, nullptr);
    FxOrderPanel3 p (1);
    p.setValueTree (root);
    EXPECT_EQ (captions (p), (juce::StringArray { "DRIVE", "LOFI", "COMP", "TILT" }));
}
