/*
 * Tests the two FX order pages: FxOrderPanel2 shows a track's four effects as toolbar items
 * ordered by the track tree's stored "TB:" text and writes a changed order back after a delay, and
 * FxOrderPanel reorders list rows by drag and drop. The helpers read the toolbar's captions top to
 * bottom, find a track's settings child and count writes of one property through a ValueTree
 * listener. Toolbar tests build a panel for a track, size it so its items get laid out, then give
 * it a root tree. List tests call the rows' drop handlers directly and then pump messages until
 * the list box rebuilds its rows.
 */
#include "gui/grid/FxOrderPanel.h"
#include "gui/grid/FxOrderPanel2.h"
#include "gui/grid/SamplerFxHosts.h"

#include "gui/grid/GridTestKit.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
/** The captions of the toolbar's items from top to bottom. */
juce::StringArray shownOrder (FxOrderPanel2& panel)
{
    // Each caption is paired with its item's y position, so the result follows the on-screen
    // vertical order rather than the toolbar's item index.
    std::vector<std::pair<int, juce::String>> items;
    for (int i = 0; i < panel.toolbar.getNumItems(); ++i)
        if (auto* item = panel.toolbar.getItemComponent (i))
            items.push_back ({ item->getY(), item->getButtonText() });
    // std::sort is not stable, so two items at the same y would come out in no fixed order.
    std::sort (items.begin(), items.end(), [] (auto& a, auto& b) { return a.first < b.first; });
    juce::StringArray s;
    for (auto& [y, text] : items)
        s.add (text);
    return s;
}

juce::ValueTree trackTree (juce::ValueTree root, int track)
{
    // Track indices here are 0-based while the child name is 1-based: track 2 reads the child
    // "trktree3".
    return SamplerFxIds::trackSettingChild (root, "trktree" + juce::String (track + 1));
}

/** Counts writes of one property. */
struct WriteCounter : juce::ValueTree::Listener
{
    // The listener is added on construction and removed in the destructor, so writes are counted
    // only while the counter is alive.
    WriteCounter (juce::ValueTree t, juce::Identifier p) : tree (t), property (p) { tree.addListener (this); }
    ~WriteCounter() override { tree.removeListener (this); }
    // Every property change on the tree reaches this callback; only changes of the watched
    // identifier add to the count, so other writes to the same tree leave it alone.
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& p) override { writes += p == property ? 1 : 0; }
    juce::ValueTree tree;
    juce::Identifier property;
    int writes = 0;
};
} // namespace

//==============================================================================
TEST (GridFxOrder, ShowsTheStoredOrderOfItsTrack)
{
    auto root = gridtestkit::schemaRoot();
    // Orders are stored for tracks 2 and 0 only; track 5 has no stored property and so covers the
    // default.
    trackTree (root, 2).setProperty ("X_C_Z_a", "TB:4 3 2 1", nullptr);
    trackTree (root, 0).setProperty ("X_A_Z_a", "TB:2 1 3 4", nullptr);
    struct Case
    {
        int track;
        juce::StringArray shown;
    };
    // Captions follow the item ids 1 TILT, 2 COMP, 3 LOFI, 4 DRIVE, so "TB:4 3 2 1" shows DRIVE,
    // LOFI, COMP, TILT from top to bottom.
    const Case cases[] = { { 2, { "DRIVE", "LOFI", "COMP", "TILT" } },
                           { 0, { "COMP", "TILT", "LOFI", "DRIVE" } },
                           { 5, { "TILT", "COMP", "LOFI", "DRIVE" } } }; // nothing stored yet
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.track);
        FxOrderPanel2 panel (c.track);
        // The size is set before the tree so the toolbar has room to lay out the items whose
        // positions shownOrder reads.
        panel.setSize (68, 100);
        panel.setValueTree (root);
        EXPECT_EQ (shownOrder (panel), c.shown);
    }
    // Showing the default for a track with nothing stored must not write that default into the
    // tree.
    EXPECT_FALSE (trackTree (root, 5).hasProperty ("X_F_Z_a")) << "reading creates nothing";
}

