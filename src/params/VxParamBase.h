#pragma once

#include "params/Tromblet2_ParamProfile.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

// The processor's parameter side: the parameter table, the framework parameter state
// with its undo manager, the non-parameter state tree "mastertree", and the processor's
// numbered timers. The processor derives from juce::AudioProcessor first, then from this.
class VxParamBase : public juce::MultiTimer,
                    public juce::AudioProcessorValueTreeState::Listener,
                    public juce::ValueTree::Listener
{
public:
    static constexpr int undoMaxUnits = 30000;
    static constexpr int undoMinTransactions = 30;

    explicit VxParamBase (juce::AudioProcessor& processor);
    ~VxParamBase() override;

    void timerCallback (int timerID) override;
    virtual void initUnitParams (int, int) {}

    juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // Registers the listener, pushes every default through parameterChanged in table
    // order, then builds the state tree. Called once, from the processor's constructor.
    void preparePlugin();

    void getValueFromValueTree (float& value, int index);
    void setValueToValueTree (int index, float value);
    double getVersionFromString (const juce::String& text);
    void getRawValueFromValueTree (float& value, int index);
    float getParamInitialValue (int index);
    void initializeAllParamValues();
    void syncValueTreeNotifyListeners (const juce::ValueTree& source, juce::ValueTree& destination);
    void setUiStateToValueTree (juce::String name, int value);

    void setNewTransaction();
    bool isUndoReady();
    bool isRedoReady();
    void undo();
    void redo();
    void updateUndoRedoValues();

    void makeMyParamState() {}
    void createParamTree() {}

    Tromblet2_ParamProfile paramProfile;
    // Declared ahead of paramState, which keeps its address for the whole of its life.
    juce::UndoManager undoManager { undoMaxUnits, undoMinTransactions };
    juce::AudioProcessorValueTreeState paramState;
    juce::ValueTree masterTree;
    juce::Value undoReadyValue;
    juce::Value redoReadyValue;
    juce::StringArray paramIdList;
    juce::String stateRootTag { "TROMBLET2FREE" };
    juce::CriticalSection paramLock;

private:
    // Filled by preparePlugin so value reads by index need no lookup by ID.
    std::array<std::atomic<float>*, Tromblet2_ParamProfile::numParams> rawValues {};

    JUCE_DECLARE_NON_COPYABLE (VxParamBase)
};
