#pragma once

#include "engine/shared/LfoSharedTable.h"
#include "gui/base/VxGuiBase.h"
#include "gui/grid/GridModHosts.h"

#include <array>

class MasterData;

/** One cycle of a grid LFO as its unit's options shape it, a centre line while bipolar and a
    dot that follows the running phase the LFO engine publishes. Paints nothing itself: all it
    shows are its four drawable paths. */
class LfoWaveDispPanel : public VxGuiBase, public juce::MultiTimer
{
public:
    static constexpr int numPoints = 128;
    enum TimerIds { phasePollTimer = 0, housekeepingTimer = 2, redrawTimer = 3 };
    static constexpr int phasePollMs = 55, housekeepingMs = 1000, redrawMs = 10;

    LfoWaveDispPanel (LfoDrawStateSource& owner, MasterData& data, int track, int unit);
    ~LfoWaveDispPanel() override;

    void visibilityChanged() override { handleDispTimer(); }
    void parentHierarchyChanged() override { handleDispTimer(); }
    void enablementChanged() override { handleDispTimer(); }
    void resized() override;
    void timerCallback (int timerID) override;

    void updatePath();
    void handleDispTimer();
    /** Redraws the shape one short moment later, so that a burst of edits draws once. */
    void requestRedraw() { startTimer (redrawTimer, redrawMs); }

    /** The drawing area inside the margins. */
    juce::Rectangle<float> getDrawArea() const noexcept { return area; }
    float curveSample (int i) const noexcept { return curveSamples[(size_t) juce::jlimit (0, numPoints - 1, i)]; }
    /** tanh(1.5 x) / tanh(1.5) from the lookup curve. */
    float saturate (float x) const noexcept { return satCurve.processSample (juce::jlimit (-1.0f, 1.0f, x)); }

    juce::DrawablePath bgPath, centerLinePath, shapePath, dotPath;

private:
    void movePhaseDot();

    juce::SharedResourcePointer<LfoSharedTable> lfoTable;
    juce::Rectangle<float> area;
    juce::dsp::LookupTableTransform<float> satCurve;
    float lastPhase = 0.0f;
    int track, unit;
    bool active = false;
    float dotStroke = 1.0f, dotW = 0.0f, dotH = 0.0f;
    std::array<float, numPoints> curveSamples {};
    MasterData& data;
    LfoDrawStateSource& owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoWaveDispPanel)
};
