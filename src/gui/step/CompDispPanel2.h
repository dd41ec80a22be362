#pragma once

#include "gui/step/FxDispKit.h"
#include "model/MasterData.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A step unit's compressor: its static curve with dashed threshold guides, a dot riding the
    curve at the live input level and a gain-reduction bar. Draws only through filled drawable
    paths. The meter runs only while the display is showing and enabled; it drains the
    compressor's level list (the audio side only try-locks it) and reads its atomic reduction. */
class CompDispPanel2 : public juce::Component, public juce::MultiTimer
{
public:
    enum TimerIds { layoutTimer = 0, meterTimer = 1, redrawTimer = 2, firstDrawTimer = 3, watchTimer = 4 };
    static constexpr int meterMs = 60, watchMs = 1000;

    CompDispPanel2 (int unit, MasterData& data);
    ~CompDispPanel2() override;

    /** Threshold and ratio, both normalised 0..1; rebuilds the curve and the guides. */
    void setThreshAndRatio (float threshold, float ratio);

    void createBgImg();
    void createDispImg();

    void resized() override;
    void timerCallback (int timerID) override;
    void enablementChanged() override;
    void visibilityChanged() override { watchShowing(); }
    void parentHierarchyChanged() override { watchShowing(); }

    /** The ratio a normalised ratio setting stands for (1 .. about 9.99). */
    static float ratioFor (float r);

    /** One meter tick: drains the level list, follows the reduction; true when either moved. */
    bool meterTick();
    /** Starts or stops the meter by whether the display is showing and enabled. */
    void watchShowing();

    float getLevel() const noexcept { return level; }
    float getReduction() const noexcept { return reduction; }
    float getSlope() const noexcept { return slope; }
    juce::Rectangle<float> getGraphArea() const noexcept { return { gx, gy, gw, gh }; }
    juce::Rectangle<float> getBarArea() const noexcept { return { meterX, barTop, meterW, barH }; }

    juce::DrawablePath gridPath, curvePath, barPath, guidePath, dotPath;

private:
    int unit;
    fxdisp::CompLayout layout;
    MasterData& data;
    float threshold = 1.0f, slope = 1.0f, lineWidth = 1.0f;
    float level = 0.0f, reduction = 0.0f;
    bool redrawPending = false;
    std::vector<float> meterBuffer;
    float gx = 0, gy = 0, gw = 0, gh = 0, dotSize = 0;
    float meterX = 0, meterW = 0, barTop = 0, barH = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompDispPanel2)
};
