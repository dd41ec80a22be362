#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/VxGuiBase.h"
#include "gui/base/VxModulatableKnob.h"
#include "gui/grid/SamplerKit.h"
#include "gui/grid/SamplerSliceFrame.h"
#include "gui/laf/VxCLAF_FlatButtons.h"
#include "gui/laf/VxCLAF_Menus.h"
#include "gui/laf/VxLafPool.h"

/** The PITCH / ETC section of a track's MAIN page: tune, fine tune, trigger delay and start
    position knobs, the choke group and the EDIT button that opens the slice start/end editor. */
class SamplerPitchPanel : public VxGuiBase, private juce::Timer
{
public:
    struct KnobDef
    {
        const char* caption;
        const char* suffix; // nullptr: not attached, never laid out
        int row, column;    // row 0 upper, 1 lower; column 0..3
        samplerkit::ValueText text;
        bool bipolar;
        int lockLane;       // gridlanes::LaneIds, -1 none
    };
    static constexpr int numKnobs = 5;
    static constexpr std::array<KnobDef, numKnobs> knobDefs { {
        { "Tune", "e", 0, 0, samplerkit::ValueText::semitones, true, gridlanes::tune },
        { "Fine", "f", 0, 1, samplerkit::ValueText::cents, true, -1 },
        { "Trig Delay", "g", 0, 2, samplerkit::ValueText::percent, false, gridlanes::trigDelay },
        { "----", nullptr, -1, -1, samplerkit::ValueText::own, false, -1 },
        { "Start Pos", "x", 1, 1, samplerkit::ValueText::own, false, gridlanes::startPos },
    } };
    static constexpr int editorClosedMs = 200;
    static constexpr juce::uint32 captionColour = 0xffa0a0a0;

    SamplerPitchPanel (int track, juce::AudioProcessorValueTreeState& state, juce::OwnedArray<MyAudioThumbnail>& thumbnails,
                       MasterData& data);
    ~SamplerPitchPanel() override;

    void setValueTree (juce::ValueTree root);
    void stepPrmStateChanged();
    void strtEndEditButtonClicked();
    void handleCommandMessage (int commandId) override;
    void calloutClosed() { handleCommandMessage (SamplerSliceFrame::cmdClosed); }
    void resized() override;

    VxSharedLaf<VxCLAF_FlatMenu> menuLaf;
    VxSharedLaf<VxCLAF_Base> baseLaf;
    VxSharedLaf<VxCLAF_FlatButton2> buttonLaf;
    const int trackIndex;
    bool isLive = false;
    std::array<juce::Label, numKnobs> captions;
    std::array<std::unique_ptr<VxModulatableKnob>, numKnobs> knobs;
    juce::DrawablePath chokeCaption, startEndCaption;
    AniCombo chokeMenu;
    AniButton editButton;
    juce::OwnedArray<MyAudioThumbnail>& thumbnails;
    juce::ValueTree tree;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> chokeAttachment;
    MasterData& data;
    /** The open editor box; dismissed with the page so the frame stores what it holds. */
    juce::Component::SafePointer<juce::CallOutBox> editorBox;

private:
    void timerCallback() override;
    void applyKnobRules();
    juce::ValueTree emptyTree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplerPitchPanel)
};
