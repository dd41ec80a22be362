/*
 * Builds a modulatable knob: a main rotary knob with child modulation slots, which can also be
 * shown as a number box with a name label. setAttachments ties the main knob to a host parameter.
 * setAttachments2 and setValueTree tie the knob and each used slot to state-tree properties named
 * from one head. Each slot's shaped depth, colour and polarity are stored as properties of the
 * main knob. Only the first numSlots slots, clamped to 0..3, are bound, set or read, although all
 * three are children; resized places the first one or two.
 */
#include "gui/base/VxModulatableKnob.h"

#include "gui/laf/VxComponentProps.h"

namespace
{
const juce::Identifier popupfontsizeProp ("popupfontsize");
// Start and end angles of the rotary arc in radians, as setRotaryParameters takes them; the knob
// stops at the end.
constexpr float knobArcStart = 3.92699099f, knobArcEnd = 8.63938046f;

// Slot 0 maps to "Mod1" and slot 2 to "Mod3"; these are the keys under which setModValProp stores
// shaped depths.
juce::Identifier modDepthProp (int slot) { return "Mod" + juce::String (slot + 1); }
} // namespace

VxModulatableKnob::VxModulatableKnob (int slots) : numSlots (slots)
{
    addAndMakeVisible (mainKnob);
    // Placeholder name and tooltip until a panel sets real ones. makeNumbox copies whatever name
    // the knob has at the moment it is called.
    mainKnob.setName ("----");
    mainKnob.setTooltip ("Nothing");
    mainKnob.setLookAndFeel (mainKnobLaf);
    styleKnob (mainKnob);
    mainKnob.setColour (juce::Slider::thumbColourId, juce::Colour (0xffb4b4b4));
    mainKnob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x0000a1e9));
    mainKnob.setColour (juce::Slider::trackColourId, juce::Colour (0x00e4007f));
    // Velocity drag takes velocityOffset as it is now, so changing the field later does not reach
    // the knob. Holding ctrl, alt or command swaps the drag mode.
    mainKnob.setVelocityModeParameters (1.0, 1, velocityOffset, true, juce::ModifierKeys::ctrlAltCommandModifiers);

    // The slots look for this knob among their ancestors, so they are children from the start.
    for (int j = 0; j < maxSlots; ++j)
    {
        // Each slot learns its index before it joins the component tree.
        modKnobs[(size_t) j].slotIndex = j;
        addAndMakeVisible (modKnobs[(size_t) j]);
    }
}

VxModulatableKnob::~VxModulatableKnob()
{
    // Look-and-feels are detached and the attachment dropped while the knob still exists, before
    // any member is destroyed.
    mainKnob.setLookAndFeel (nullptr);
    sliderAttachment.reset();
    nameLabel.setLookAndFeel (nullptr);
}

void VxModulatableKnob::styleKnob (juce::Slider& knob)
{
    knob.getProperties().set (popupfontsizeProp, 0.3);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    knob.setRotaryParameters (knobArcStart, knobArcEnd, true);
    // Every styled knob, main or panel, gets a continuous 0..1 range with no snapping interval.
    // attachToSlider later replaces this with the caller's range.
    knob.setRange (0.0, 1.0, 0.0);
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff000000));
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffdddddd));
}

void VxModulatableKnob::makeNumbox (float size, juce::Colour labelColour)
{
    addAndMakeVisible (nameLabel);
    nameLabel.setLookAndFeel (labelLaf);
    // The label takes the main knob's name as it is now; a later setName on the knob does not
    // update it.
    nameLabel.setText (mainKnob.getName(), juce::dontSendNotification);
    nameLabel.setJustificationType (juce::Justification::centredLeft);
    nameLabel.setEditable (false, false, false);
    nameLabel.setColour (juce::Label::textColourId, labelColour);
    nameLabel.getProperties().set (VxProps::fontsize, size);
    nameLabel.getProperties().set (VxProps::fontface, "Medium");
    // Switches the main knob to the number-box look. It does not set numboxMode, which is the flag
    // resized reads to choose the number-box layout.
    mainKnob.setLookAndFeel (numboxLaf);
}

void VxModulatableKnob::setAttachments (juce::AudioProcessorValueTreeState& parameters, juce::ValueTree, const juce::String& head, int)
{
    // For example, head "F_B0_" binds the main knob to host parameter "F_B0_0".
    mainKnob.paramId = head + "0";
    auto fresh = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (parameters, mainKnob.paramId, mainKnob);
    // The new attachment is built first, and the move then releases the old one.
    sliderAttachment = std::move (fresh);
}

