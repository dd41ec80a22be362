#pragma once

#include "gui/base/VxGuiBase.h"

#include <array>

class MasterData;

/** The empty grid beneath the note blocks: cells in two shades alternating by groups of four
    steps, each edged with a half-unit dark line. Rendered once per layout into an image. */
class GridBgPanel : public VxGuiBase
{
public:
    GridBgPanel();

    void paint (juce::Graphics&) override;

    /** `area`: the panel's bounds in the hub's coordinates; `rows`: the cells in the same. */
    void drawGridBg (juce::Rectangle<float> area, const std::array<juce::RectangleList<float>, 16>& rows);

    juce::DrawableComposite bgComposite;
    juce::DrawablePath groupPathA, groupPathB, cellOutlinePath;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridBgPanel)
};

/** The playhead layer above the grid: a translucent cell on each track's running step, polled
    every 45 ms while the layer shows. */
class GridLedPanel : public VxGuiBase,
                     public juce::MultiTimer
{
public:
    static constexpr int pollTimer = 0, visibilityTimer = 1;
    static constexpr int pollMs = 45, visibilityMs = 500;

    explicit GridLedPanel (MasterData& model);
    ~GridLedPanel() override;

    void setRectList (juce::Rectangle<float> area, const std::array<juce::RectangleList<float>, 16>& rows);
    void timerCallback (int id) override;

    /** The lit cells for a set of running steps (-1 = none), in the layer's coordinates. */
    juce::Path buildLedPath (const std::array<int, 16>& steps) const;

    std::array<juce::RectangleList<float>, 16> ledRectList;
    juce::DrawablePath ledPath;

private:
    MasterData& masterData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridLedPanel)
};
