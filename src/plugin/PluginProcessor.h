#pragma once

#include "model/VxData.h"
#include "params/VxParamBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

class Tromblet2AudioProcessor : public juce::AudioProcessor,
                                public VxParamBase,
                                public MasterDataHost
{
public:
    Tromblet2AudioProcessor();
    ~Tromblet2AudioProcessor() override;

    const juce::String getName() const override { return "Tromblet2 free"; }
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override { return std::numeric_limits<double>::infinity(); }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }

    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    // VST3 validators reject an unnamed program.
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Runs on the thread that changed the parameter: the audio thread for automation.
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    static constexpr const char* pluginVersionText = "1.0.5";

    void timerCallback (int timerID) override;

    // Data model hooks.
    bool isSnapSwitchHeld() const noexcept override { return snapSwitchHold.load(); }
    void startSnapSwitchTimer() override { startTimer (snapSwitchTimerId, 5); }
    float getHostParamValue (int index) override;

    /** Switches the live step pattern from snapshot oldIndex to newIndex (0..31). */
    void stepModeSnapChanged (int newIndex, int oldIndex);

    static constexpr int snapSwitchTimerId = 9;
    static constexpr int snapHoldReleaseTimerId = 10;

    // Built before preparePlugin pushes the parameter defaults into it.
    MasterData masterData { *this, undoManager };
    // While set, bank or pattern changes do not switch the live step pattern (start-up, loads).
    std::atomic<bool> snapSwitchHold { true };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tromblet2AudioProcessor)
};