void VxModulatableKnob::setAttachments2 (juce::ValueTree tree, const juce::String& propertyId, float defaultValue,
                                         juce::NormalisableRange<double> range)
{
    // The main knob reads and writes propertyId itself; the property is created with defaultValue
    // if the tree lacks it.
    paramAttacher->attachToSlider (tree, propertyId, defaultValue, range, mainKnob);
    // Slot j binds head + (2j + 1) as source and head + (2j + 2) as depth, at track 0. With head
    // "X", slot 1 takes "X3" and "X4".
    for (int j = 0; j < usedSlots(); ++j)
        modKnobs[(size_t) j].setAttachment (tree, sourceProperty (propertyId, j), depthProperty (propertyId, j), 0);
}

void VxModulatableKnob::setValueTree (juce::ValueTree tree, const juce::String& head, int track)
{
    // Same naming as setAttachments2, but for the given track and without rebinding the main knob.
    for (int j = 0; j < usedSlots(); ++j)
        modKnobs[(size_t) j].setAttachment (tree, sourceProperty (head, j), depthProperty (head, j), track);
}

void VxModulatableKnob::setModValProp (int slot, double depth)
{
    // The depth passes through the shared depth curve before it is stored. The explicit repaint is
    // needed because setting a property does not redraw the knob.
    mainKnob.getProperties().set (modDepthProp (slot), (double) depthCurve->calcModDep ((float) depth));
    mainKnob.repaint();
}

void VxModulatableKnob::setModTrackColor (int slot, juce::Colour c, int polarity)
{
    // Keys use slot + 1, as "Mod1" does. Nothing is repainted here, so the colour and polarity
    // appear on the knob's next paint.
    mainKnob.getProperties().set (VxProps::modTrackColour (slot + 1), c.toString());
    mainKnob.getProperties().set (VxProps::modPolarity (slot + 1), polarity);
}

void VxModulatableKnob::setModPolAndIndctSrcValue (juce::Value& polarity, juce::Value& hoveredSource)
{
    for (int j = 0; j < usedSlots(); ++j)
        modKnobs[(size_t) j].setModPolAndIndctSrcValue (polarity, hoveredSource);
}

void VxModulatableKnob::setKnobVal (int index, float v)
{
    // Index 0 is the main knob; indexes 1..6 address the slots in pairs. (index - 1) / 2 sends 1
    // and 2 to slot 0, and 5 and 6 to slot 2.
    if (index == 0)
    {
        mainKnob.setValue ((double) v, juce::sendNotification);
        return;
    }
    // Negative indexes and indexes past 2 * maxSlots are ignored. The slot is not checked against
    // numSlots.
    if (index < 1 || index > 2 * maxSlots)
        return;
    auto& slot = modKnobs[(size_t) (index - 1) / 2];
    if (index % 2 == 1)
    {
        slot.depthSlider.setValue ((double) v, juce::sendNotification);
    }
    else
    {
        slot.srcSlider.setValue ((double) v, juce::sendNotification);
        // A source change also refreshes the slot's target display.
        slot.updateModTargetDisp();
    }
}

void VxModulatableKnob::setValues (const KnobValues& values)
{
    // values[0] is the main value; slot j reads its source at 2j + 1 and its depth at 2j + 2. The
    // source is set and the display refreshed before the depth is set.
    mainKnob.setValue (values[0], juce::sendNotification);
    for (int j = 0; j < usedSlots(); ++j)
    {
        auto& slot = modKnobs[(size_t) j];
        slot.srcSlider.setValue (values[(size_t) (2 * j + 1)], juce::sendNotification);
        slot.updateModTargetDisp();
        slot.depthSlider.setValue ((double) (float) values[(size_t) (2 * j + 2)], juce::sendNotification);
    }
}

void VxModulatableKnob::getModKnobState (SlotStates& state) const
{
    for (int j = 0; j < usedSlots(); ++j)
    {
        // Writes (source, depth) at 2j and 2j + 1. Entries for unused slots keep whatever the
        // caller put there.
        state[(size_t) (2 * j)] = modKnobs[(size_t) j].getModSrcVal();
        state[(size_t) (2 * j + 1)] = modKnobs[(size_t) j].getModDepVal();
    }
}

void VxModulatableKnob::initKnobUnit (float v)
{
    mainKnob.setValue ((double) v, juce::sendNotification);
    for (int j = 0; j < usedSlots(); ++j)
    {
        // Depth and source of each used slot go to zero, each with notification.
        modKnobs[(size_t) j].depthSlider.setValue (0.0, juce::sendNotification);
        modKnobs[(size_t) j].srcSlider.setValue (0.0, juce::sendNotification);
    }
}

void VxModulatableKnob::makePanelKnob (juce::Slider& slider, juce::LookAndFeel& laf, const juce::String& name,
                                       const juce::String& tooltip, bool, juce::Component*)
{
    addAndMakeVisible (slider);
    slider.setName (name);
    slider.setTooltip (tooltip);
    // The slider keeps a reference to the caller's look-and-feel, so the caller must keep it alive
    // while the slider uses it.
    slider.setLookAndFeel (&laf);
    styleKnob (slider);
}

