#pragma once

#include "gui/step/FxOrderPanel3.h"
#include "gui/step/StepTrkFxCompPanel.h"
#include "gui/step/StepTrkFxDrivePanel.h"
#include "gui/step/StepTrkFxLofiPanel.h"
#include "gui/step/StepTrkFxTiltPanel.h"

/** The track-effect editor of one step unit: the effect-order toolbar and the tilt,
    compressor, lo-fi and drive sections side by side. Command 1000 re-reads everything after
    the tree's values were replaced (a pattern snapshot or a preset). */
class StepMode_TrackFX : public VxGuiBase
{
public:
    static constexpr int refreshCommand = 1000;
    static constexpr int margin = 14, rowTop = 40, toolbarWidth = 52, gap = 8, sectionInset = 5;
    /** Widths of the tilt, compressor and lo-fi columns; the drive column takes the rest. */
    static constexpr std::array<int, 3> columnLimits { 190, 240, 250 };

    StepMode_TrackFX (int unit, MasterData& data);
    ~StepMode_TrackFX() override = default;

    void setValueTree (juce::ValueTree root);
    void snapChanged();
    void fxOnOffStateChanged (int) {}
    void stepPrmStateChanged() {}

    void resized() override;
    void handleCommandMessage (int commandId) override;

    const int unit;
    juce::DrawablePath background;
    FxOrderPanel3 orderPanel;
    StepTrkFxTiltPanel tiltPanel;
    StepTrkFxCompPanel compPanel;
    StepTrkFxLofiPanel lofiPanel;
    StepTrkFxDrivePanel drivePanel;
};
