#pragma once

#include "gui/base/VxGuiBase.h"
#include "gui/base/VxWidgetHosts.h"
#include "gui/master/GridPatternPanel.h"
#include "gui/shell/MasterPanel2.h"
#include "gui/shell/VxPanelPlaceholder.h"
#include "gui/step/StepMode_SliceLane.h"

class MasterData;

/** One numbered step LED; lit while its step plays, then fading. */
class AniStepLed : public juce::Component, public juce::Timer
{
public:
    explicit AniStepLed (int index);
    ~AniStepLed() override { stopTimer(); }

    void resized() override;
    void timerCallback() override;
    void setTrigState (bool on);

    juce::SharedResourcePointer<Tromblet2_ColorTheme> colorTheme;
    juce::DrawablePath led, number;
    juce::Colour baseColour;
    float fadeLevel = 0.0f;
    const int index;
};

/** Sixteen LEDs above the steps, following unit A's playing step. */
class StepMode_LedPanel : public VxGuiBase, public juce::MultiTimer
{
public:
    static constexpr int numLeds = 16, ledWidth = 58, pollMs = 45;

    explicit StepMode_LedPanel (MasterData* model);
    ~StepMode_LedPanel() override;

    void resized() override;
    void timerCallback (int timerID) override;

    int previousStep = -1;
    juce::OwnedArray<AniStepLed> leds;

private:
    MasterData* masterData;
};

/** The step-mode surface of unit A: pattern panel, step LEDs, slice lane, lock lane, lane
    frame, clock strip and master panel. The lane and clock panels come from their own panel
    families; until they are built their places are held. */
class StepMode_MainPanel : public VxGuiBase, public SliceLaneMainHost, public VxTrackEditHost
{
public:
    /** The slice lane is built only on a data model; without thumbnails its cells draw none. */
    explicit StepMode_MainPanel (MasterData* model, juce::AudioProcessorValueTreeState* parameters = nullptr,
                                 juce::OwnedArray<MyAudioThumbnail>* thumbnails = nullptr);

    void setValueTree (const juce::ValueTree& tree);
    /** Binds the pattern strip and the mixer to the host parameters; once, after construction. */
    void setAttachment (juce::AudioProcessorValueTreeState& parameters);
    void snapChanged();
    void newSampleFileLoaded();
    void stepModeStepNudge (int unit);
    void trigStepNudgeForStepMenus (int unit, int direction) override;
    void trkEditButtonClicked (int index, bool writeTree) override;
    void resized() override;

    GridPatternPanel patternPanel;
    VxPanelPlaceholder onOffLane { "lock lane" },
        clockStrip { "clock strip" }, laneFrame { "lane frame" };
    std::unique_ptr<StepMode_SliceLane> sliceLane;
    StepMode_LedPanel ledPanel;
    MasterPanel2 masterPanel;
    juce::ValueTree stateTree;
};
