#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** Listener base of the data model parts that hear the state tree and take named values. */
class VxDataModelBase : public juce::ValueTree::Listener
{
public:
    explicit VxDataModelBase (juce::UndoManager& um) : undoManager (um) {}
    ~VxDataModelBase() override = default;

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override {}
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override {}
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override {}
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override {}
    void valueTreeParentChanged (juce::ValueTree&) override {}
    void valueTreeRedirected (juce::ValueTree&) override {}

    /** Stores a named value (parameter ID or tree property name) into its field. */
    virtual void setParamVal (const juce::String&, float) {}
    virtual void updateModActiveStates (int) {}
    virtual void updateModActiveStates (int, int) {}

    juce::UndoManager& undoManager;

    JUCE_DECLARE_NON_COPYABLE (VxDataModelBase)
};
