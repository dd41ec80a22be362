#pragma once

#include "gui/laf/VxCLAF_Base.h"

/** Cells of the sixteen-step toggle rows: a face that brightens with the hover level and a lane icon. */
class VxCLAF_StepButton : public VxCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

/** The slice lane's per-step switch: "ON" or "OFF" on a face rounded at its bottom-left corner. */
class VxCLAF_StepButton2 : public VxCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

/** Step Control toggles: a rounded face and the bar icon. */
class VxCLAF_StpButton : public VxCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

/** Step-parameter selector buttons: an outlined face and the text or an icon. */
class VxCLAF_StepPrmButton : public VxCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
};

/** Per-step reverse toggles: a face and the back-arrow icon. */
class VxCLAF_RvrsButton : public VxCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};
