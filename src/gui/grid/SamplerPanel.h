#pragma once

#include "gui/grid/SamplerBgPanels.h"
#include "gui/grid/SamplerButtonPanel.h"
#include "gui/grid/SamplerEnvPanel.h"
#include "gui/grid/SamplerFilterPanel.h"
#include "gui/grid/SamplerFxSlots.h"
#include "gui/grid/SamplerHosts.h"
#include "gui/grid/SamplerPitchPanel.h"
#include "gui/laf/VxCLAF_DirButtons.h"

/** The page selector of a sampler hub: "Main" over "FX". The page rides on a hidden slider
    that a parameter attachment can follow. */
class SamplerPanelSelButton : public VxGuiBase, private juce::MultiTimer, private juce::Slider::Listener
{
public:
    static constexpr int radioGroup = 1000, followMs = 100, numPages = 2;
    static constexpr const char* pageTexts[numPages] = { "Main", "FX" };
    static constexpr const char* pageTooltips[numPages] = { "Main setting", "FX setting" };

    SamplerPanelSelButton();
    ~SamplerPanelSelButton() override;

    void setAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);
    void setValue (float value);
    void buttonClicked (juce::Button* b);
    /** Selects a page as a click would, without telling the hub. */
    void selectPage (int page);
    void resized() override;
    /** Whether an outside change is still waiting to reach the buttons. */
    bool isFollowing() const { return isTimerRunning (0); }

    VxSharedLaf<VxCLAF_DirButton> dirLaf;
    int curPage = 0;
    juce::Slider hiddenSlider { "ClockType" };
    std::array<AniButton, numPages> buttons;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

private:
    void sliderValueChanged (juce::Slider*) override { startTimer (0, followMs); }
    void timerCallback (int timerID) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplerPanelSelButton)
};

/** The MAIN page: switches, pitch, filter and amp sections. */
class SamplerMainPrmPanel : public VxGuiBase
{
public:
    SamplerMainPrmPanel (int track, juce::AudioProcessorValueTreeState& state, juce::OwnedArray<MyAudioThumbnail>& thumbnails,
                         MasterData& data);

    void setValueTree (juce::ValueTree root);
    void resized() override;

    const int trackIndex;
    SamplerBgPanel2 bg;
    SamplerButtonPanel buttonPanel;
    SamplerPitchPanel pitchPanel;
    SamplerFilterPanel filterPanel;
    SamplerEnvPanel envPanel;
};

/** The FX page: effect order, tilt, compressor, lo-fi, drive (ring modulator) and sends. */
class SamplerFxPrmPanel : public VxGuiBase, public SamplerFxPowerHost
{
public:
    static constexpr int startUpMs = 300;

    SamplerFxPrmPanel (int track, juce::AudioProcessorValueTreeState& state, MasterData& data);

    void setValueTree (juce::ValueTree root);
    void fxOnOffStateChanged (int index) override;
    void stepPrmStateChanged() { sendPanel.stepPrmStateChanged(); }
    void resized() override;

    const int trackIndex;
    SamplerBgPanel3 bg;
    FxOrderSlot orderPanel;
    SamplerFxTiltSlot tiltPanel;
    SamplerFxCompSlot compPanel;
    SamplerFxLofiSlot lofiPanel;
    SamplerFxRmSlot rmPanel;
    SamplerFxSendSlot sendPanel;

private:
    juce::Component* effectPage (int index);
};

/** The sampler editor of one grid track: name, page selector and MOD button in a strip, the
    MAIN and FX pages beside it. All tracks show the same page. */
class SamplerPanel : public VxGuiBase, public SamplerPageHost
{
public:
    enum Commands { cmdTrackName = 1000, cmdModOpened = 1001, cmdStepPrmState = 2000, cmdShowPage = 3000 };
    static constexpr int startUpMs = 300;

    SamplerPanel (int track, juce::AudioProcessorValueTreeState& state, juce::OwnedArray<MyAudioThumbnail>& thumbnails,
                  MasterData& data);
    ~SamplerPanel() override;

    void setValueTree (juce::ValueTree root);
    void panelSelButtonClicked() override;
    void modButtonClicked();
    void handleCommandMessage (int commandId) override;
    void resized() override;

    /** The page the tab component shows. */
    int shownPage() const { return tabs.getCurrentTabIndex(); }
    juce::String defaultTrackName() const { return "TRK " + juce::String (trackIndex + 1); }

    VxSharedLaf<VxCLAF_Base> baseLaf;
    VxSharedLaf<VxCLAF_FlatButton2> flatLaf;
    const int trackIndex;
    juce::Label nameLabel;
    SamplerBgPanel bg;
    SamplerPanelSelButton selButton;
    AniButton modButton;
    juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtTop };
    SamplerMainPrmPanel mainPage;
    SamplerFxPrmPanel fxPage;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> modAttachment;

private:
    void stepPrmStateChanged();
    void showPage (int page, bool report);
};
