#pragma once

#include "gui/laf/VxCLAF_Base.h"

/** Left-aligned label text in the face and size its properties ask for. */
class VxCLAF_BoxLabel : public VxCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

/** Label text turned to read from bottom to top. */
class VxCLAF_VerticalLabel : public VxCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

/** The vertical label between two thin bars. */
class VxCLAF_VerticalLabel2 : public VxCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

/** The vertical label on the half-pixel inset box, without bars. */
class VxCLAF_VerticalLabel3 : public VxCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

/** An information sign in place of the label's text. */
class VxCLAF_InfoSvgLabel : public VxCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

/** The status line's text in the "Regular" face. */
class VxCLAF_TooltipLabel : public VxCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;
};

/** Scroll bars drawn as a rounded thumb with a thin black outline, no track. */
class VxCLAF_Scrollbar : public VxCLAF_Base
{
public:
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool vertical,
                        int thumbStart, int thumbSize, bool mouseOver, bool mouseDown) override;
};
