#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/OptionSelectors.h"
#include "gui/base/VxGuiBase.h"
#include "gui/base/VxParamAttacher.h"
#include "gui/laf/VxCLAF_DirButtons.h"
#include "gui/laf/VxCLAF_FlatButtons.h"
#include "gui/laf/VxCLAF_TrackButtons.h"
#include "gui/laf/VxCLAF_ValueBoxes.h"
#include "gui/laf/VxLafPool.h"

#include <juce_audio_processors/juce_audio_processors.h>

class MasterData;

/** The master-clock strip of the step-mode view: power, speed, clock type, shuffle and the
    voice mode of unit A, bound to their host parameters (or, on the second path, to
    step-mode tree properties). */
class StepMode_CtrlPanel : public VxGuiBase
{
public:
    static constexpr int numVoiceButtons = 5;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    /** Binds to the host parameters when there is a parameter state; the model is not kept. */
    StepMode_CtrlPanel (juce::AudioProcessorValueTreeState* parameters, MasterData& model);
    ~StepMode_CtrlPanel() override;

    void setAttachment (juce::AudioProcessorValueTreeState& parameters);
    void setValueTree (juce::ValueTree tree);
    void resized() override;

    /** "B_C_" + "A_" + "Q" + "_f": the mono flag of unit A. */
    static juce::String voiceModeParameterID (int unit);
    /** The tree path's speed text: "1/1".."1/64" at the integer part of v, clamped. */
    static juce::String speedText (double v);
    /** The tree path's shuffle text: floor(100 v) followed by " %". */
    static juce::String shuffleText (double v);

    // The looks outlive the widgets; the attachments, declared last, go before them.
    VxSharedLaf<VxCLAF_FlatButton> flatButtonLaf;
    VxSharedLaf<VxCLAF_MonoPolyButton> monoPolyLaf;
    VxSharedLaf<VxCLAF_Numbox> numboxLaf;
    juce::SharedResourcePointer<VxParamAttacher> paramAttacher;

    AniButton powerButton;
    AniSlider speedKnob, shuffleKnob;
    ClockTypeButton clockType { false };
    std::array<AniButton, numVoiceButtons> voiceButtons;
    juce::DrawablePath background, speedShuffleCaptions, trackCaption, voiceModeCaption;

    std::array<std::unique_ptr<ButtonAttachment>, numVoiceButtons> voiceAttachments;
    std::unique_ptr<ButtonAttachment> powerAttachment;
    std::unique_ptr<SliderAttachment> speedAttachment, shuffleAttachment;

private:
    void setUpKnob (AniSlider& knob, const juce::String& tooltip);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepMode_CtrlPanel)
};

/** Six-way step direction selector (">", "<", "><1", "><2", "?", "??") over a hidden index
    slider; this edition never builds it. */
class DirButton : public VxGuiBase, public juce::Button::Listener, public juce::Slider::Listener, public juce::Value::Listener,
                  public juce::MultiTimer
{
public:
    static constexpr int numButtons = 6, radioGroup = 1000, followUpMs = 100;

    DirButton();
    ~DirButton() override;

    void setAttachment (juce::ValueTree tree, const juce::String& property);
    void setAttachment (juce::AudioProcessorValueTreeState&, const juce::String&) {}
    void setValue (float v);
    void resized() override;
    void sliderValueChanged (juce::Slider*) override { startTimer (0, followUpMs); }
    void buttonClicked (juce::Button* b) override;
    void timerCallback (int timerID) override;
    void valueChanged (juce::Value&) override { startTimer (0, followUpMs); }

    VxSharedLaf<VxCLAF_DirButton2> dirLaf;
    juce::SharedResourcePointer<VxParamAttacher> paramAttacher;
    int curIndex = 0;
    juce::Slider indexSlider;
    std::array<AniButton, numButtons> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DirButton)
};
