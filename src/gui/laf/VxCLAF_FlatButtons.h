#pragma once

#include "gui/laf/VxCLAF_Base.h"

/** General-purpose flat buttons: a keyword icon or the button text over a hover wash. */
class VxCLAF_FlatButton : public VxCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

/** Pop-up menu and dialog buttons: filled face, arrows and close as icons, outlined text. */
class VxCLAF_FlatButton2 : public VxCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

/** Effect-unit buttons: a white hover veil, close, menu and power as icons. */
class VxCLAF_FlatButton3 : public VxCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

/** Parameter-item name toggles: a hover outline and a face only when on. */
class VxCLAF_FlatButton4 : public VxCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

/** Effect-unit option toggles: filled face and centred text, never an icon. */
class VxCLAF_FlatButton5 : public VxCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};
