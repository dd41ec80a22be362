#pragma once

#include "gui/laf/VxCLAF_Base.h"

/** The master-volume box: caption, value text and a level bar in an outlined box. */
class VxCLAF_MasterVolBox : public VxCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float pos, float startAngle,
                           float endAngle, juce::Slider&) override;
};

/** Send-effect power selector: a face rounded on its left side and the power icon. */
class VxCLAF_SendFxPwrButton : public VxCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
};

/** Selector and toggle buttons of the effect and modulator panels: text, or an icon with "svg" 1. */
class VxCLAF_ConnectButton : public VxCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
};
