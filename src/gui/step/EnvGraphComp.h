#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <tuple>

/** The attack, hold and decay shape of a step unit's amplitude envelope, each stage taking up
    to a third of the width. Built inline, and only when a value or the size changed. */
class EnvGraphComp : public juce::Component, public juce::MultiTimer
{
public:
    enum Timers { buildTimer = 0, lateBuildTimer = 1 };
    static constexpr int firstBuildMs = 60, afterResizeMs = 5, lateBuildMs = 1500;
    using Envelope = std::tuple<float, float, float>;

    EnvGraphComp();
    ~EnvGraphComp() override;

    /** (attack, hold, decay); rebuilds only when one of them changed. */
    void setEnvInfo (Envelope info);
    Envelope getEnvInfo() const noexcept { return { attack, hold, decay }; }
    void createPath();
    void presetChanged() {}

    void resized() override;
    void timerCallback (int timerID) override;
    void visibilityChanged() override;

    juce::Rectangle<float> getFrame() const noexcept { return { x0, top, width, bottom - top }; }
    int getBuildCount() const noexcept { return buildCount; }

    juce::DrawablePath shape;

private:
    float attack = 0.0f, hold = 1.0f, decay = 0.5f;
    float x0 = 0, top = 0, width = 0, bottom = 0;
    juce::Colour curveColour { 0xffd0d0d0 };
    bool buildWhenShown = false;
    int buildCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvGraphComp)
};
