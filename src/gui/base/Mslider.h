#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/VxParamAttacher.h"
#include "gui/base/VxStepCells.h"
#include "gui/laf/VxCLAF_Sliders.h"
#include "gui/laf/VxLafPool.h"

#include <juce_audio_processors/juce_audio_processors.h>

class MasterData;

/** One step bar: after a value change of its own it shows its value while hovered. */
class MsliderSlider : public AniStepSlider, public juce::AsyncUpdater
{
public:
    ~MsliderSlider() override { cancelPendingUpdate(); }
    void valueChanged() override { triggerAsyncUpdate(); }
    void handleAsyncUpdate() override;
};

/** One row of sixteen value bars, each bound to a property of the state tree (or a host
    parameter) with a range and a default. The row takes the mouse and hands the press, drag,
    wheel and double-click to the bar under the pointer, so one drag across the row draws the
    values of every bar it passes. It also fills, resets and rotates the active steps, shows
    the playing step, draws bipolar values and merges connected steps into wider cells. */
class Mslider : public juce::Component, public juce::SettableTooltipClient
{
public:
    using Locks = std::array<bool, VxStepCells::numSteps>;

    Mslider (int laneIndex, MasterData& masterData);
    ~Mslider() override;

    void setAttachment (juce::ValueTree tree, const juce::String& head, int laneIndex, float defaultValue,
                        juce::NormalisableRange<double> range);
    /** Binds bar j to the host parameter head + (10 + j); a step without a parameter stays unbound. */
    void setAttachment (juce::AudioProcessorValueTreeState& parameters, const juce::String& head, int laneIndex);

    void setStepPos (int step);
    void setAllStepVals (float value);
    /** Mode 0 fills the active unlocked steps at random within range, any other mode resets
        them to the default. */
    void trigRndRst (int mode, float probability, juce::Range<double> range, const Locks& locks);
    void setColors (juce::Colour background, juce::Colour bar);
    void setStepSize (int lastStep);
    void setBiFlag (bool bipolar, bool typeOne, bool typeTwo);
    void initialize();
    void shiftStepValues (int direction);
    /** The bars show the cutoff frequency of their value. */
    void setCfFlag();
    static juce::String cutoffText (double value);

    MsliderSlider* getSliderAtLocation (juce::Point<int> point, const juce::MouseEvent& event);
    void setBaseBoundsList (const std::vector<juce::Rectangle<int>>& list) { baseBoundsList = list; }
    void handleDoubleClick (const juce::MouseEvent& event);
    void handleMouseWheel (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel);

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void resized() override;

    void setTooltip (const juce::String& text) override { tooltipText = text; }
    juce::String getTooltip() override { return currentSlider != nullptr ? tooltipText : juce::String(); }

    MsliderSlider* getCurrentSlider() const noexcept { return currentSlider; }
    double getDefaultValue() const noexcept { return defaultValue; }

private:
    juce::SharedResourcePointer<Tromblet2_ColorTheme> colorTheme;
    VxSharedLaf<VxCLAF_MSlider> sliderLaf;
    juce::SharedResourcePointer<VxParamAttacher> paramAttacher;
    std::vector<juce::Rectangle<int>> baseBoundsList;
    int laneIndex;
    const int numSteps = VxStepCells::numSteps;

public:
    std::array<MsliderSlider, VxStepCells::numSteps> stepSliders;

private:
    MsliderSlider* currentSlider = nullptr;
    double defaultValue = 0.0;
    int stepSize = VxStepCells::numSteps - 1;
    int dragY = 0, dragMinX = 1, dragMaxX = -1;
    juce::Random random;
    juce::Colour barBaseColor { 0xffffffff };

public:
    VxStepCells::ConnectState connectState {};

private:
    std::vector<int> cellSteps;
    int stepPos = -1;
    juce::String tooltipText { "    Sets the value of this step. Double click to reset." };
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, VxStepCells::numSteps> sliderAttachments;
    MasterData& masterData;

    void setBarColours();
    juce::Point<int> clampedToRow (juce::Point<int> p) const { return { juce::jlimit (dragMinX, juce::jmax (dragMinX, dragMaxX), p.x), dragY }; }
    static bool rightButtonHeld (const juce::MouseEvent& e);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Mslider)
};