TEST (GridFxOrder, AnythingButAnArrangementOfTheFourShowsAndStoresTheDefault)
{
    const juce::StringArray defaultShown { "TILT", "COMP", "LOFI", "DRIVE" };
    // Each text is malformed: a foreign id, too few or too many ids, a duplicate, a negative id, a
    // missing "TB:" prefix, no text at all, a prefix with no ids, a non-number, an id of 0, and a
    // stray space at either end.
    const char* texts[] = { "TB:1 2 5 4", "TB:1 2 3", "TB:1 2 3 4 4", "TB:1 1 2 3", "TB:1 -2 2 3 4", "1 2 3 4",
                            "4 3 2 1", "", "TB:", "TB:4 3 2 x", "TB:0 1 2 3", "TB:4 3 2 1 ", "TB: 4 3 2 1" };
    for (auto* text : texts)
    {
        SCOPED_TRACE ("'" + juce::String (text) + "'");
        // The page showed another track's order before: nothing of it may stay.
        auto before = gridtestkit::schemaRoot();
        trackTree (before, 6).setProperty ("X_G_Z_a", "TB:4 3 2 1", nullptr);
        auto root = gridtestkit::schemaRoot();
        trackTree (root, 6).setProperty ("X_G_Z_a", text, nullptr);

        FxOrderPanel2 panel (6);
        panel.setSize (68, 100);
        // A valid reversed order is loaded first, so the test can tell a real reset from items
        // left over from the previous tree.
        panel.setValueTree (before);
        ASSERT_EQ (shownOrder (panel), juce::StringArray ({ "DRIVE", "LOFI", "COMP", "TILT" }));
        panel.setValueTree (root);
        EXPECT_EQ (shownOrder (panel), defaultShown);
        // The panel's own text becomes the default "TB:1 2 3 4", the ids 1 to 4 in the default
        // shown order.
        EXPECT_EQ (panel.getOrderText(), "TB:1 2 3 4");
        EXPECT_EQ (trackTree (root, 6)["X_G_Z_a"].toString(), "TB:1 2 3 4") << "repaired in the tree";

        // A fresh page shows the default too, never an empty toolbar.
        FxOrderPanel2 fresh (6);
        fresh.setSize (68, 100);
        // The malformed text is written back after the repair above, so this panel meets it on its
        // very first tree.
        trackTree (root, 6).setProperty ("X_G_Z_a", text, nullptr);
        fresh.setValueTree (root);
        EXPECT_EQ (shownOrder (fresh), defaultShown);
    }
}

TEST (GridFxOrder, WritesOnceAfterTheLastChangeIntoItsTrackTree)
{
    auto root = gridtestkit::schemaRoot();
    auto tree = trackTree (root, 2);
    // Counting starts before the panel gets the tree, so any write made by setValueTree would be
    // counted as well.
    WriteCounter counter (tree, "X_C_Z_a");
    FxOrderPanel2 panel (2);
    panel.setSize (68, 100);
    panel.setValueTree (root);

    // What a drag leaves behind: the toolbar in a new order, then the owner told twice.
    FxOrderPanel2::DemoToolbarItemFactory factory (panel);
    // restoreFromString only rearranges the toolbar; the panel learns of the new order through
    // orderChanged, called twice here.
    panel.toolbar.restoreFromString (factory, "TB:3 1 2 4");
    panel.orderChanged();
    panel.orderChanged();
    // The write is deferred to a timer, so messages are pumped until it lands, for up to 5
    // seconds.
    ASSERT_TRUE (vxtest::runMessagesUntil ([&] { return counter.writes > 0; }, 5000));
    // Further pumping gives a second write the chance to show up; the two orderChanged calls must
    // still end in one write.
    vxtest::runMessages (150);
    EXPECT_EQ (counter.writes, 1);
    EXPECT_EQ (tree["X_C_Z_a"].toString(), "TB:3 1 2 4");
    // Only the panel's own track is written; track 0's child stays without its order property.
    EXPECT_FALSE (trackTree (root, 0).hasProperty ("X_A_Z_a"));
    EXPECT_EQ (tree["fxorder"].toString(), "TB:1 2 3 4") << "the schema's fxorder is not touched";
}

TEST (GridFxOrder, AnOrderChangedJustBeforeThePageClosesIsKept)
{
    auto root = gridtestkit::schemaRoot();
    {
        FxOrderPanel2 panel (7);
        panel.setValueTree (root);
        FxOrderPanel2::DemoToolbarItemFactory factory (panel);
        panel.toolbar.restoreFromString (factory, "TB:4 2 3 1");
        // No messages are pumped, so the delayed write cannot have fired when the panel goes out
        // of scope; the check below holds only if destroying the panel stores the pending order.
        panel.orderChanged();
    } // closed well within 50 ms
    EXPECT_EQ (trackTree (root, 7)["X_H_Z_a"].toString(), "TB:4 2 3 1");
}

