/*
 * Tests VxModulatableKnob, a main knob with up to three modulation slots (FxModKnob), together
 * with the slots themselves. It covers slot layout in the plain and value-box modes, the depth,
 * colour and polarity properties the slots copy onto the main knob for drawing, the binding of
 * each slot's source and depth in a ValueTree, and source choice by badge drop and by popup menu.
 * It also covers the blink when a source's badge is hovered and deletion while a menu is open.
 * Slot k (from 0) binds its source to prefix + (2k + 1) and its depth to prefix + (2k + 2); the
 * main value is not bound here.
 */
#include "gui/base/DdItem.h"
#include "gui/base/VxModulatableKnob.h"
#include "gui/base/VxWidgetHosts.h"
#include "gui/laf/VxComponentProps.h"

#include "support/EditorFixture.h"
#include "support/MessagePump.h"
#include "support/WidgetKit.h"

#include <gtest/gtest.h>

using Rect = juce::Rectangle<int>;

TEST (VxModulatableKnob, PlainAndValueBoxLayouts)
{
    // One layout per row: slot count, layoutType, numbox mode, knob size, and the expected bounds
    // of the main knob and two slots (an empty slot1 for the one-slot case).
    struct Case
    {
        int slots, layoutType;
        bool numbox;
        int w, h;
        Rect main, slot0, slot1;
    };
    // In plain layout 0 at 82 x 82 the main knob takes 80 x 59 and the two 20 x 20 slots sit under
    // it at y 61; layout 1 turns this sideways, with the slots at x 61. With one slot in numbox
    // mode the main box keeps 75 of the 100 width and the slot takes the 21 on the right.
    const Case cases[] = {
        { 2, 0, false, 82, 82, { 1, 1, 80, 59 }, { 14, 61, 20, 20 }, { 47, 61, 20, 20 } },
        { 2, 1, false, 82, 82, { 1, 1, 59, 80 }, { 61, 14, 20, 20 }, { 61, 47, 20, 20 } },
        { 2, 0, true, 100, 60, { 0, 0, 100, 29 }, { 6, 36, 38, 24 }, { 56, 36, 38, 24 } },
        { 1, 0, true, 100, 20, { 0, 0, 75, 20 }, { 79, 0, 21, 20 }, {} },
        { 2, 1, true, 100, 60, { 0, 26, 79, 34 }, { 82, 8, 18, 18 }, { 82, 34, 18, 18 } },
    };
    for (const auto& c : cases)
    {
        VxModulatableKnob knob (c.slots);
        knob.layoutType = c.layoutType;
        knob.numboxMode = c.numbox;
        knob.setSize (c.w, c.h);
        SCOPED_TRACE (juce::String (c.slots) + " slots, layout " + juce::String (c.layoutType) + (c.numbox ? ", numbox" : ""));
        EXPECT_EQ (knob.mainKnob.getBounds(), c.main);
        EXPECT_EQ (knob.modKnobs[0].getBounds(), c.slot0);
        EXPECT_EQ (knob.modKnobs[1].getBounds(), c.slot1);
        // Each slot's depth slider fills its whole slot.
        EXPECT_EQ (knob.modKnobs[0].depthSlider.getBounds(), c.slot0.withZeroOrigin());
    }
}

TEST (VxModulatableKnob, SlotsReportShapedDepthColourAndPolarity)
{
    VxModulatableKnob knob (2);
    // Depths 0 and -1 come out of the curve unchanged, and slot 0 writes Mod1 while slot 1 writes
    // Mod2.
    knob.setModValProp (0, 0.0);
    EXPECT_EQ ((double) knob.mainKnob.getProperties()["Mod1"], 0.0);
    knob.setModValProp (1, -1.0);
    EXPECT_NEAR ((double) knob.mainKnob.getProperties()["Mod2"], -1.0, 1e-6);
    knob.setModValProp (0, 0.5);
    const double half = (double) knob.mainKnob.getProperties()["Mod1"];
    // At 0.5 the curve gives about 3 * 0.203 - 2 * 0.102 = 0.406, not 0.5.
    EXPECT_NEAR (half, 3.0 * std::pow (0.5, 2.3) - 2.0 * std::pow (0.5, 3.3), 0.01) << "the shared depth curve";

    knob.setModTrackColor (1, juce::Colour (0xff3ea8fb), 1);
    // The colour is stored as its ARGB hex text, and the polarity index goes beside it under
    // polindex2.
    EXPECT_EQ (knob.mainKnob.getProperties()["mod2trkcolor"].toString(), "ff3ea8fb");
    EXPECT_EQ ((int) knob.mainKnob.getProperties()["polindex2"], 1);
}

