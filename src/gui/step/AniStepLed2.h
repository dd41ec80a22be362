#pragma once

#include "gui/base/Tromblet2_ColorTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The playhead LED of one slice-lane step: lit while its step plays, then fading out over a
    quarter of a second. Its timer runs only while it fades. */
class AniStepLed2 : public juce::Component, public juce::Timer
{
public:
    static constexpr int fadeHz = 40;
    static constexpr float fadeStep = 0.1f;

    explicit AniStepLed2 (int step);
    ~AniStepLed2() override;

    void resized() override;
    void timerCallback() override;
    void setTrigState (bool on);

    const int step;
    juce::DrawablePath shape;
    juce::Colour ledColour;
    float fadeLevel = 0.0f;
    bool trigState = false;

private:
    juce::SharedResourcePointer<Tromblet2_ColorTheme> colorTheme;
};
