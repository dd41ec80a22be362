// The slice-lane step cell: drops between cells and from the slicer view, its menu's cut, copy,
// paste and clear, what it reads from a damaged record, and its preview.
#include "SliceLaneTestKit.h"
#include "support/MessagePump.h"

using namespace slicetest;

namespace
{
/** Holds ALT (or not) for the drop, as the framework's last-known modifiers. */
struct HeldModifiers
{
    // Writes the static juce::ModifierKeys::currentModifiers, which the framework reports as the
    // last-known modifiers, so a drop handler reading them during itemDropped sees ALT held; with
    // alt false it writes an empty set.
    explicit HeldModifiers (bool alt) { juce::ModifierKeys::currentModifiers = alt ? juce::ModifierKeys (juce::ModifierKeys::altModifier) : juce::ModifierKeys(); }
    // Puts the modifiers back to none when the scope ends, so a held ALT cannot carry into the
    // next case or test.
    ~HeldModifiers() { juce::ModifierKeys::currentModifiers = {}; }
};

/** The slicer view as a drag source: it puts the slice on its own properties. */
struct SlicerStandIn : juce::Component
{
    // Stores the slot and the slice bounds as component properties under the keys a "slice" drop
    // reads; they stay at three unless a case clears them.
    SlicerStandIn (int slot, double start, double end)
    {
        getProperties().set ("slu", slot);
        getProperties().set ("slp1", start);
        getProperties().set ("slp2", end);
    }
    // Records each posted command id, so a test can show that a drop sent nothing back to its
    // source.
    void handleCommandMessage (int id) override { commands.add (id); }
    juce::Array<int> commands;
};

// The record that putRecord (3, 2, 0.25, 0.5, 0.1, 0.9) writes, in treeRecord order: slice start
// 0.25, end 0.5, play start 0.1, play end 0.9, slot 2.
const SliceRecord sourceRecord { 0.25f, 0.5f, 0.1f, 0.9f, 2 };

// With dropElements 1 the seven-value list loses its last value, the play end, so the target
// receives a record one value short.
juce::var cellDescription (SliceLane_StepSamplePanel& cell, int dropElements = 0)
{
    auto d = cell.dragDescription();
    for (int i = 0; i < dropElements; ++i)
        d.getArray()->removeLast();
    return d;
}
} // namespace

// Step 3 always holds sourceRecord and is the drag source; a target other than 3 takes the record,
// and without ALT the source is emptied by a deferred clear.
TEST (SliceLaneCell, DropsBetweenCellsMoveCopyAndNeverLoseTheSource)
{
    const struct
    {
        const char* name;
        int target;
        bool alt, targetDisabled;
        int droppedElements; // taken off the description's end: a malformed record
        bool targetTakes, sourceKeeps;
    } cases[] = {
        { "move", 7, false, false, 0, true, false },
        { "ALT copy", 7, true, false, 0, true, true },
        { "onto itself", 3, false, false, 0, false, true },
        { "onto itself, disabled", 3, false, true, 0, false, true },
        { "malformed record", 7, false, false, 1, false, true },
        { "onto a disabled cell", 12, false, true, 0, true, false },
    };

    // A fresh kit per case, so a cleared source or a filled target cannot leak into the next case.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LaneKit kit;
        kit.putRecord (3, 2, 0.25, 0.5, 0.1, 0.9);
        // The record went straight into the tree; snapChanged makes the cells read it, otherwise
        // the source's description would carry the empty record.
        kit.lane.snapChanged();
        auto& source = kit.cell (3);
        auto& target = kit.cell (c.target);
        // The last case drops onto a disabled cell and still expects it to take the record, so
        // being disabled does not block itemDropped.
        target.setEnabled (! c.targetDisabled);
        // The source component is the cell itself, unlike the slicer drops below, whose source is
        // a SlicerStandIn.
        const juce::DragAndDropTarget::SourceDetails details (cellDescription (source, c.droppedElements), &source, {});

        // A cell refuses only its own drag, whether or not it is enabled.
        EXPECT_EQ (target.isInterestedInDragSource (details), c.target != 3);
        {
            // Scoped so the modifiers are reset before any deferred message runs.
            HeldModifiers mods (c.alt);
            target.itemDropped (details);
        }
        // 250 ms leaves room past that 100 ms delay, so an empty source means the clear has run,
        // not that it is still pending.
        vxtest::runMessages (250); // the source's clear runs 100 ms after the drop

        // On target 3 the record is the source's own, so it matches in every case; in the
        // malformed case the one-short record leaves target 7 without it.
        EXPECT_EQ (kit.treeRecord (c.target) == sourceRecord, c.targetTakes || c.target == 3);
        EXPECT_EQ (target.hasSlice(), c.targetTakes || c.target == 3);
        if (c.target != 3)
        {
            EXPECT_EQ (kit.treeRecord (3) == sourceRecord, c.sourceKeeps);
            EXPECT_EQ (source.hasSlice(), c.sourceKeeps);
            if (! c.sourceKeeps)
            {
                // A cleared source reads as emptyRecord, so its play range goes back to 0..1
                // rather than keeping 0.1..0.9.
                EXPECT_EQ (kit.treeRecord (3), emptyRecord);
            }
        }
        else
            EXPECT_TRUE (source.hasSlice()) << "a cell's own drop neither takes nor clears";
    }
}

