#pragma once

#include "gui/step/FxDispKit.h"
#include "model/MasterData.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A grid track's compressor: its static curve with dashed threshold guides, a dot riding the
    curve at the track's live input level and a gain-reduction bar. Draws only through filled
    drawable paths. The meter runs only while the display is showing and enabled; it drains the
    track's level list (the audio side only try-locks it) and reads its atomic reduction. */
class CompDispPanel : public juce::Component, public juce::MultiTimer
{
public:
    enum TimerIds { layoutTimer = 0, meterTimer = 1, redrawTimer = 2, firstDrawTimer = 3, watchTimer = 4 };
    static constexpr int startMeterMs = 50, meterMs = 60, watchMs = 1000, firstDrawMs = 1500;

    CompDispPanel (MasterData& data, int track);
    ~CompDispPanel() override;

    /** Threshold and ratio, both fractions 0..1; rebuilds the curve and the guides. */
    void setThreshAndRatio (float threshold, float ratio);
    void createBgImg();
    void createDispImg();

    /** One meter tick: drains the level list and follows the reduction; true when either moved. */
    bool meterTick();
    /** Runs the meter while showing and enabled; otherwise stops it and forgets level and reduction. */
    void watchShowing();

    void resized() override;
    void enablementChanged() override;
    void visibilityChanged() override { watchShowing(); }
    void parentHierarchyChanged() override { watchShowing(); }
    void timerCallback (int timerID) override;

    float getLevel() const noexcept { return shownLevel; }
    float getReduction() const noexcept { return shownReduction; }
    float getThreshold() const noexcept { return threshold; }
    float getSlope() const noexcept { return slope; }
    float getLineWidth() const noexcept { return lineWidth; }
    juce::Rectangle<float> getCurveArea() const noexcept { return { cl, ct, cw, ch }; }
    juce::Rectangle<float> getBarArea() const noexcept { return { barX, barY, barW, barFullH }; }
    float getDotSize() const noexcept { return dotW; }

    juce::DrawablePath gridPath, curvePath, barPath, guidePath, dotPath;

private:
    int track;
    fxdisp::CompLayout layout;
    bool redrawPending = false;
    float cl = 0, ct = 0, cw = 0, ch = 0, dotW = 0, dotH = 0;
    float meterX = 0, meterY = 0, meterW = 0, meterH = 0;
    float barX = 0, barY = 0, barW = 0, barFullH = 0;
    float shownLevel = 0.0f, shownReduction = 0.0f;
    std::vector<float> meterValues;
    float threshold = 1.0f, slope = 1.0f, lineWidth = 1.0f;
    MasterData& data;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompDispPanel)
};