void VxModulatableKnob::enablementChanged()
{
    // The slots follow this knob's enabled state, and the main knob also stops taking clicks for
    // itself and its children.
    for (int j = 0; j < usedSlots(); ++j)
        modKnobs[(size_t) j].setEnabled (isEnabled());
    mainKnob.setInterceptsMouseClicks (isEnabled(), isEnabled());
}

void VxModulatableKnob::resized()
{
    const auto b = getLocalBounds();
    const int x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    auto& slot0 = modKnobs[0];
    auto& slot1 = modKnobs[1];

    // Rotary layout inside a one-pixel margin: layoutType 0 puts the slots in a row under the
    // knob, any other value puts them in a column at its right. With w = h = 100: W = H = 98, s =
    // 24, g = 16, o = 17. The knob is then 98 x 73, and the slots sit at x = 18 and x = 58, y =
    // 75, since 17 + 24 + 16 + 24 + 17 = 98.
    if (! numboxMode)
    {
        const int W = juce::jmax (w - 2, 0), H = juce::jmax (h - 2, 0), x1 = x + 1, y1 = y + 1;
        const bool below = layoutType == 0;
        const int L = below ? W : H;
        const int s = below ? juce::jmin ((int) (slotRatio * (float) H), H) : juce::jmin ((int) (slotRatio * (float) W), W);
        // g is a third of the space left after two slots, and o centres the pair. Both are
        // computed for two slots even when only one is placed.
        const int g = (int) (0.333333f * (float) (L - 2 * s));
        const int o = (int) (0.5f * (float) (L - 2 * s - g));
        if (below)
        {
            mainKnob.setBounds (x1, y1, W, juce::jmax (H - s - 1, 0));
            slot0.setBounds (x1 + o, y1 + H - s, s, s);
            if (numSlots == 2)
                slot1.setBounds (x1 + o + s + g, y1 + H - s, s, s);
        }
        else
        {
            mainKnob.setBounds (x1, y1, juce::jmax (W - s - 1, 0), H);
            slot0.setBounds (x1 + W - s, y1 + o, s, s);
            if (numSlots == 2)
                slot1.setBounds (x1 + W - s, y1 + o + s + g, s, s);
        }
        return;
    }

    // Number-box layout with one slot: for h = 20 and w = 100, s = 21, the knob is 75 wide and the
    // slot fills the right 21 pixels.
    if (numSlots == 1)
    {
        const int s = juce::jmin ((int) (1.08f * (float) h), w);
        mainKnob.setBounds (x, y, juce::jmin ((int) (0.95f * (float) (w - s)), w - s), h);
        slot0.setBounds (x + w - s, y, s, h);
    }
    else if (numSlots == 2 && layoutType == 0)
    {
        // Two slots under the box: with h = 40 and w = 100, t = 18, the knob is 20 high, m = 4, a
        // = 38, gap = 12 and o = 6. The slots are then 38 x 14 at y + 26.
        const int t = juce::jmin ((int) (0.47f * (float) h), h);
        mainKnob.setBounds (x, y, w, juce::jmin ((int) (0.92f * (float) (h - t)), h - t));
        const int m = juce::jmin (t, 4);
        const int a = (int) (0.38f * (float) w), gap = (int) (0.12f * (float) w);
        const int o = (int) (0.5 * (double) (w - 2 * a - gap));
        slot0.setBounds (x + o, y + h - t + m, a, t - m);
        slot1.setBounds (x + o + a + gap, y + h - t + m, a, t - m);
    }
    else if (numSlots == 2)
    {
        // Two slots stacked at the right, with the label above the knob on the left. Sizes are
        // computed in floats and each component is rounded separately.
        const float fh = (float) h, fw = (float) w;
        const float s = juce::jmin (0.3f * fh, fw);
        const float c = juce::jmin (0.15f * s, fw - s);
        const float g = 0.3333f * (fh - 2.0f * s);
        const float y0 = (float) y + 0.5f * (fh - 2.0f * s - g);
        auto place = [] (juce::Component& comp, float rx, float ry, float rw, float rh)
        { comp.setBounds (juce::Rectangle<float> (rx, ry, rw, rh).toNearestInt()); };
        place (slot0, (float) x + fw - s, y0, s, s);
        place (slot1, (float) x + fw - s, y0 + g + s, s, s);
        // The label takes 40% of the height, followed by a gap of a tenth of that before the knob.
        const float l = 0.4f * fh, d = juce::jmin (0.1f * l, fh - l);
        place (nameLabel, (float) x, (float) y, fw - s - c, l);
        place (mainKnob, (float) x, (float) y + l + d, fw - s - c, fh - l - d);
    }
}
