#pragma once

#include "gui/base/VxGuiBase.h"
#include "gui/step/StepMode_MainPanel.h"

#include <juce_audio_processors/juce_audio_processors.h>

class MasterData;
class MyAudioThumbnail;

/** The panel in the middle of the editor: it holds the step-mode view, lets it fill its
    whole area and forwards the editor's notices to it. */
class CenterMainPanel : public VxGuiBase
{
public:
    CenterMainPanel (juce::AudioProcessorValueTreeState* parameters, juce::OwnedArray<MyAudioThumbnail>& thumbnails, MasterData& model);

    void resized() override { stepModePanel.setBounds (getLocalBounds()); }
    void setValueTree (const juce::ValueTree& tree) { stepModePanel.setValueTree (tree); }
    /** Binds the pattern strip and the mixer to the host parameters; once, after construction. */
    void setAttachment (juce::AudioProcessorValueTreeState& parameters) { stepModePanel.setAttachment (parameters); }
    void newSampleFileLoaded() { stepModePanel.newSampleFileLoaded(); }
    void gridModeCopyPasteSnapDone() {}

    StepMode_MainPanel stepModePanel;
};
