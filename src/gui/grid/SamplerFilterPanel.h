/*
 * Declares the filter section's two components. FilterTypeButton's three radio buttons mirror an
 * index held in a hidden slider. SamplerFilterPanel owns that selector together with three knobs,
 * the Drive switch and the response display. The panel implements SamplerFilterHost, so the
 * selector's refresh requests and setCfReso land on it. Its single timer is restarted by each
 * scheduleDispRefresh call, so a burst of changes produces one updateDisp.
 */
#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/VxGuiBase.h"
#include "gui/base/VxModulatableKnob.h"
#include "gui/grid/FilterDispPanel.h"
#include "gui/grid/SamplerHosts.h"
#include "gui/grid/SamplerKit.h"
#include "gui/laf/VxCLAF_FlatButtons.h"
#include "gui/laf/VxCLAF_MasterControls.h"
#include "gui/laf/VxCLAF_TabButtons.h"
#include "gui/laf/VxLafPool.h"

/** The LP / BP / HP selector of a track's filter. Its index rides on a hidden slider that a
    parameter attachment can follow; outside changes reach the buttons 100 ms later. */
class FilterTypeButton : public VxGuiBase,
                         private juce::MultiTimer,
                         private juce::Slider::Listener,
                         private juce::Value::Listener
{
public:
    struct TypeDef
    {
        const char* caption;
        const char* tooltip;
        /* LP connects downward, BP both ways and HP upward, so the three buttons draw as one
           stacked block. */
        int connectedEdges;
    };
    static constexpr std::array<TypeDef, 3> typeDefs { {
        { "LP", "Lowpass", juce::Button::ConnectedOnBottom },
        { "BP", "Bandpass", juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom },
        { "HP", "Highpass", juce::Button::ConnectedOnTop },
    } };
    /* followMs delays outside changes before the buttons show them; refreshMs is the
       display-refresh delay requested after a click. */
    static constexpr int radioGroup = 1000, followMs = 100, refreshMs = 5;

    FilterTypeButton();
    ~FilterTypeButton() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state, const juce::String& id);
    void setValue (float v);
    void buttonClicked (juce::Button* b);
    void resized() override;
    /** Whether an outside change is still waiting to reach the buttons. */
    bool isFollowing() const { return isTimerRunning (0); }

    VxSharedLaf<VxCLAF_ConnectButton> connectLaf;
    /* The type index the buttons show, 0..2; the panel's updateDisp passes it to the display. */
    int curIndex = 0;
    /* Never added as a child in the constructor, so it carries the parameter value without being
       drawn. */
    juce::Slider hiddenSlider;
    std::array<AniButton, 3> buttons;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

private:
    /* Both listeners restart timer 0, so several changes in quick succession are applied once, 100
       ms after the last. */
    void sliderValueChanged (juce::Slider*) override { startTimer (0, followMs); }
    void valueChanged (juce::Value&) override { startTimer (0, followMs); }
    void timerCallback (int timerID) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterTypeButton)
};

/** The FILTER section of a track's MAIN page: the response display above; the type selector,
    Cutoff, Reso and the Drive column with its switch below. */
class SamplerFilterPanel : public VxGuiBase, public SamplerFilterHost, private juce::Timer
{
public:
    struct KnobDef
    {
        const char* caption;
        const char* suffix;
        bool refreshesDisplay;
    };
    /* Indices into knobDefs, knobs and captions alike. */
    enum { cutoffKnob = 0, resoKnob = 1, driveKnob = 2 };
    /* Each suffix becomes the parameter id through samplerkit::head, and refreshesDisplay decides
       whether the knob schedules a display update. */
    static constexpr std::array<KnobDef, 3> knobDefs { { { "Cutoff", "h", true }, { "Reso", "i", true }, { "Drive", "q", false } } };
    static constexpr int firstRefreshMs = 300, refreshMs = 5;

    SamplerFilterPanel (int track, juce::AudioProcessorValueTreeState& state, MasterData& data);
    ~SamplerFilterPanel() override;

    void setValueTree (juce::ValueTree root);
    void stepPrmStateChanged();
    void updateDisp();
    void driveButtonChanged();
    void resized() override;

    /* A second call before the timer fires restarts it with the new delay. */
    void scheduleDispRefresh (int delayMs) override { startTimer (delayMs); }
    void setCfReso (std::pair<float, float> cutoffReso) override;
    bool isRefreshPending() const { return isTimerRunning(); }

    VxSharedLaf<VxCLAF_Base> baseLaf;
    VxSharedLaf<VxCLAF_ToggleButton> toggleLaf;
    const int trackIndex;
    std::array<juce::Label, 3> captions;
    std::array<std::unique_ptr<VxModulatableKnob>, 3> knobs;
    FilterTypeButton typeButton;
    AniButton driveButton;
    /* Its initialiser reads trackIndex, so it must stay declared after trackIndex. */
    FilterDispPanel disp;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> driveAttachment;
    juce::ValueTree emptyTree;
    MasterData& data;

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplerFilterPanel)
};
