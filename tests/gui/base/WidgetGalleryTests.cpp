/*
 * Builds a gallery of the editor's base widgets in their typical states, snapshots it at 1.5×
 * scale to widget-gallery.png and spot-checks a few pixels. Each widget is bound to a throwaway
 * value tree or to the bare model and put into a state by hand. Gallery::place then adds it, sets
 * its bounds and records a caption that paint draws just above its top-left corner. The message
 * loop is pumped before the snapshot so asynchronous updates have landed. At the end every child
 * is detached from the gallery and the boxes before the locals go out of scope.
 */
#include "gui/base/ConfirmWindow.h"
#include "gui/base/DdItem.h"
#include "gui/base/IndexSelectors.h"
#include "gui/base/LanePanelBase.h"
#include "gui/base/Mbutton.h"
#include "gui/base/Mslider.h"
#include "gui/base/OptionSelectors.h"
#include "gui/base/VxModulatableKnob.h"
#include "gui/laf/VxComponentProps.h"

#include "support/Artefacts.h"
#include "support/MessagePump.h"
#include "support/ModelKit.h"
#include "support/XErrors.h"

#include <gtest/gtest.h>

namespace
{
// The caption text and the top-left corner of the widget it labels.
struct Caption
{
    juce::String text;
    juce::Point<int> at;
};

/** The widgets side by side on the editor's background, each under a caption. */
struct Gallery : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        // Fills an outer border colour, then an inner panel inset by 6 px.
        g.fillAll (juce::Colour (0xff3c3e40));
        g.setColour (juce::Colour (0xff252525));
        g.fillRect (getLocalBounds().reduced (6));
        g.setColour (juce::Colours::white.withAlpha (0.6f));
        g.setFont (11.0f);
        for (const auto& c : captions)
            g.drawText (c.text, c.at.x, c.at.y - 14, 400, 13, juce::Justification::left);
    }

    void place (juce::Component& c, juce::Rectangle<int> r, const juce::String& caption)
    {
        addAndMakeVisible (c);
        c.setBounds (r);
        // Empty captions are still recorded, and they draw nothing.
        captions.push_back ({ caption, r.getPosition() });
    }

    /** A plain backdrop in the call-out box's colour behind a menu. */
    struct Box : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff404143)); }
    };

    std::vector<Caption> captions;
};

// Gives the lane menus a LanePanelBase owner that adds nothing beyond the base constructors.
struct NoLane : LanePanelBase
{
    using LanePanelBase::LanePanelBase;
};
} // namespace

