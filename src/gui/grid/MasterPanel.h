#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/MyAudioThumbnail.h"
#include "gui/base/VxGuiBase.h"
#include "gui/laf/VxCLAF_MasterControls.h"
#include "gui/laf/VxLafPool.h"
#include "gui/master/MasterFxPanel.h"
#include "gui/master/MasterPanel2.h"
#include "gui/master/MixerPanel.h"
#include "gui/master/SendFxPanel.h"

#include <juce_audio_processors/juce_audio_processors.h>

class MasterData;

/** The column of four toggles that picks the grid-mode master section's page: MIXER, M-FX,
    DELAY, REVERB. A hidden value slider carries the choice for a parameter binding. */
class MasterPanelSelButton : public VxGuiBase,
                             public juce::MultiTimer,
                             public juce::Slider::Listener,
                             public juce::Button::Listener,
                             public juce::Value::Listener
{
public:
    static constexpr int numPages = 4, radioGroup = 1000, followTimer = 0, followMs = 100;
    static constexpr float fontSize = 0.69f, cornerFactor = 2.0f, onBrighten = 0.2f, offBrighten = 0.09f;
    static constexpr float buttonShare = 0.17f, gapShare = 0.1f;

    struct PageSpec
    {
        const char* text;
        const char* tooltip;
    };
    static constexpr PageSpec pageSpecs[numPages] = { { "MIXER", "Mixer panel" },
                                                      { "M-FX", "Master FX panel" },
                                                      { "DELAY", "Send FX Delay panel" },
                                                      { "REVERB", "Send FX Reverb panel" } };

    MasterPanelSelButton();
    ~MasterPanelSelButton() override;

    void resized() override;
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button* b) override;
    void timerCallback (int timerID) override;
    void valueChanged (juce::Value&) override;

    void setAttachments (juce::AudioProcessorValueTreeState& state, juce::String parameterId);
    void setValue (float value);

    int getCurrentPage() const noexcept { return currentPage; }

    VxSharedLaf<VxCLAF_ConnectButton> laf;
    int currentPage = 0;
    juce::Slider valueSlider;
    std::array<AniButton, numPages> buttons;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterPanelSelButton)
};

/** The bottom band of the grid-mode page: the sixteen-track mixer, the master effects, the
    send delay and the send reverb in one place, switched by the selector column at its left. */
class MasterPanel : public VxGuiBase
{
public:
    enum Page { mixerPage = 0, masterFxPage, delayPage, reverbPage };
    static constexpr int startUpMs = 500;

    MasterPanel (juce::AudioProcessorValueTreeState& state, juce::OwnedArray<MyAudioThumbnail>& thumbnails, MasterData& data);
    ~MasterPanel() override;

    /** The mixer strips and the send-level columns read the grid track names from the tree;
        in grid mode nothing else of theirs binds to it. */
    void setValueTree (juce::ValueTree root);
    void panelSelButtonClicked();
    void resized() override;

    MyTabbedComp tabs;
    MasterPanelSelButton selector;
    MixerPanel mixer;
    SendFxDelayPanel sendDelay;
    SendFxReverbPanel sendReverb;
    MasterFxPanel masterFx;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterPanel)
};
