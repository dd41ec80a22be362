#pragma once

#include "gui/laf/VxCLAF_Base.h"

/** Mixer strip focus, mute and solo buttons: a face and the button's text. */
class VxCLAF_MixerTrkButton : public VxCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

/** One toggle drawn as a two-part "Mono" / "Poly" switch. */
class VxCLAF_MonoPolyButton : public VxCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

/** Track edit: the pencil in the upper part and the text small at the bottom right. */
class VxCLAF_TrkEditButton : public VxCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

/** Track edit toggle of the slice lane: the pencil alone. */
class VxCLAF_TrkEditButton2 : public VxCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

/** Sample-slot selector buttons: the waveform icon for a loaded slot, a dash for an empty one. */
class VxCLAF_SlicerUnitSelButton : public VxCLAF_Base
{
public:
    VxCLAF_SlicerUnitSelButton();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

private:
    juce::Path unitIcon;
    juce::Path ruleIcon;
};
