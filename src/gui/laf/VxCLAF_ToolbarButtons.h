#pragma once

#include "gui/laf/VxCLAF_Base.h"

/** Effect-order toolbar items: a frame, up and down arrows and the caption. */
class VxCLAF_ToolbarButton : public VxCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override {}
    void paintToolbarBackground (juce::Graphics&, int, int, juce::Toolbar&) override {}
    void paintToolbarButtonLabel (juce::Graphics&, int x, int y, int width, int height, const juce::String& text,
                                  juce::ToolbarItemComponent&) override;

private:
    juce::Path unused;
};

/** Step-mode effect-order items: a tag pointing down with the caption reading upwards. */
class VxCLAF_ToolbarButton2 : public VxCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override {}
    void paintToolbarBackground (juce::Graphics&, int, int, juce::Toolbar&) override {}
    void paintToolbarButtonLabel (juce::Graphics&, int x, int y, int width, int height, const juce::String& text,
                                  juce::ToolbarItemComponent&) override;

private:
    juce::Path unused;
};
