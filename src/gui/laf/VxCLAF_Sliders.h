#pragma once

#include "gui/laf/KnobPathHelper.h"
#include "gui/laf/VxCLAF_Base.h"

/** Mixer faders: track, value line, a shadowed thumb and a frame that fades in on hover. */
class VxCLAF_MixerSlider : public VxCLAF_Base
{
public:
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minPos,
                           float maxPos, juce::Slider::SliderStyle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;

private:
    KnobPathHelper frames;
    std::unique_ptr<juce::DropShadow> shadow;
};

/** Pan sliders: track, centre marker, round thumb and a hover frame. */
class VxCLAF_PanSlider : public VxCLAF_Base
{
public:
    VxCLAF_PanSlider();

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minPos,
                           float maxPos, juce::Slider::SliderStyle, juce::Slider&) override;

private:
    juce::Path frame;
};

/** Vertical sliders in the slider's own colours with a hover halo. */
class VxCLAF_VerSlider : public VxCLAF_Base
{
public:
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minPos,
                           float maxPos, juce::Slider::SliderStyle, juce::Slider&) override;
};

/** One step bar of a sixteen-step lane, unipolar or bipolar, with its value while dragged. */
class VxCLAF_MSlider : public VxCLAF_Base
{
public:
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minPos,
                           float maxPos, juce::Slider::SliderStyle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
};

/** A unipolar step bar whose top turns red from 0.668 up. */
class VxCLAF_MSlider2 : public VxCLAF_Base
{
public:
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minPos,
                           float maxPos, juce::Slider::SliderStyle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
};
