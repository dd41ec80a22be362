/*
 * Tests the track's sample slot, which takes slices dropped from slicer markers. The marker's
 * slot, start and end values are stored as D_C_ properties in the track's settings tree, and the
 * slot shows the slice and its range. When the slot already holds a slice, a new drop waits for a
 * confirmation. The fixture puts a track 2 slot inside the recording hub and binds it to a schema
 * root. drop() sends a drop only when the slot accepts the source. The editor fixture covers the
 * note a click queues on the real processor.
 */
#include "GridTestKit.h"
#include "gui/base/MyAudioThumbnail.h"
#include "gui/grid/GridTrkUnitSamplePanel.h"
#include "gui/laf/VxComponentProps.h"
#include "support/Display.h"
#include "support/EditorFixture.h"

#include <gtest/gtest.h>

using namespace gridtestkit;

namespace
{
// These are the frame fills compared by the tests: grey when idle and white while a replacement
// question is open.
const juce::Colour grey (0xff454545), white (0xffffffff);

/** The slicer view's marker component as a drag source. */
std::unique_ptr<juce::Component> sliceSource (juce::var slot, juce::var start, juce::var end)
{
    auto c = std::make_unique<juce::Component>();
    c->getProperties().set (VxProps::slu, slot);
    c->getProperties().set (VxProps::slp1, start);
    c->getProperties().set (VxProps::slp2, end);
    return c;
}

class SampleSlotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The question is a window of its own.
        vxtest::ignoreHarmlessXErrors();
        hub.setBounds (0, 0, 400, 100);
        hub.addAndMakeVisible (*slot);
        slot->setBounds (20, 10, 80, 24);
        slot->setValueTree (root);
    }

    // Reads the settings tree for track tree 3, which is track + 1. The result is invalid when the
    // chain is missing.
    juce::ValueTree settings() const
    {
        return root.getChildWithName (vx::stateTree::gridTreeType)
            .getChildWithName (vx::stateTree::gridTrackSettingTreeType)
            .getChildWithName (vx::stateTree::trackTreeType (track + 1));
    }

    juce::String stored (const char* tail) const { return settings().getProperty (juce::String ("D_C_") + tail).toString(); }

    // When the slot is not interested, neither itemDragEnter nor itemDropped is called, so
    // rejected sources leave no trace.
    void drop (juce::Component& source, const juce::String& description = "slice")
    {
        const juce::DragAndDropTarget::SourceDetails details (description, &source, { 5, 5 });
        if (slot->isInterestedInDragSource (details))
        {
            slot->itemDragEnter (details);
            slot->itemDropped (details);
        }
    }

    static constexpr int track = 2; // letter "C"
    juce::ValueTree root = schemaRoot();
    StandInHub hub;
    juce::OwnedArray<MyAudioThumbnail> thumbs;
    // The slot is held by a unique_ptr so that tests can replace or delete it while a question is
    // open.
    std::unique_ptr<GridTrkUnitSamplePanel> slot = std::make_unique<GridTrkUnitSamplePanel> (track, thumbs);
};
} // namespace

TEST_F (SampleSlotTest, DropOnAnEmptySlotAssignsAtOnce)
{
    // The range (-1, -1) means that nothing is assigned.
    EXPECT_EQ (slot->getShownSlice(), juce::Range<float> (-1.0f, -1.0f)) << "shows Empty";
    auto source = sliceSource (1, 0.25, 0.5);
    drop (*source);

    EXPECT_EQ (slot->getPendingConfirm(), nullptr);
    EXPECT_EQ (stored ("slu"), "1");
    EXPECT_FLOAT_EQ (stored ("slp1").getFloatValue(), 0.25f);
    EXPECT_FLOAT_EQ (stored ("slp2").getFloatValue(), 0.5f);
    // The played range properties F_C_a and F_C_b are reset to 0 and 1 when a slice is assigned.
    EXPECT_EQ ((float) settings().getProperty ("F_C_a"), 0.0f);
    EXPECT_EQ ((float) settings().getProperty ("F_C_b"), 1.0f);
    EXPECT_EQ (slot->getShownSlot(), 1);
    EXPECT_EQ (slot->getShownSlice(), juce::Range<float> (0.25f, 0.5f));
    EXPECT_EQ (slot->getFrameFill(), grey);
    EXPECT_EQ (hub.focusCalls, std::vector<int> { track });
    EXPECT_EQ (hub.sliceDrops, std::vector<int> { track });
}

