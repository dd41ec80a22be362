#pragma once

#include "gui/base/VxGuiBase.h"
#include "gui/master/MasterClipPanel.h"
#include "gui/master/MasterCompPanel.h"
#include "gui/master/MasterEqPanel.h"

/** The master-effect editor: EQ, compressor and clipper side by side. Destroying it tells its
    owner with one command message 6000. */
class MasterFxPanel : public VxGuiBase
{
public:
    static constexpr int closeCommand = 6000, leftTrim = 6;

    MasterFxPanel (juce::AudioProcessorValueTreeState& params, MasterData& model, juce::Component& owner, bool isStepMode);
    ~MasterFxPanel() override;

    void resized() override;

    MasterEqPanel eq;
    MasterCompPanel comp;
    MasterClipPanel clip;
    /** The box closes asynchronously: the owner may be gone by then. */
    juce::Component::SafePointer<juce::Component> owner;
};