TEST (GridFxOrder, WithoutATrackTreeTheDefaultShowsAndNothingIsStored)
{
    // Two roots with no track child: a tree of another type and an invalid tree.
    for (auto root : { juce::ValueTree ("mastertree"), juce::ValueTree() })
    {
        FxOrderPanel2 panel (3);
        panel.setSize (68, 100);
        panel.setValueTree (root);
        EXPECT_EQ (shownOrder (panel), juce::StringArray ({ "TILT", "COMP", "LOFI", "DRIVE" }));
        panel.orderChanged();
        // orderChanged still starts the write timer; the test waits for it to stop before checking
        // that nothing was added.
        ASSERT_TRUE (vxtest::runMessagesUntil ([&] { return ! panel.isTimerRunning (FxOrderPanel2::writeTimer); }, 5000));
        // An invalid tree has no children to count.
        if (root.isValid())
        {
            EXPECT_EQ (root.getNumChildren(), 0);
        }
    }
}

TEST (GridFxOrder, ItemsCarryTheirIdCaptionAndLookAndOutliveThePageSafely)
{
    auto panel = std::make_unique<FxOrderPanel2> (0);
    FxOrderPanel2::DemoToolbarItemFactory factory (*panel);
    // Id 7 is not one of the four effects and gets the "----" caption.
    const std::pair<int, const char*> table[] = { { 1, "TILT" }, { 2, "COMP" }, { 3, "LOFI" }, { 4, "DRIVE" }, { 7, "----" } };
    // The items are owned by the test, not by a toolbar, so they can outlive the panel that is
    // destroyed below.
    std::vector<std::unique_ptr<juce::ToolbarItemComponent>> items;
    for (auto [id, caption] : table)
    {
        SCOPED_TRACE (id);
        items.emplace_back (factory.createItem (id));
        auto& item = *items.back();
        EXPECT_EQ (item.getItemId(), id);
        EXPECT_EQ (item.getButtonText(), caption);
        EXPECT_EQ ((int) item.getProperties()["id"], id);
        EXPECT_DOUBLE_EQ ((double) item.getProperties()["fontsize"], 0.7);
        EXPECT_EQ (item.getTooltip(), "FX Order button");
        EXPECT_EQ (item.getProperties()["outlinecolor"].toString(), "ffd0d0d0");
        EXPECT_EQ (item.findColour (juce::TextButton::textColourOffId), juce::Colour (0xffe0e0e0));
        EXPECT_EQ (item.findColour (juce::TextButton::buttonColourId).getAlpha(), 0);
    }
    // The framework's click trigger recolours an item instead of clicking it.
    auto* first = dynamic_cast<FxOrderPanel2::CustomToolbarButton*> (items[0].get());
    ASSERT_NE (first, nullptr);
    first->handleCommandMessage (0x2f3f4f99);
    // The expected colour is the outline colour d0d0d0 brightened by 0.2.
    EXPECT_EQ (first->findColour (juce::TextButton::buttonColourId), juce::Colour (0xffd0d0d0).brighter (0.2f));

    panel.reset();
    // The item's SafePointer to its panel clears when the panel is destroyed.
    EXPECT_EQ (first->panel.getComponent(), nullptr);
    first->onClick(); // reaches no page
}

//==============================================================================
namespace
{
// Owns one FxOrderPanel sized 100 by 200 and reaches its rows through the panel's list box.
struct ListRig
{
    ListRig()
    {
        panel.setSize (100, 200);
    }

    DraggableListBoxItem& row (int r)
    {
        // Rows are looked up through the list box, which holds one DraggableListBoxItem per shown
        // row.
        auto* c = dynamic_cast<DraggableListBoxItem*> (panel.listBox.getComponentForRowNumber (r));
        EXPECT_NE (c, nullptr) << r;
        return *c;
    }

    /** Drops row `from` on row `onto`, in its upper or lower half. */
    void drop (int from, int onto, bool upper)
    {
        auto& target = row (onto);
        // A quarter or three quarters of the row's height keeps the drop point well clear of the
        // midline; for a row of height 48 the y is 12 or 36.
        const juce::Point<int> at (10, upper ? target.getHeight() / 4 : target.getHeight() * 3 / 4);
        // The drop handler is called directly with the drag description the rows accept, without a
        // real mouse drag.
        target.itemDropped ({ DraggableListBoxItem::dragDescription, &row (from), at });
    }

    FxOrderPanel panel;
};
} // namespace

