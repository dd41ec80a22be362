#pragma once

#include "engine/shared/TwodLfoShapeHelper.h"
#include "gui/base/VxGuiBase.h"

class MasterData;

/** A 2D LFO's figure in a square with a crosshair and a dot at the LFO's live output point.
    Paints nothing itself: all it shows are its four drawable paths. */
class TwoDLfoWaveDispPanel : public VxGuiBase, public juce::MultiTimer
{
public:
    enum TimerIds { dotTimer = 0, housekeepingTimer = 2, redrawTimer = 3 };
    static constexpr int dotMs = 55, housekeepingMs = 1000, redrawMs = 10;

    TwoDLfoWaveDispPanel (juce::Component& owner, MasterData& data, int track, int unit);
    ~TwoDLfoWaveDispPanel() override;

    void visibilityChanged() override { handleDispTimer(); }
    void parentHierarchyChanged() override { handleDispTimer(); }
    void enablementChanged() override { handleDispTimer(); }
    void resized() override;
    void timerCallback (int timerID) override;

    void handleDispTimer();
    void updatePath();
    void updateCirclePath();
    void requestRedraw() { startTimer (redrawTimer, redrawMs); }

    /** The figure square and the dot's diameter, set by the layout. */
    juce::Rectangle<float> getSquare() const noexcept { return { sx, sy, side, side }; }
    float getDotDiameter() const noexcept { return dotSize; }
    float getLineThickness() const noexcept { return lineThickness; }

    juce::DrawablePath bgPath, figurePath, dotPath, crossPath;

private:
    juce::SharedResourcePointer<TwodLfoShapeHelper> shapeHelper;
    float sx = 0.0f, sy = 0.0f, side = 0.0f, dotSize = 0.0f, lineThickness = 1.0f;
    juce::Point<float> lastDot;
    int track, unit;
    MasterData& data;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TwoDLfoWaveDispPanel)
};
