#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/VxGuiBase.h"
#include "gui/base/VxParamAttacher.h"
#include "gui/laf/VxCLAF_Base.h"
#include "gui/laf/VxCLAF_Sliders.h"
#include "gui/laf/VxCLAF_TrackButtons.h"
#include "gui/laf/VxLafPool.h"
#include "gui/master/MasterHosts.h"

#include <juce_audio_processors/juce_audio_processors.h>

class MasterData;

/** One track's mixer column: pan, volume, Mute and Solo, and a focus button with the track's
    name. In step mode (unit A) it binds the host parameters and the step-mode tree; in grid
    mode its identifiers are no host parameters and the grid-mode hub drives its focus. */
class MixerUnitPanel : public VxGuiBase, private juce::ValueTree::Listener
{
public:
    MixerUnitPanel (juce::AudioProcessorValueTreeState& parameters, MasterData& model, int track, bool stepMode);
    ~MixerUnitPanel() override;

    /** Keeps the root tree, shows the track's name and, in step mode, binds focus and pan. */
    void setValueTree (juce::ValueTree root);
    /** Hides the pan slider while the pan lane's Step Control is 1 or more. */
    void panStepCtrlStateChanged();
    void focusButtonClicked();
    void setTrkButtonStateWithoutNotify (bool on) { focusButton.setToggleState (on, juce::dontSendNotification); }
    void setSoloBtnStateWithoutNotify (bool on) { soloButton.setToggleState (on, juce::dontSendNotification); }
    void soloButtonClicked();
    void resized() override;

    /** The identifiers of a track's widgets in a mode. */
    struct Ids
    {
        juce::String mute, solo, volume, pan, focus, panStepCtrl;
    };
    static Ids idsFor (int track, bool stepMode);

    VxSharedLaf<VxCLAF_MixerTrkButton> buttonLaf;
    VxSharedLaf<VxCLAF_Base> labelLaf;
    VxSharedLaf<VxCLAF_MixerSlider> faderLaf;
    VxSharedLaf<VxCLAF_PanSlider> panLaf;
    juce::SharedResourcePointer<VxParamAttacher> paramAttacher;
    const int track;
    const bool stepMode;
    const Ids ids;
    juce::Label panLabel, volumeLabel;
    AniSlider panSlider, volumeFader;
    AniButton focusButton, muteButton, soloButton;
    juce::ValueTree stateTree;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> panAttachment, volumeAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> muteAttachment, soloAttachment;

private:
    void gridFocusRequested();
    /** Name and tree bindings from the kept root. */
    void bindTree();
    /** A state load replaces the root's children: the bindings move to the new ones, so no
        edit goes to a tree that nothing reads any more. */
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixerUnitPanel)
};

/** The grid-mode mixer: sixteen strips between separators. */
class MixerPanel : public VxGuiBase, public VxMixerFocusHost
{
public:
    static constexpr int numStrips = 16;

    MixerPanel (juce::AudioProcessorValueTreeState& parameters, MasterData& model);

    void focusButtonClaimed (int track) override;
    void resized() override;

    juce::DrawablePath separators;
    juce::OwnedArray<MixerUnitPanel> strips;
};

/** The step-mode mixer: unit A's strip in the first of five columns. */
class MixerPanel2 : public VxGuiBase, public VxMixerSoloHost
{
public:
    MixerPanel2 (juce::AudioProcessorValueTreeState& parameters, MasterData& model);

    void setValueTree (juce::ValueTree root);
    void soloButtonClicked (int track) override;
    void resized() override;

    juce::DrawablePath separators;
    juce::OwnedArray<MixerUnitPanel> strips;
};
