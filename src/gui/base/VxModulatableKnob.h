#pragma once

#include "dsp/Scurve.h"
#include "gui/base/FxModKnob.h"
#include "gui/laf/VxCLAF_ValueBoxes.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The knob of a parameter that modulation sources can drive: a main knob, up to three
    modulation slots and an optional name label. The slots report their shaped depth, colour
    and polarity back; the knob publishes them on the main knob for its value-box look. */
class VxModulatableKnob : public VxGuiBase
{
public:
    static constexpr int maxSlots = 3;
    /** Main value, then (source, depth) of each slot. */
    using KnobValues = std::array<double, 1 + 2 * maxSlots>;
    /** (source, depth) of each slot. */
    using SlotStates = std::array<double, 2 * maxSlots>;

    explicit VxModulatableKnob (int numSlots);
    ~VxModulatableKnob() override;

    void makeNumbox (float size, juce::Colour labelColour);
    void setAttachments (juce::AudioProcessorValueTreeState& parameters, juce::ValueTree tree, const juce::String& head, int);
    void setAttachments2 (juce::ValueTree tree, const juce::String& propertyId, float defaultValue, juce::NormalisableRange<double> range);
    void setValueTree (juce::ValueTree tree, const juce::String& head, int track);
    void setModValProp (int slot, double depth);
    void setModTrackColor (int slot, juce::Colour c, int polarity);
    void setModPolAndIndctSrcValue (juce::Value& polarity, juce::Value& hoveredSource);
    void setKnobVal (int index, float v);
    void setValues (const KnobValues& values);
    void getModKnobState (SlotStates& state) const;
    void initKnobUnit (float v);
    void setTextColor (juce::Colour c) { mainKnob.setColour (juce::Slider::textBoxTextColourId, c); }
    void setTrkBgColor (juce::Colour c) { mainKnob.setColour (juce::Slider::rotarySliderOutlineColourId, c); }
    void makePanelKnob (juce::Slider& slider, juce::LookAndFeel& laf, const juce::String& name, const juce::String& tooltip,
                        bool, juce::Component*);
    void setPopupDispState (bool) {}

    /** Slot j's source and depth property names under a head: head + (2j + 1), head + (2j + 2). */
    static juce::String sourceProperty (const juce::String& head, int slot) { return head + juce::String (2 * slot + 1); }
    static juce::String depthProperty (const juce::String& head, int slot) { return head + juce::String (2 * slot + 2); }

    void enablementChanged() override;
    void resized() override;

    FxKnob mainKnob;
    VxSharedLaf<VxCLAF_Base> mainKnobLaf;
    VxSharedLaf<VxCLAF_Numbox> numboxLaf;
    VxSharedLaf<VxCLAF_Base> labelLaf;
    juce::SharedResourcePointer<Scurve> depthCurve;
    juce::SharedResourcePointer<VxParamAttacher> paramAttacher;
    double velocityOffset = 0.033;
    float slotRatio = 0.25f;
    int layoutType = 0;
    int numSlots;
    bool numboxMode = false;
    juce::Label nameLabel;
    std::array<FxModKnob, maxSlots> modKnobs;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachment;

private:
    int usedSlots() const { return juce::jlimit (0, maxSlots, numSlots); }
    void styleKnob (juce::Slider& knob);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxModulatableKnob)
};