TEST (VxModulatableKnob, BindsItsSlotsAndCarriesThreeSlotsInItsArrays)
{
    juce::ValueTree tree ("trktree1");
    VxModulatableKnob knob (3);
    // With three slots and prefix M_A0_ the six properties are M_A0_1 to M_A0_6; the last argument
    // becomes each slot's trackIndex.
    knob.setValueTree (tree, "M_A0_", 2);
    for (const char* name : { "M_A0_1", "M_A0_2", "M_A0_3", "M_A0_4", "M_A0_5", "M_A0_6" })
        EXPECT_TRUE (tree.hasProperty (name)) << name;
    EXPECT_FALSE (tree.hasProperty ("M_A0_0")) << "the main value is not bound by it";
    EXPECT_EQ (knob.modKnobs[2].trackIndex, 2);

    // Main value first, then a source and a depth for each slot: (5, 0.5), (13, -0.75), (8,
    // 0.125).
    VxModulatableKnob::KnobValues values { 0.25, 5, 0.5, 13, -0.75, 8, 0.125 };
    knob.setValues (values);
    EXPECT_EQ ((double) tree["M_A0_5"], 8.0) << "the third slot's source";
    EXPECT_NEAR ((double) tree["M_A0_6"], 0.125, 1e-7);
    // Source 13 shows the caption "1" on the second slot.
    EXPECT_EQ (VxProps::getText (knob.modKnobs[1].depthSlider, VxProps::modsrc, {}), "1") << "Env1's caption";

    VxModulatableKnob::SlotStates state {};
    // Filled with -9 so that any entry getModKnobState does not write would show in the
    // comparison.
    state.fill (-9.0);
    knob.getModKnobState (state);
    EXPECT_EQ (state, (VxModulatableKnob::SlotStates { 5, 0.5, 13, -0.75, 8, 0.125 }));

    // Index 6 writes the third slot's source (M_A0_5) and index 5 its depth (M_A0_6), so knob
    // indices do not follow the property numbers.
    knob.setKnobVal (6, 3.0f);
    EXPECT_EQ ((double) tree["M_A0_5"], 3.0);
    knob.setKnobVal (5, -0.5f);
    EXPECT_NEAR ((double) tree["M_A0_6"], -0.5, 1e-7);
    knob.setKnobVal (7, 1.0f); // outside the slots: nothing
    // initKnobUnit zeroes the slots' sources and depths, as the third slot's source and the first
    // slot's depth (0.5 before) show.
    knob.initKnobUnit (0.4f);
    EXPECT_EQ ((double) tree["M_A0_5"], 0.0);
    EXPECT_EQ ((double) tree["M_A0_2"], 0.0);
}

TEST (FxModKnob, SourceZeroShowsADashAndForcesTheDepthToZero)
{
    juce::ValueTree tree ("t");
    VxModulatableKnob knob (2);
    knob.setValueTree (tree, "h", 0);
    auto& slot = knob.modKnobs[0];
    slot.setValue (0.4f);
    // With prefix h, slot 0's depth is h2 and its source is h1.
    EXPECT_NEAR ((double) tree["h2"], 0.4, 1e-6);
    // Source 14 gives caption "2" and the track colour e85377, and the same colour is copied to
    // the main knob as mod1trkcolor.
    slot.setSrcVal (14.0);
    EXPECT_EQ (VxProps::getText (slot.depthSlider, VxProps::modsrc, {}), "2");
    EXPECT_EQ (slot.depthSlider.findColour (juce::Slider::trackColourId), juce::Colour (0xffe85377)) << "modEnvColor";
    EXPECT_EQ (knob.mainKnob.getProperties()["mod1trkcolor"].toString(), "ffe85377");

    // Source 0 means no source: a dash, a fully transparent track and a depth forced to 0 in the
    // tree.
    slot.setSrcVal (0.0);
    EXPECT_EQ (VxProps::getText (slot.depthSlider, VxProps::modsrc, {}), "-");
    EXPECT_EQ (slot.depthSlider.findColour (juce::Slider::trackColourId), juce::Colour (0x00000000));
    EXPECT_EQ ((double) tree["h2"], 0.0);

    // The depth's drag snap around the middle.
    EXPECT_EQ (slot.depthSlider.snapValue (0.498, juce::Slider::absoluteDrag), 0.5);
    EXPECT_EQ (slot.depthSlider.snapValue (0.504, juce::Slider::absoluteDrag), 0.5);
    EXPECT_EQ (slot.depthSlider.snapValue (0.505, juce::Slider::absoluteDrag), 0.505);
    EXPECT_EQ (slot.depthSlider.snapValue (0.498, juce::Slider::notDragging), 0.498);
    // Sources 9 and 12 fall in groups 2 and 3; MenuResults uses the group to pick the modulation
    // page.
    EXPECT_EQ (FxModKnob::sourceGroup (9), 2);
    EXPECT_EQ (FxModKnob::sourceGroup (12), 3);
}

