#pragma once

#include "gui/base/VxGuiBase.h"
#include "model/MasterData.h"

/** One LED of the step-effect lane's playhead strip: lit while its step plays, then fading out
    over ten ticks at 40 Hz. Its timer runs only while it fades. */
class AniStepLed3 : public juce::Component, public juce::Timer
{
public:
    static constexpr int fadeHz = 40;
    static constexpr float fadeStep = 0.1f;

    explicit AniStepLed3 (int index);
    ~AniStepLed3() override;

    /** true lights the LED at once, false starts its fade-out. */
    void setTrigState (bool lit);
    void timerCallback() override;
    void resized() override;

    const int index;
    juce::DrawablePath bar;
    const juce::Colour litColour;
    float fadeLevel = 0.0f;
    bool isLit = false;

private:
    juce::SharedResourcePointer<Tromblet2_ColorTheme> colorTheme;
};

/** The strip of sixteen LEDs that marks the step the step-effect clock has reached. It polls
    the data model every 45 ms, and only while it is showing; an LED changes only when the step
    does. */
class StepFx_LedPanel : public VxGuiBase, public juce::MultiTimer
{
public:
    static constexpr int pollTimer = 0, showingTimer = 1;
    static constexpr int pollMs = 45, showingMs = 500;
    static constexpr int numLeds = 16, ledPitch = 58;

    explicit StepFx_LedPanel (MasterData& model);
    ~StepFx_LedPanel() override;

    void timerCallback (int timerID) override;
    void resized() override;

    /** One poll: follows the step-effect step while the same pattern keeps playing. */
    void updateStepPos();

    int lastStep = -1;
    juce::OwnedArray<AniStepLed3> leds;

private:
    MasterData& masterData;
};
