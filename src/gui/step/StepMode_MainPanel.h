#pragma once

#include "gui/base/VxGuiBase.h"
#include "gui/base/VxWidgetHosts.h"
#include "gui/master/GridPatternPanel.h"
#include "gui/master/MasterPanel2.h"
#include "gui/step/LaneHosts.h"
#include "gui/step/StepMode_CtrlPanel.h"
#include "gui/step/StepMode_OnOffEtcLane.h"
#include "gui/step/StepMode_SliceLane.h"
#include "gui/step/StepMode_StepPrmLane.h"

#include <juce_audio_processors/juce_audio_processors.h>

class MasterData;
class MyAudioThumbnail;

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

/** Sixteen LEDs above the steps, following unit A's playing step. Its poll only reads the
    model: an LED changes when the playing step does. */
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
    frame, clock strip and master panel. */
class StepMode_MainPanel : public VxGuiBase, public SliceLaneMainHost, public VxTrackEditHost, public StepMixerHost
{
public:
    StepMode_MainPanel (juce::AudioProcessorValueTreeState* parameters, juce::OwnedArray<MyAudioThumbnail>& thumbnails,
                        MasterData& model);

    void setValueTree (const juce::ValueTree& tree);
    /** Binds the pattern strip and the mixer to the host parameters; once, after construction. */
    void setAttachment (juce::AudioProcessorValueTreeState& hostParameters);
    void snapChanged();
    void newSampleFileLoaded();
    void stepModeStepNudge (int unit);
    void trigStepNudgeForStepMenus (int unit, int direction) override;
    void trkEditButtonClicked (int index, bool writeTree) override;
    void stepConnectStateChanged (const std::array<bool, 15>&) {}
    /** The pan lane's way to a unit's mixer strip; nullptr for a unit without one. */
    StepPanStrip* mixerStripForUnit (int unit) override;
    void resized() override;

    juce::AudioProcessorValueTreeState* const parameters;
    juce::OwnedArray<MyAudioThumbnail>& thumbnails;
    MasterData& masterData;
    GridPatternPanel patternPanel;
    StepMode_SliceLane sliceLane;
    StepMode_OnOffEtcLane onOffLane;
    StepMode_CtrlPanel clockStrip;
    StepMode_StepPrmLane laneFrame;
    StepMode_LedPanel ledPanel;
    MasterPanel2 masterPanel;
    juce::ValueTree stateTree;

private:
    struct PanStripLink : StepPanStrip
    {
        void panStepCtrlStateChanged() override { strip->panStepCtrlStateChanged(); }
        MixerUnitPanel* strip = nullptr;
    } panStripLink;
};