namespace
{
class ModSlotInEditor : public vxtest::EditorFixture
{
protected:
    void SetUp() override
    {
        vxtest::EditorFixture::SetUp();
        // The knob sits in the fixture's editor, which the drop, hover and polarity tests rely on,
        // and is bound to tree t with prefix p on track 0.
        knob = std::make_unique<VxModulatableKnob> (2);
        knob->setBounds (100, 100, 82, 82);
        editor->addAndMakeVisible (*knob);
        knob->setValueTree (tree, "p", 0);
    }
    void TearDown() override
    {
        // The knob is destroyed while the editor still exists, before the base TearDown.
        knob.reset();
        vxtest::EditorFixture::TearDown();
    }
    FxModKnob& slot() { return knob->modKnobs[0]; }
    juce::DragAndDropTarget::SourceDetails badgeDrop (const juce::String& id, juce::Component* source)
    {
        // Builds drop details from a description id and a source component, the two fields the
        // slot's drop methods are given here.
        return { id, source, {} };
    }

    juce::ValueTree tree { "t" };
    std::unique_ptr<VxModulatableKnob> knob;
};
} // namespace

TEST_F (ModSlotInEditor, DroppingABadgeSetsItsSource)
{
    DdItem badge ("env2", "2", juce::Colour (0xffe85377));
    // Interest depends on the description: env2 is accepted and env3 is refused for the same
    // badge.
    EXPECT_TRUE (slot().isInterestedInDragSource (badgeDrop ("env2", &badge)));
    EXPECT_FALSE (slot().isInterestedInDragSource (badgeDrop ("env3", &badge)));
    slot().itemDragEnter (badgeDrop ("env2", &badge));
    EXPECT_EQ (slot().depthSlider.findColour (juce::Slider::textBoxOutlineColourId), juce::Colour (0xffffffff));
    slot().itemDropped (badgeDrop ("env2", &badge));
    // The env2 drop stores source 14 in p1, the slot's source property, and the outline goes back
    // from white to 0xff454545.
    EXPECT_EQ ((double) tree["p1"], 14.0);
    EXPECT_EQ (VxProps::getText (slot().depthSlider, VxProps::modsrc, {}), "2");
    EXPECT_EQ (slot().depthSlider.findColour (juce::Slider::textBoxOutlineColourId), juce::Colour (0xff454545));

    slot().setEnabled (false);
    EXPECT_FALSE (slot().isInterestedInDragSource (badgeDrop ("env2", &badge))) << "a disabled slot refuses drops";
}

TEST_F (ModSlotInEditor, HoveringItsSourcesBadgeMakesTheSlotBlink)
{
    DdItem badge ("lfo1", "1", juce::Colour (0xff3ea8fb));
    badge.setBounds (10, 10, 60, 20);
    editor->addAndMakeVisible (badge);
    slot().setSrcVal (5.0); // LFO1, index 4
    // The connect timer is fired by hand so the slot is connected at once.
    slot().timerCallback (FxModKnob::connectTimer); // connect now instead of after a second
    ASSERT_TRUE (slot().isConnected);

    badge.mouseEnter (vxtest::mouseEventAt (badge, {}));
    // Hovering the badge writes 4 into the editor's hovered source, which the connected slot with
    // source 5 answers by blinking.
    EXPECT_EQ ((int) VxEditorLink::hoveredModSrc (*editor).getValue(), 4);
    EXPECT_TRUE (vxtest::runMessagesUntil ([&] { return VxProps::getInt (slot().depthSlider, VxProps::indicator, -1) == 1; }, 5000))
        << "the first toggle, 10 ms later";
    EXPECT_TRUE (slot().isTimerRunning (FxModKnob::blinkTimer)) << "and it goes on blinking";

    badge.mouseExit (vxtest::mouseEventAt (badge, {}));
    // Leaving the badge writes -1, and the blink timer stops with the indicator left at 0.
    EXPECT_EQ (VxEditorLink::hoveredModSrc (*editor).getValue().toString(), "-1");
    EXPECT_TRUE (vxtest::runMessagesUntil ([&] { return ! slot().isTimerRunning (FxModKnob::blinkTimer); }, 5000));
    EXPECT_EQ (VxProps::getInt (slot().depthSlider, VxProps::indicator, -1), 0);

    DdItem stranger ("nothing", "", juce::Colours::red);
    editor->addAndMakeVisible (stranger);
    stranger.mouseEnter (vxtest::mouseEventAt (stranger, {}));
    // A badge with an unknown id still writes a hovered source, here 14.
    EXPECT_EQ ((int) VxEditorLink::hoveredModSrc (*editor).getValue(), 14);
    editor->removeChildComponent (&stranger);
    // Both badges are stack objects, so they leave the editor before the test ends.
    editor->removeChildComponent (&badge);
}