TEST (GridFxOrderList, DroppingARowMovesItBeforeOrAfterTheTarget)
{
    struct Case
    {
        int from, onto;
        bool upper;
        juce::StringArray order;
    };
    // An upper-half drop moves the row before the target and a lower-half drop after it; a row
    // dropped on itself or next to the slot it already holds (2 before 3, 2 after 1) leaves the
    // order unchanged. For example, 0 after 2 puts TILT behind LOFI.
    const Case cases[] = {
        { 0, 2, false, { "COMP", "LOFI", "TILT", "DRIVE" } }, { 3, 0, true, { "DRIVE", "TILT", "COMP", "LOFI" } },
        { 1, 1, true, { "TILT", "COMP", "LOFI", "DRIVE" } },  { 1, 1, false, { "TILT", "COMP", "LOFI", "DRIVE" } },
        { 2, 3, true, { "TILT", "COMP", "LOFI", "DRIVE" } },  { 2, 1, false, { "TILT", "COMP", "LOFI", "DRIVE" } },
        { 0, 3, false, { "COMP", "LOFI", "DRIVE", "TILT" } }, { 2, 0, false, { "TILT", "LOFI", "COMP", "DRIVE" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.from) + " onto " + juce::String (c.onto) + (c.upper ? " upper" : " lower"));
        ListRig rig;
        // A SafePointer lets the test see when the dropped-on row is deleted.
        juce::Component::SafePointer<juce::Component> target (&rig.row (c.onto));
        rig.drop (c.from, c.onto, c.upper);
        EXPECT_EQ (rig.panel.itemData.texts(), c.order);
        EXPECT_NE (target.getComponent(), nullptr) << "the dropped-on row outlives its own drop handler";
        // The list box rebuilds its rows asynchronously, which is why the target survives its own
        // drop call.
        ASSERT_TRUE (vxtest::runMessagesUntil ([&] { return ! rig.panel.listBox.isContentUpdatePending(); }, 5000));
        EXPECT_EQ (target.getComponent(), nullptr) << "then the rows are rebuilt";
        // After the rebuild each row carries its own index again.
        for (int r = 0; r < 4; ++r)
            EXPECT_EQ (rig.row (r).rowNum, r);
    }
}

TEST (GridFxOrderList, ARowShowsWhereADraggedRowWouldLand)
{
    ListRig rig;
    auto& target = rig.row (2);
    const int h = target.getHeight();
    // Both details come from row 0 and point into row 2's upper and lower quarter.
    const juce::DragAndDropTarget::SourceDetails upper { DraggableListBoxItem::dragDescription, &rig.row (0), { 5, h / 4 } };
    const juce::DragAndDropTarget::SourceDetails lower { DraggableListBoxItem::dragDescription, &rig.row (0), { 5, 3 * h / 4 } };
    target.itemDragEnter (upper);
    EXPECT_TRUE (target.showsInsertBefore());
    EXPECT_FALSE (target.showsInsertAfter());
    target.itemDragMove (lower);
    EXPECT_FALSE (target.showsInsertBefore());
    EXPECT_TRUE (target.showsInsertAfter());
    target.itemDragExit (lower);
    // Leaving the row clears both insert markers.
    EXPECT_FALSE (target.showsInsertBefore() || target.showsInsertAfter());
}

TEST (GridFxOrderList, MovesOutsideTheListChangeNothing)
{
    // Three items, so the valid indices are 0 to 2.
    MyListBoxItemData data;
    for (const char* t : { "A", "B", "C" })
        data.items.push_back (std::make_unique<juce::String> (t));
    // Source 5, source -1 and delete index 3 are all out of range.
    data.moveBefore (5, 0);
    data.moveAfter (-1, 2);
    data.deleteItem (3);
    EXPECT_EQ (data.texts(), juce::StringArray ({ "A", "B", "C" }));
    data.moveBefore (0, 9); // past the end: the last place
    EXPECT_EQ (data.texts(), juce::StringArray ({ "B", "C", "A" }));
}

TEST (GridFxOrderList, LayoutGivesFourRowsOfAQuarterOfTheHeight)
{
    FxOrderPanel panel;
    panel.setSize (68, 100);
    // 24 is a quarter of the list box's height 96, which is the 100-high panel less 2 at top and
    // bottom; the width 66 is 68 less 1 on each side.
    EXPECT_EQ (panel.listBox.getRowHeight(), 24);
    EXPECT_EQ (panel.listBox.getBounds(), juce::Rectangle<int> (1, 2, 66, 96));
}
