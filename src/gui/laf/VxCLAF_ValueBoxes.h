#pragma once

#include "gui/laf/VxCLAF_Base.h"

/** A choice box: four corner brackets and the value's text, or an icon for a few tokens. */
class VxCLAF_SizeBox : public VxCLAF_Base
{
public:
    VxCLAF_SizeBox();

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float pos, float startAngle,
                           float endAngle, juce::Slider&) override;

private:
    juce::Path brackets;
};

/** A value box: rules, the value's text, a value bar and up to two modulation bars. */
class VxCLAF_Numbox : public VxCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float pos, float startAngle,
                           float endAngle, juce::Slider&) override;
};

/** A modulation slot's depth box: the source's caption, the depth traced along the outline. */
class VxCLAF_ModKnob2 : public VxCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float pos, float startAngle,
                           float endAngle, juce::Slider&) override;

    /** The depth trace of amount a from the top (or bottom) edge's centre of r, one-unit segments. */
    static void addOutlineTrace (juce::Path& p, juce::Rectangle<float> r, float amount, bool fromTop);
};
