#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** Binds controls to properties of the state tree: the property is created with the control's
    default when the node lacks it, and the control's value object then refers to it, so a user
    edit lands in the tree at once and a change of the tree reaches the control (asynchronously).
    One instance per process, shared by the panels. Nothing bound here is undoable. */
class VxParamAttacher
{
public:
    void attachToSlider (juce::ValueTree node, const juce::Identifier& property, float defaultValue,
                         juce::NormalisableRange<double> range, juce::Slider& slider);
    void attachToComboBox (juce::ValueTree node, const juce::Identifier& property, int defaultId, juce::ComboBox& combo);
    void attachToButton (juce::ValueTree node, const juce::Identifier& property, bool defaultState,
                         juce::TextButton& button, bool undoable);
    void attachToLabel (juce::ValueTree node, const juce::Identifier& property, const juce::String& defaultText,
                        juce::Label& label);

    /** "p6m" + (a + 1) + (b + 1) + (c + 1) + "_", numbers without leading zeros. */
    juce::String getModParamHead (int a, int b, int c) const;
    /** "p6m" + (a + 1) + (b + 1) + "0_". */
    juce::String getModParamHead (int a, int b) const;

    /** Choices of a modulation slot's source: "none" and the fourteen sources. */
    int numModSources = 15;
    juce::UndoManager* undoManager = nullptr;
};

/** The fixed heads of the modulation-target and effect parameter names, both ways round. */
class ParamHeadHandler
{
public:
    static constexpr int numModHeads = 56, numFxHeads = 44;

    ParamHeadHandler();

    /** The head at an index; an index outside the table gives the empty text. */
    juce::String getModParamHead (int index) const;
    juce::String getFxParamHead (int index) const;

    /** Position of the first equal head (exact, case-sensitive), or -1. */
    int getIndexFromModPrmHead (const juce::String& head) const;
    int getIndexFromFxPrmHead (const juce::String& head) const;

private:
    std::array<juce::String, numModHeads> modParamHeads;
    std::array<juce::String, numFxHeads> fxParamHeads;
};
