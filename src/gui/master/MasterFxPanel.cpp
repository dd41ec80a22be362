/*
 * Holds the EQ, compressor and clipper sections side by side on one parameter state and model, and
 * on destruction posts its close command to the owner if the owner still exists.
 */
#include "gui/master/MasterFxPanel.h"

namespace
{
constexpr float sectionFactor = 0.33f, gapFactor = 0.005f;
}

MasterFxPanel::MasterFxPanel (juce::AudioProcessorValueTreeState& params, MasterData& model, juce::Component& ownerToTell,
                              bool isStepMode)
    : eq (params, model, isStepMode), comp (params, model, isStepMode), clip (params, model, isStepMode), owner (&ownerToTell)
{
    addAndMakeVisible (eq);
    addAndMakeVisible (comp);
    addAndMakeVisible (clip);
}

MasterFxPanel::~MasterFxPanel()
{
    if (owner != nullptr)
        owner->postCommandMessage (closeCommand);
}

void MasterFxPanel::resized()
{
    auto r = getLocalBounds().withTrimmedLeft (leftTrim);
    const int w = r.getWidth();
    // Example: 600 pixels left after the trim give sections of 198 and gaps of 3, leaving 198 for
    // the clipper.
    const int section = (int) (sectionFactor * (float) w), gap = (int) (gapFactor * (float) w);
    eq.setBounds (r.removeFromLeft (section));
    r.removeFromLeft (gap);
    comp.setBounds (r.removeFromLeft (section));
    r.removeFromLeft (gap);
    clip.setBounds (r);
}
