#pragma once

#include "gui/base/VxGuiBase.h"

class MasterData;

/** The running trace of a sample-and-hold unit's output: a line that sweeps from left to
    right, holding each sampled value until the engine takes the next one, with a centre line
    while the unit is bipolar. Paints nothing itself: all it shows are its three paths. */
class SahWaveDispPanel : public VxGuiBase, public juce::MultiTimer
{
public:
    enum TimerIds { traceTimer = 0, housekeepingTimer = 1 };
    static constexpr int traceMs = 55, housekeepingMs = 1000;
    static constexpr float sweepStep = 1.0f / 128.0f;

    SahWaveDispPanel (juce::Component& owner, MasterData& data, int track, int unit);
    ~SahWaveDispPanel() override;

    void visibilityChanged() override { handleDispTimer(); }
    void parentHierarchyChanged() override { handleDispTimer(); }
    void enablementChanged() override { handleDispTimer(); }
    void resized() override;
    void timerCallback (int timerID) override;

    void handleDispTimer();
    /** One tick of the trace. */
    void updatePath();

    juce::Rectangle<float> getPlotArea() const noexcept { return plot; }
    float getSweepPosition() const noexcept { return sweepPos; }
    const juce::Path& getTrace() const noexcept { return trace; }
    float getTraceThickness() const noexcept;

    juce::DrawablePath bgPath, tracePath, centerLinePath;

private:
    void refreshActivity (bool restartTrace);

    juce::Rectangle<float> plot;
    juce::Path trace;
    int track, unit;
    float lastMarker = 0.0f, curValue = 1.0f, sweepPos = 0.0f;
    bool tracing = false, active = false, lastBipolar = false, restartPending = false;
    MasterData& data;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SahWaveDispPanel)
};