TEST (WidgetGallery, PaintsEveryWidgetInItsMainStates)
{
    vxtest::ignoreHarmlessXErrors();
    vxtest::BareModel bare;
    auto& model = bare.model;
    juce::ValueTree tree ("stepmodetree"), knobs ("trktree1");
    juce::SharedResourcePointer<Tromblet2_ColorTheme> theme;
    Gallery gallery;
    gallery.setSize (1000, 640);

    // Step toggle rows: a lock row with a playing step and six inactive steps, an on/off row
    // with connected steps, a reverse row in a step-effect colour.
    Mbutton locks, onOff, reverse;
    locks.setAttachment (tree, "B_G_a", 0, false);
    onOff.setAttachment (tree, "B_D_a", 0, true);
    reverse.setAttachment (tree, "B_C_A_C_b", 2, false);
    // Steps 0, 3, 6 and 9 are switched on, so cell 6 is on and cell 7 is off for the brightness
    // check near the end.
    for (int j : { 0, 3, 6, 9 })
        locks.stepButtons[(size_t) j].setToggleState (true, juce::sendNotification);
    for (auto& c : locks.stepButtons)
        c.getProperties().set (VxProps::svgname, "lock");
    for (auto& c : onOff.stepButtons)
        c.getProperties().set (VxProps::svgname, "onoff");
    locks.setStepSize (9);
    // Step size 9 leaves cells 0 to 9 active, matching the caption's six inactive cells out of 16.
    locks.setStepPos (3);
    onOff.stepButtons[5].setToggleState (false, juce::sendNotification);
    onOff.connectState[1] = onOff.connectState[2] = onOff.connectState[9] = true;
    reverse.setBaseColor (theme->stepFxColors[0]);
    for (int j : { 1, 2, 7, 12 })
        reverse.stepButtons[(size_t) j].setToggleState (true, juce::sendNotification);
    gallery.place (locks, { 20, 30, 928, 30 }, "Mbutton: lock lane, steps 0-9 active, step 3 playing");
    gallery.place (onOff, { 20, 80, 928, 30 }, "Mbutton: on/off lane, steps 2-3 and 10 connected");
    gallery.place (reverse, { 20, 130, 928, 30 }, "Mbutton: reverse lane, step-effect colour");

    // Step bar rows: a level ramp with a playing step, a bipolar tune row.
    Mslider level (0, model), tune (5, model);
    level.setAttachment (tree, "B_C_A_A_a", 0, 0.6667f, { 0.0, 1.0 });
    tune.setAttachment (tree, "B_C_A_F_a", 5, 0.0f, { -24.0, 24.0, 1.0 });
    tune.setBiFlag (true, true, false);
    // The level ramp j / 15 runs from 0 at bar 0 to 1 at bar 15. The tune row (j % 5 - 2) × 6
    // cycles through -12, -6, 0, 6 and 12, inside its -24..24 range.
    for (int j = 0; j < 16; ++j)
    {
        level.stepSliders[(size_t) j].setValue (j / 15.0);
        tune.stepSliders[(size_t) j].setValue ((j % 5 - 2) * 6.0);
    }
    // Setting the hover and press properties directly makes bar 4 paint as pressed without a real
    // mouse.
    level.stepSliders[4].getProperties().set (VxProps::mouseover, 1);
    level.stepSliders[4].getProperties().set (VxProps::mousedown, 1);
    level.setStepPos (7);
    // Step size 13 leaves bars 14 and 15 inactive, as the caption states.
    level.setStepSize (13);
    gallery.place (level, { 20, 180, 928, 70 }, "Mslider: level 0..1, bar 4 pressed, step 7 playing, 14-15 inactive");
    gallery.place (tune, { 20, 270, 928, 70 }, "Mslider: bipolar tune -24..24");

    // Lane menus.
    NoLane lane (model);
    Gallery::Box longBox, shortBox;
    LanePopupMenuPanel longMenu (lane, LanePopupMenuPanel::longMenu), shortMenu (lane, LanePopupMenuPanel::shortMenu);
    gallery.place (longBox, { 20, 370, 102, 58 }, "long lane menu");
    gallery.place (shortBox, { 140, 370, 102, 46 }, "short lane menu");
    // Each menu fills a box of its own size, so the snapshot shows it on the call-out colour
    // rather than on the gallery panel.
    longBox.addAndMakeVisible (longMenu);
    longMenu.setBounds (0, 0, 102, 58);
    shortBox.addAndMakeVisible (shortMenu);
    shortMenu.setBounds (0, 0, 102, 46);

    // Selectors.
    ClockTypeButton clock (false);
    FilterTypeButton2 filter (false);
    OdDistModeButton drive (true);
    CenterTabButton tabs;
    SlicerUnitSelButton slots;
    clock.prepareParams (tree, "B_Z_d");
    clock.setValue (1.0f);
    filter.setValue (2.0f);
    drive.setValue (0.0f);
    tabs.setValue (2, false);
    slots.unitButtons[0].setButtonText ("1");
    slots.unitButtons[2].setButtonText ("1");
    slots.unitButtons[1].setToggleState (true, juce::dontSendNotification);
    gallery.place (clock, { 270, 370, 92, 22 }, "ClockTypeButton");
    gallery.place (filter, { 380, 370, 92, 22 }, "FilterTypeButton2");
    gallery.place (drive, { 490, 370, 240, 22 }, "OdDistModeButton");
    gallery.place (tabs, { 750, 370, 110, 20 }, "CenterTabButton");
    gallery.place (slots, { 270, 420, 150, 28 }, "SlicerUnitSelButton");

    // Modulatable knobs: value box with two slots (LFO1 and Env1), plain knob below-slots.
    VxModulatableKnob box (2), plain (2);
    box.numboxMode = true;
    box.mainKnob.setName ("Cutoff");
    box.mainKnob.getProperties().set (VxProps::fontsize, 0.75);
    // Turns the first knob into a value box drawn at 0.99 scale in the given colour. The second
    // knob stays a plain knob.
    box.makeNumbox (0.99f, juce::Colour (0xffc0c0c0));
    // Colours and text as a panel gives them.
    for (auto* k : { &box, &plain })
    {
        k->mainKnob.setColour (juce::Slider::thumbColourId, theme->knobThumbColor);
        k->mainKnob.setColour (juce::Slider::textBoxOutlineColourId, theme->knobOutlineColor);
        k->mainKnob.setColour (juce::Slider::textBoxTextColourId, theme->knobTextColor);
        k->mainKnob.setNumDecimalPlacesToDisplay (2);
        for (auto& slot : k->modKnobs)
            slot.setOutlineColor (theme->modSlotOutlineColor);
    }
    box.setValueTree (knobs, "M_A0_", 0);
    plain.setValueTree (knobs, "M_B0_", 0);
    box.setValues ({ 0.62, 5, 0.6, 13, -0.4, 0, 0 });
    plain.setValues ({ 0.3, 8, 0.8, 0, 0, 0, 0 });
    gallery.place (box, { 450, 420, 100, 60 }, "VxModulatableKnob value box");
    gallery.place (plain, { 600, 420, 82, 82 }, "plain knob");

    // Modulator badges and the confirm dialog.
    DdItem ts1 ("ts1", "", theme->modTrkSrcColor), lfo1 ("lfo1", "1", theme->modLfoColor),
        x1 ("2dlfox1", "x1", theme->modTwoDLfoColor), env2 ("env2", "2", theme->modEnvColor);
    gallery.place (ts1, { 720, 420, 60, 20 }, "DdItem badges");
    gallery.place (lfo1, { 790, 420, 60, 20 }, "");
    gallery.place (x1, { 720, 450, 60, 20 }, "");
    gallery.place (env2, { 790, 450, 60, 20 }, "");
    ConfirmWindow confirm;
    // Marked non-opaque so JUCE paints the gallery behind the window instead of expecting it to
    // fill its bounds.
    confirm.setOpaque (false);
    gallery.place (confirm, { 20, 520, 292, 100 }, "ConfirmWindow");

    // Fifty turns let queued repaints and attachment updates land before the snapshot.
    vxtest::runMessages (50);
    // The true flag makes the snapshot include child components. At a scale of 1.5 the image is
    // 1500 × 960, so the checks below scale their points by 1.5.
    const auto image = gallery.createComponentSnapshot (gallery.getLocalBounds(), true, 1.5f);
    ASSERT_TRUE (vxtest::savePng (image, "widget-gallery.png"));

    // The painted cells show their states: an on lock cell is lighter than an off one.
    const auto at = [&image] (juce::Point<int> p) { return image.getPixelAt ((int) (p.x * 1.5f), (int) (p.y * 1.5f)); };
    // Each 928 px row holds 16 cells of 58 px. x = 20 + 58 × 6 + 10 is 10 px into cell 6, which is
    // on, and the next cell is off. y 35 is 5 px into the row.
    EXPECT_GT (at ({ 20 + 58 * 6 + 10, 35 }).getBrightness(), at ({ 20 + 58 * 7 + 10, 35 }).getBrightness() + 0.1f);
    // y 240 is near the bottom of the level row, which spans 180 to 250. Bar 15 is full and bar 2
    // is at 2/15.
    EXPECT_NE (at ({ 20 + 58 * 15 + 30, 240 }), at ({ 20 + 58 * 2 + 30, 240 })) << "a full bar and a low bar differ at the bottom";

    // Detach every child so no widget is still parented when the locals are destroyed.
    gallery.removeAllChildren();
    longBox.removeAllChildren();
    shortBox.removeAllChildren();
}