TEST_F (ModSlotInEditor, PolarityComesFromTheProcessorForTheSlotsTrack)
{
    // The polarity index comes from the processor for the slot's source: source 3 gives 1 on the
    // depth slider and polindex1 on the main knob, source 2 gives 0.
    slot().setSrcVal (3.0); // Random2 Bi
    EXPECT_EQ (VxProps::getInt (slot().depthSlider, VxProps::polindex, -1), 1);
    EXPECT_EQ ((int) knob->mainKnob.getProperties()["polindex1"], 1);
    slot().setSrcVal (2.0); // Random1 Uni
    EXPECT_EQ (VxProps::getInt (slot().depthSlider, VxProps::polindex, -1), 0);
}

TEST_F (ModSlotInEditor, MenuResultsPickASourceOrOpenItsModulationPage)
{
    // A component that is also a VxModPanelHost; the knob is moved into it so the slot's page
    // request reaches it.
    struct Hub : juce::Component, VxModPanelHost
    {
        void modPanelButtonClicked (bool show, int track, int group) override { calls.push_back ({ show ? 1 : 0, track, group }); }
        std::vector<std::array<int, 3>> calls;
    } hub;
    editor->addAndMakeVisible (hub);
    hub.addAndMakeVisible (*knob);
    // Bound again on track 3 so the page request carries that track.
    knob->setValueTree (tree, "p", 3);

    // Menu id 10 stores source 9: a menu id is the source plus 1, with 1 meaning Clear and 0 a
    // dismissed menu.
    slot().menuResult (10); // "2D LFO X2"
    EXPECT_EQ ((double) tree["p1"], 9.0);
    slot().menuResult (FxModKnob::openModPanelId);
    ASSERT_EQ (hub.calls.size(), 1u);
    // The request is (show, track 3, group 2), group 2 being sourceGroup of source 9.
    EXPECT_EQ (hub.calls[0], (std::array<int, 3> { 1, 3, 2 })) << "group 2 of the slot's track";
    slot().menuResult (0);
    EXPECT_EQ ((double) tree["p1"], 9.0) << "a dismissed menu changes nothing";
    slot().menuResult (1);
    EXPECT_EQ ((double) tree["p1"], 0.0) << "Clear";
    slot().menuResult (FxModKnob::openModPanelId);
    // With source 0 there is no page to open, so no call is made.
    EXPECT_EQ (hub.calls.size(), 1u) << "no source, no page";
    // The hub is a local, so the knob is taken out of it and it out of the editor before it is
    // destroyed.
    hub.removeChildComponent (knob.get());
    editor->removeChildComponent (&hub);
}

TEST_F (ModSlotInEditor, DeletingTheKnobWhileItsSourceMenuIsOpenIsSafe)
{
    slot().setSrcVal (9.0);
    // Checked before the message loop runs: a menu closes itself once this process is not in front.
    slot().openPopupMenu (vxtest::mouseEventAt (slot(), {}, vxtest::rightButton));
    ASSERT_TRUE (slot().isMenuOpen());
    // dismissAllActiveMenus returns true because the slot's menu was still open.
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    vxtest::runMessages (30);
    EXPECT_FALSE (slot().isMenuOpen()) << "a dismissed menu reports 0 and changes nothing";
    EXPECT_EQ ((double) tree["p1"], 9.0);
    slot().openPopupMenu (vxtest::mouseEventAt (slot(), {}, vxtest::rightButton));
    vxtest::runMessages (30);
    // Deleting the knob while the second menu is still up must leave no modal component behind
    // once messages run.
    knob.reset();
    vxtest::runMessages (200); // the dismissed menu's callback finds no slot
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}
