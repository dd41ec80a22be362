/*
 * Builds the step-mode view from the host parameters, thumbnails and model, then shows it.
 */
#include "gui/step/CenterMainPanel.h"

CenterMainPanel::CenterMainPanel (juce::AudioProcessorValueTreeState* parameters, juce::OwnedArray<MyAudioThumbnail>& thumbnails,
                                  MasterData& model)
    : stepModePanel (parameters, thumbnails, model)
{
    addAndMakeVisible (stepModePanel);
}
