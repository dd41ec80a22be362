#pragma once

#include "gui/laf/VxCLAF_Base.h"

class KnobPathHelper;

/** The main effect knob: arc track, value arc, inner disc with a pointer, caption below. */
class VxCLAF_FlatKnob : public VxCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float pos, float startAngle,
                           float endAngle, juce::Slider&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

/** The send knob: a thin arc with a dot at its end and the value inside. */
class VxCLAF_FlatKnob2 : public VxCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float pos, float startAngle,
                           float endAngle, juce::Slider&) override;
};

/** The main knob without pointer and ring, every colour from the track colour. */
class VxCLAF_FlatKnob3 : public VxCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float pos, float startAngle,
                           float endAngle, juce::Slider&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

/** A round modulation-slot knob: depth ring around the source's name, or a target icon. */
class VxCLAF_ModKnob : public VxCLAF_Base
{
public:
    VxCLAF_ModKnob();
    ~VxCLAF_ModKnob() override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float pos, float startAngle,
                           float endAngle, juce::Slider&) override;

private:
    juce::SharedResourcePointer<KnobPathHelper> frames;
    juce::Path targetIcon;
};
