#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/VxGuiBase.h"
#include "gui/base/VxParamAttacher.h"
#include "gui/grid/GridTrkPopups.h"
#include "gui/grid/GridTrkUnitSamplePanel.h"
#include "gui/laf/VxCLAF_ValueBoxes.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** One grid track's strip: focus and name, sample slot, step count, direction, Mute, Solo, the
    step-editor button and the track menu. Step count, direction, Mute and Solo live per grid
    pattern in "gridsteptree" / "trktree" + (n + 1) / "dirsizetree" + (pattern + 1). */
class GridTrkUnitPanel : public VxGuiBase,
                         public juce::MultiTimer
{
public:
    static constexpr int menuClosedTimer = 0, menuClosedMs = 200;

    GridTrkUnitPanel (juce::AudioProcessorValueTreeState* state, int track, juce::OwnedArray<MyAudioThumbnail>& thumbnails);
    ~GridTrkUnitPanel() override;

    void resized() override;
    void timerCallback (int id) override;

    void setValueTree (juce::ValueTree tree);
    void attachToVt();
    void gridPatternChanged();
    void trkNameChanged (const juce::String& name);
    void triggerTrkFocusChange();
    void menuButtonClicked();
    void calloutClosed();
    std::pair<float, float> getTrkDirSize() const;
    void setTrkDirSize (std::pair<float, float> dirAndSize);
    /** Runs track-menu code `b` on the hub's grid for track `a`. */
    void trigRndRstNudge (int a, int b);
    void newSampleFileLoaded();
    void openDirSelPanel() {}

    int getTrack() const noexcept { return trk; }
    bool isInitialised() const noexcept { return initialised; }
    juce::CallOutBox* getMenuBox() const { return menuBox.getComponent(); }
    /** The per-pattern node the controls are bound to now. */
    const juce::ValueTree& getBoundPatternTree() const noexcept { return patternTree; }
    size_t numHostAttachments() const noexcept;

    VxSharedLaf<VxCLAF_FlatButton> flatButtonLaf;
    VxSharedLaf<VxCLAF_SizeBox> sizeBoxLaf;
    juce::SharedResourcePointer<VxParamAttacher> paramAttacher;

private:
    bool initialised = false;
    const int trk;

public:
    GridTrkUnitSamplePanel samplePanel;
    AniButton muteButton, soloButton, stepEditButton, menuButton;
    AniSlider sizeBox, dirBox;
    TrkFocusButton focusButton;

private:
    juce::OwnedArray<MyAudioThumbnail>& thumbs;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> sizeAttachment, dirAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> muteAttachment, soloAttachment;
    juce::ValueTree valueTree, patternTree;
    juce::Component::SafePointer<juce::CallOutBox> menuBox;

    void setUpBox (AniSlider& box, const juce::String& name, const juce::String& tip);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridTrkUnitPanel)
};

/** The column of sixteen track strips beside the note-block grid. */
class GridTrkSettingPanel : public VxGuiBase
{
public:
    static constexpr int numTracks = 16;

    GridTrkSettingPanel (juce::AudioProcessorValueTreeState* state, juce::OwnedArray<MyAudioThumbnail>& thumbnails);

    void resized() override;

    void setValueTree (juce::ValueTree tree);
    void gridPatternChanged();
    /** Lights the focus button of `track` and stores it as "focustrk"; a track outside 0..15
        (a press beside the grid rows) keeps the current focus. */
    void trkFocusChanged (int track);
    void newSampleFileLoaded();

    GridTrkUnitPanel& strip (int track) { return *strips[(size_t) track]; }

private:
    juce::OwnedArray<MyAudioThumbnail>& thumbs;
    std::array<std::unique_ptr<GridTrkUnitPanel>, numTracks> strips;
    juce::ValueTree valueTree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridTrkSettingPanel)
};