TEST_F (SampleSlotTest, DropsAreCheckedAndClamped)
{
    struct Case
    {
        const char* name;
        juce::var slot, start, end;
        juce::String description;
        bool taken;
        float shownStart, shownEnd;
    };
    // Slots 9 and -1 are rejected. Start and end are clamped into 0 to 1. An end before its start
    // shows as start to start. Descriptions other than "slice" are refused.
    const Case cases[] = {
        { "slot beyond the eight thumbnails", 9, 0.1, 0.2, "slice", false, -1, -1 },
        { "negative slot", -1, 0.1, 0.2, "slice", false, -1, -1 },
        { "start and end outside 0..1", 3, -0.5, 1.7, "slice", true, 0.0f, 1.0f },
        { "end before start shows an empty range", 3, 0.6, 0.4, "slice", true, 0.6f, 0.6f },
        { "a sample file is no slice", 3, 0.1, 0.2, "samplefile", false, -1, -1 },
        { "a slice-lane step is no slice", 3, 0.1, 0.2, "slice2", false, -1, -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case clears the properties and builds a new slot, so an earlier drop cannot trigger
        // the replacement question. The old slot's destructor removes it from the hub.
        settings().removeAllProperties (nullptr);
        slot = std::make_unique<GridTrkUnitSamplePanel> (track, thumbs);
        hub.addAndMakeVisible (*slot);
        slot->setValueTree (root);
        auto source = sliceSource (c.slot, c.start, c.end);
        drop (*source, c.description);
        EXPECT_EQ (settings().hasProperty ("D_C_slu"), c.taken);
        EXPECT_EQ (slot->getShownSlice(), juce::Range<float> (c.shownStart, c.shownEnd));
        if (c.taken)
        {
            EXPECT_GE (stored ("slp1").getFloatValue(), 0.0f);
            EXPECT_LE (stored ("slp2").getFloatValue(), 1.0f);
        }
    }
}

TEST_F (SampleSlotTest, ReplacingAsksFirst)
{
    VX_SKIP_WITHOUT_DISPLAY();
    auto first = sliceSource (1, 0.1, 0.2);
    drop (*first);
    hub.focusCalls.clear();
    // A played range that is not the default shows that OK resets it, while Cancel keeps
    // everything.
    settings().setProperty ("F_C_a", 0.3, nullptr);
    settings().setProperty ("F_C_b", 0.7, nullptr);

    // Cancel: nothing changes, the frame turns grey again.
    auto second = sliceSource (4, 0.5, 0.9);
    drop (*second);
    auto* confirm = slot->getPendingConfirm();
    ASSERT_NE (confirm, nullptr);
    // The question sits at the slot's screen position, 35 below its top, and is 292 × 100.
    EXPECT_EQ (confirm->getBounds(), juce::Rectangle<int> (slot->getScreenX(), slot->getScreenY() + 35, 292, 100))
        << "35 units below the frame's top";
    EXPECT_EQ (slot->getFrameFill(), white);
    // Result 0 cancels the replacement and result 1 accepts it.
    confirm->exitModalState (0);
    vxtest::runMessages (30);
    EXPECT_EQ (slot->getPendingConfirm(), nullptr);
    EXPECT_EQ (stored ("slu"), "1");
    EXPECT_EQ (slot->getShownSlot(), 1);
    EXPECT_EQ (slot->getFrameFill(), grey);

    // OK: replaced, and the played range starts over.
    drop (*second);
    ASSERT_NE (slot->getPendingConfirm(), nullptr);
    slot->getPendingConfirm()->exitModalState (1);
    vxtest::runMessages (30);
    EXPECT_EQ (stored ("slu"), "4");
    EXPECT_FLOAT_EQ (stored ("slp1").getFloatValue(), 0.5f);
    EXPECT_EQ ((float) settings().getProperty ("F_C_a"), 0.0f);
    EXPECT_EQ ((float) settings().getProperty ("F_C_b"), 1.0f);
    EXPECT_EQ (slot->getShownSlice(), juce::Range<float> (0.5f, 0.9f));
}

TEST_F (SampleSlotTest, ConfirmationOutlivesItsSourceAndItsSlot)
{
    VX_SKIP_WITHOUT_DISPLAY();
    auto first = sliceSource (1, 0.1, 0.2);
    drop (*first);

    // The marker component goes while the question is open: the answer uses the dropped slice.
    auto second = sliceSource (6, 0.3, 0.4);
    drop (*second);
    // The dropped values were taken at drop time, so deleting the marker does not change what the
    // answer stores.
    second.reset();
    ASSERT_NE (slot->getPendingConfirm(), nullptr);
    slot->getPendingConfirm()->exitModalState (1);
    vxtest::runMessages (30);
    EXPECT_EQ (stored ("slu"), "6");
    EXPECT_FLOAT_EQ (stored ("slp2").getFloatValue(), 0.4f);

    // The slot goes while the question is open: the late callback finds nothing to touch.
    auto third = sliceSource (2, 0.0, 1.0);
    drop (*third);
    juce::Component::SafePointer<juce::Component> confirm (slot->getPendingConfirm());
    ASSERT_NE (confirm.getComponent(), nullptr);
    // Deleting the slot closes its question, and the stored slot stays 6.
    slot.reset();
    vxtest::runMessages (30);
    EXPECT_EQ (confirm.getComponent(), nullptr);
    EXPECT_EQ (stored ("slu"), "6");
}

TEST_F (SampleSlotTest, StoredSliceIsShownAsFarAsItIsComplete)
{
    auto s = settings();
    // The slot is given as text "2" and read as 2. The end 0.3 lies before the start 0.4, so the
    // shown range collapses to 0.4–0.4.
    s.setProperty ("D_C_slu", "2", nullptr); // text is read as a number too
    s.setProperty ("D_C_slp1", 0.4, nullptr);
    s.setProperty ("D_C_slp2", 0.3, nullptr);
    slot->setValueTree (root);
    EXPECT_EQ (slot->getShownSlot(), 2);
    EXPECT_EQ (slot->getShownSlice(), juce::Range<float> (0.4f, 0.4f));
    EXPECT_FLOAT_EQ (stored ("slp2").getFloatValue(), 0.3f) << "the stored end is left alone";

    // A state without a slice, or with a slot no thumbnail has, keeps what is shown.
    for (auto slotValue : { juce::var(), juce::var (12) })
    {
        s.removeAllProperties (nullptr);
        // The first pass stores nothing and the second stores slot 12. Neither pass changes the
        // slot 2 and range already shown.
        if (! slotValue.isVoid())
        {
            s.setProperty ("D_C_slu", slotValue, nullptr);
            s.setProperty ("D_C_slp1", 0.0, nullptr);
            s.setProperty ("D_C_slp2", 1.0, nullptr);
        }
        slot->setValueTree (root);
        EXPECT_EQ (slot->getShownSlot(), 2);
        EXPECT_EQ (slot->getShownSlice(), juce::Range<float> (0.4f, 0.4f));
    }
}

TEST_F (SampleSlotTest, ClickFocusesAndIconShowsOnlyOverASlice)
{
    slot->mouseEnter (vxtest::mouseEventAt (*slot, { 5.0f, 5.0f }));
    // With no slice stored, hovering shows no icon.
    EXPECT_FALSE (slot->isIconShown());
    slot->mouseDown (vxtest::mouseEventAt (*slot, { 5.0f, 5.0f }, vxtest::leftButton));
    EXPECT_EQ (hub.focusCalls, std::vector<int> { track }) << "an empty slot still focuses";

    auto source = sliceSource (0, 0.0, 0.5);
    drop (*source);
    slot->mouseEnter (vxtest::mouseEventAt (*slot, { 5.0f, 5.0f }));
    EXPECT_TRUE (slot->isIconShown());
    slot->mouseExit (vxtest::mouseEventAt (*slot, { 5.0f, 5.0f }));
    EXPECT_FALSE (slot->isIconShown());
}

TEST_F (SampleSlotTest, WithoutTrackSettingsNothingIsStored)
{
    juce::ValueTree bare (vx::stateTree::masterTreeType);
    // The bare tree has no track settings, so the drop creates no children and nothing is shown.
    slot->setValueTree (bare);
    auto source = sliceSource (1, 0.1, 0.2);
    drop (*source);
    EXPECT_EQ (bare.getNumChildren(), 0);
    EXPECT_EQ (slot->getShownSlice(), juce::Range<float> (-1.0f, -1.0f));
}

//==============================================================================
namespace
{
class SampleSlotInEditor : public vxtest::EditorFixture
{
};
} // namespace

TEST_F (SampleSlotInEditor, ClickAuditionsTheTracksNoteThroughTheProcessor)
{
    ASSERT_TRUE (processor->getQueuedNotes().empty());
    std::vector<int> expected;
    for (const int track : { 0, 5, 15 })
    {
        GridTrkUnitSamplePanel slot (track, processor->thumbnails);
        editor->addAndMakeVisible (slot);
        slot.setBounds (20, 10, 80, 24);
        slot.mouseDown (vxtest::mouseEventAt (slot, { 5.0f, 5.0f }, vxtest::leftButton));
        // Each click queues note 36 + track: 36, 41 and 51. The expected list grows because the
        // queue keeps earlier notes.
        expected.push_back (36 + track);
        EXPECT_EQ (processor->getQueuedNotes(), expected) << "track " << track;
        // The slot is removed before it goes out of scope at the end of each pass.
        editor->removeChildComponent (&slot);
    }

    // Without an editor above it, a click plays nothing.
    GridTrkUnitSamplePanel loose (3, processor->thumbnails);
    loose.setBounds (0, 0, 80, 24);
    // The loose slot has no editor parent, so its click queues nothing and the list is unchanged.
    loose.mouseDown (vxtest::mouseEventAt (loose, { 5.0f, 5.0f }, vxtest::leftButton));
    EXPECT_EQ (processor->getQueuedNotes(), expected);
}