// For step 3 the list is the tag "slice2", the identity "13", then slot, slice start, slice end,
// play start and play end; the slot comes first here but last in SliceRecord.
TEST (SliceLaneCell, DragCarriesTheIdentityAndTheRecordAsText)
{
    LaneKit kit;
    kit.putRecord (3, 2, 0.25, 0.5, 0.1, 0.9);
    const auto description = kit.cell (3).dragDescription();
    const auto* list = description.getArray();
    ASSERT_NE (list, nullptr);
    juce::StringArray texts;
    for (const auto& v : *list)
        texts.add (v.toString());
    EXPECT_EQ (texts, juce::StringArray ({ "slice2", "13", "2", "0.25", "0.5", "0.1", "0.9" }));
    // Identity is 10 plus the step, as text: step 0 is "10", step 15 is "25".
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ (kit.cell (s).identity, juce::String (10 + s));
    // Element 2 is the slot, and an empty step sends -1, the slot of emptyRecord.
    EXPECT_EQ (kit.cell (0).dragDescription().getArray()->getReference (2).toString(), "-1") << "an empty step carries the empty record";
}

TEST (SliceLaneCell, DropFromTheSlicerAssignsTheSliceWithTheFullPlayRange)
{
    const struct
    {
        const char* name;
        bool withProperties, alt;
        // In treeRecord order; the play range is always 0..1 whatever the step held before.
        SliceRecord expected;
    } cases[] = {
        { "slice 1/4..1/2 of slot 1", true, false, { 0.25f, 0.5f, 0.0f, 1.0f, 1 } },
        { "with ALT", true, true, { 0.25f, 0.5f, 0.0f, 1.0f, 1 } },
        { "no slice on the source: all of slot 0", false, false, { 0.0f, 1.0f, 0.0f, 1.0f, 0 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LaneKit kit;
        // Step 5 starts with another slot and play range 0.4..0.6, so the drop has to replace
        // both.
        kit.putRecord (5, 3, 0.7, 0.8, 0.4, 0.6);
        SlicerStandIn slicer (1, 0.25, 0.5);
        // With no properties the drop falls back to slot 0 and the whole sample, 0..1.
        if (! c.withProperties)
            slicer.getProperties().clear();
        auto& target = kit.cell (5);
        {
            HeldModifiers mods (c.alt);
            target.itemDropped ({ "slice", &slicer, {} });
        }
        EXPECT_EQ (kit.treeRecord (5), c.expected);
        // std::get<4> is the slot, the last field of SliceRecord.
        EXPECT_EQ (target.slot, std::get<4> (c.expected));
        EXPECT_FLOAT_EQ (target.playStart, 0.0f);
        EXPECT_FLOAT_EQ (target.playEnd, 1.0f);
        // The drop reads the properties and leaves them in place.
        EXPECT_EQ (slicer.getProperties().size(), c.withProperties ? 3 : 0) << "the slicer keeps its slice";
    }

    // Tags other than the two slice drags assign nothing, and nothing is posted to the source.
    LaneKit kit;
    SlicerStandIn other (1, 0.25, 0.5);
    // Disabled only for the interest check that follows; an enabled cell such as cell 6 below
    // turns the same tag down.
    kit.cell (5).setEnabled (false);
    EXPECT_TRUE (kit.cell (5).isInterestedInDragSource ({ "samplefile", &other, {} })) << "a disabled cell takes any drag";
    kit.cell (5).itemDropped ({ "samplefile", &other, {} });
    // Gives posted messages 30 ms to arrive, so an empty command list means none was sent, not
    // that none has arrived yet.
    vxtest::runMessages (30);
    EXPECT_EQ (kit.treeRecord (5), emptyRecord);
    EXPECT_TRUE (other.commands.isEmpty());
    kit.cell (6).setEnabled (true);
    EXPECT_FALSE (kit.cell (6).isInterestedInDragSource ({ "samplefile", &other, {} }));
}

TEST (SliceLaneCell, MenuCutCopyPasteAndClear)
{
    LaneKit kit;
    auto& a = kit.cell (2);
    auto& b = kit.cell (9);

    b.handleMenu (SliceLane_StepSamplePanel::menuPaste);
    EXPECT_EQ (kit.treeRecord (9), emptyRecord) << "paste before any copy clears the step";
    EXPECT_TRUE (b.isEmpty());

    kit.putRecord (2, 4, 0.5, 0.75, 0.2, 0.8);
    // The record was written to the tree, so the cell has to read it before it can copy it.
    kit.lane.snapChanged();
    a.handleMenu (SliceLane_StepSamplePanel::menuCopy);
    // copiedStates lives on the lane and is shared by every cell, so cell 9 pastes what cell 2
    // copied.
    EXPECT_EQ (kit.lane.copiedStates, (SliceRecord { 0.5f, 0.75f, 0.2f, 0.8f, 4 }));
    b.handleMenu (SliceLane_StepSamplePanel::menuPaste);
    EXPECT_EQ (kit.treeRecord (9), kit.treeRecord (2));
    // Equal records give the same preview region in both cells.
    EXPECT_EQ (b.playRegion(), a.playRegion());

    // Cut copies before it clears: the clipboard holds cell 9's record, the pasted copy of cell
    // 2's.
    b.handleMenu (SliceLane_StepSamplePanel::menuCut);
    EXPECT_EQ (kit.lane.copiedStates, (SliceRecord { 0.5f, 0.75f, 0.2f, 0.8f, 4 }));
    EXPECT_EQ (kit.treeRecord (9), emptyRecord);
    EXPECT_TRUE (b.isEmpty());

    a.handleMenu (SliceLane_StepSamplePanel::menuClear);
    EXPECT_EQ (kit.treeRecord (2), emptyRecord) << "clear writes the full play range";
    a.handleMenu (SliceLane_StepSamplePanel::menuCut);
    EXPECT_EQ (kit.lane.copiedStates, emptyRecord) << "cut of an empty step";
    // 0 is the result of a menu closed without a choice; it must leave the record as it was.
    a.handleMenu (0); // a dismissed menu
    EXPECT_EQ (kit.treeRecord (2), emptyRecord);
}

TEST (SliceLaneCell, DamagedRecordsReadAsEmptyAndPreviewNothing)
{
    const struct
    {
        const char* name;
        // Held as vars, so one case can give text where a number is expected.
        juce::var slot, start, end, a, b;
        bool hasSlice;
        // The expected preview, with the play range taken as fractions of the slice: slice
        // 0.2..0.6 with play 0.25..0.75 gives 0.2 + 0.25 × 0.4 = 0.3 to 0.2 + 0.75 × 0.4 = 0.5. An
        // end below its start is held to the start: 0.6..0.2 previews 0.6..0.6, and play 0.5..0.2
        // over 0..0.5 gives 0.25..0.25.
        juce::Range<float> region;
    } cases[] = {
        { "a slice", 2, 0.2, 0.6, 0.25, 0.75, true, { 0.3f, 0.5f } },
        { "end below start", 2, 0.6, 0.2, 0.0, 1.0, true, { 0.6f, 0.6f } },
        { "play end below play start", 1, 0.0, 0.5, 0.5, 0.2, true, { 0.25f, 0.25f } },
        { "slot past the eight", 9, 0.2, 0.6, 0.0, 1.0, false, {} },
        { "negative slot", -1, 0.2, 0.6, 0.0, 1.0, false, {} },
        { "negative start", 2, -0.5, 0.6, 0.0, 1.0, false, {} },
        { "text that is no number reads as 0", "x", "abc", 0.6, 0.0, 1.0, true, { 0.0f, 0.6f } },
        { "a start that is no finite number", 2, "nan", 0.6, 0.0, 1.0, false, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LaneKit kit;
        // putRecord passes the vars into the tree unchanged, bypassing anything the cell would
        // write itself.
        kit.putRecord (6, c.slot, c.start, c.end, c.a, c.b);
        auto& cell = kit.cell (6);
        cell.loadStateFromVt();
        EXPECT_EQ (cell.hasSlice(), c.hasSlice);
        // The preview button is enabled exactly when a slice was read.
        EXPECT_EQ (cell.previewButton.isEnabled(), c.hasSlice);
        // Clicked in every case: with no slice, nothing may reach the host's preview list.
        cell.previewButtonClicked();
        if (c.hasSlice)
        {
            // Each entry pairs the slot with the region; .second is the region.
            ASSERT_EQ (kit.hosts.previews.size(), 1u);
            EXPECT_NEAR (kit.hosts.previews[0].second.getStart(), c.region.getStart(), 1.0e-6);
            EXPECT_NEAR (kit.hosts.previews[0].second.getEnd(), c.region.getEnd(), 1.0e-6);
        }
        else
            EXPECT_TRUE (kit.hosts.previews.empty());

        // It paints without reaching for a thumbnail that does not exist.
        juce::Image image (juce::Image::ARGB, 57, 46, true);
        juce::Graphics g (image);
        // The image has the cell's design size, 57 × 46.
        cell.paintEntireComponent (g, false);

        // A paste of the same record reads the same way.
        kit.cell (8).setCopiedStates (cell.treeRecord());
        EXPECT_EQ (kit.cell (8).hasSlice(), c.hasSlice);
    }
}

TEST (SliceLaneCell, ReloadAndClearCommandsAreDeferred)
{
    LaneKit kit;
    auto& cell = kit.cell (4);
    // Written without snapChanged, so the cell still shows empty until something reloads it.
    kit.putRecord (4, 1, 0.1, 0.3);
    // The command only starts the one-shot reloadTimer; the read happens when it fires.
    cell.handleCommandMessage (SliceLane_StepSamplePanel::cmdReload);
    EXPECT_TRUE (cell.isTimerRunning (SliceLane_StepSamplePanel::reloadTimer));
    EXPECT_TRUE (cell.isEmpty()) << "the reload comes on the timer";
    // 80 ms is enough for the reload timer to fire once.
    vxtest::runMessages (80);
    EXPECT_FALSE (cell.isTimerRunning (SliceLane_StepSamplePanel::reloadTimer)) << "one-shot";
    EXPECT_TRUE (cell.hasSlice());

    // After this command neither timer is running.
    cell.handleCommandMessage (SliceLane_StepSamplePanel::cmdEditorClosed);
    EXPECT_FALSE (cell.isTimerRunning (SliceLane_StepSamplePanel::reloadTimer));
    EXPECT_FALSE (cell.isTimerRunning (SliceLane_StepSamplePanel::clearTimer)) << "1000 is ignored";

    // The same deferred clear that a move without ALT leaves on its source cell.
    cell.handleCommandMessage (SliceLane_StepSamplePanel::cmdClearSource);
    EXPECT_TRUE (cell.isTimerRunning (SliceLane_StepSamplePanel::clearTimer));
    EXPECT_TRUE (cell.hasSlice()) << "the move's clear comes on the timer";
    // 250 ms covers the clear's delay, as in the drop test.
    vxtest::runMessages (250);
    EXPECT_TRUE (cell.isEmpty());
    EXPECT_EQ (kit.treeRecord (4), emptyRecord);
}
