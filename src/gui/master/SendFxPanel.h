#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/OptionSelectors.h"
#include "gui/base/VxGuiBase.h"
#include "gui/laf/VxCLAF_FlatButtons.h"
#include "gui/laf/VxCLAF_Knobs.h"
#include "gui/laf/VxCLAF_Labels.h"
#include "gui/laf/VxCLAF_MasterControls.h"
#include "gui/laf/VxLafPool.h"
#include "gui/master/SendFxCtrlPanel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <vector>

class MasterData;

/** One knob of a send-effect section: caption, parameter suffix, tooltip, arc from the middle. */
struct SendFxKnobSpec
{
    const char* caption;
    const char* suffix;
    const char* tooltip;
    bool centred;
};

/** What the delay and reverb sections share: the title, the (never shown) power button bound
    to the bus's power letter, the knobs and the background boxes of the bottom row. */
class SendFxSection : public VxGuiBase
{
public:
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    ~SendFxSection() override;

    /** The send buses run whatever their power letter says (the model ignores it), so the
        controls never grey out: this keeps them enabled and lets the delay re-apply Sync. */
    void pwrButtonChanged();

    const juce::String head;
    VxSharedLaf<VxCLAF_VerticalLabel2> titleLaf;
    VxSharedLaf<VxCLAF_ConnectButton> toggleLaf;
    VxSharedLaf<VxCLAF_FlatButton> powerLaf;
    VxSharedLaf<VxCLAF_FlatKnob> knobLaf;
    juce::Label title;
    AniButton powerButton;
    std::vector<std::unique_ptr<AniSlider>> knobs;
    juce::DrawablePath background;
    // Declared after the widgets they bind, so they go first.
    std::vector<std::unique_ptr<SliderAttachment>> sliderAttachments;
    std::unique_ptr<ButtonAttachment> powerAttachment;

protected:
    SendFxSection (juce::AudioProcessorValueTreeState& params, const juce::String& head, const juce::String& titleText,
                   const char* powerTip, const SendFxKnobSpec* knobRows, int numKnobs);

    virtual void powerApplied() {}
    /** The attachment of a button to the bus's parameter `head + suffix`, or none for a grid
        name (no host parameter: the button keeps its own value). The caller keeps it in a
        member declared after the button, so it is destroyed before the button it binds. */
    [[nodiscard]] std::unique_ptr<ButtonAttachment> attachButton (juce::Button& b, const juce::String& suffix);
    /** Places the knobs in two rows of five columns from X4 and draws the bottom-row boxes. */
    void layoutKnobRows (float X4, float W4, float Y1, float H2, const int* topRow, const int* bottomRow,
                         bool keepTimeBoxes);

    juce::AudioProcessorValueTreeState& params;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SendFxSection)
};

/** The send delay's settings: eleven knobs, Sync, Ping-pong, the note-value selector. */
class DelayPanel : public SendFxSection
{
public:
    enum Knob { freeTime, syncTime, lrOffset, feedback, highpass, lowpass, modRate, modDepth, drive, duckSens, duckRel, numKnobs };

    DelayPanel (juce::AudioProcessorValueTreeState& params, MasterData& model, bool isStepMode);
    ~DelayPanel() override;

    /** Synced time and note value show while Sync is on, the free time while it is off. */
    void syncButtonClicked();
    void resized() override;

    AniButton syncButton, ppngButton, revButton;
    ClockTypeButton clockType { false };
    std::array<std::unique_ptr<ButtonAttachment>, 3> toggleAttachments;

private:
    void powerApplied() override;
};

/** The send reverb's settings: ten knobs. */
class ReverbPanel : public SendFxSection
{
public:
    static constexpr int numKnobs = 10;

    ReverbPanel (juce::AudioProcessorValueTreeState& params, MasterData& model, bool isStepMode);
    void resized() override;
};

/** A send-effect editor: the section on the left, the send levels on the right. Destroying it
    tells its owner with one command message (6001 delay, 6002 reverb). */
template <class Section, bool IsDelay>
class SendFxEditor : public VxGuiBase
{
public:
    static constexpr int closeCommand = IsDelay ? 6001 : 6002;

    SendFxEditor (juce::AudioProcessorValueTreeState& params, MasterData& model, juce::Component& ownerToTell, bool isStepMode)
        : section (params, model, isStepMode), column (params, IsDelay, isStepMode), owner (&ownerToTell)
    {
        path.setFill (juce::Colour (0xff707070));
        addAndMakeVisible (path);
        addAndMakeVisible (section);
        addAndMakeVisible (column);
    }

    ~SendFxEditor() override
    {
        // The box closes asynchronously: the owner may be gone by now.
        if (owner != nullptr)
            owner->postCommandMessage (closeCommand);
    }

    void setValueTree (const juce::ValueTree& root) { column.setValueTree (root); }
    void pwrButtonChanged() { section.pwrButtonChanged(); }
    void handleCommandMessage (int) override {}
    void resized() override;

    Section section;
    SendFxCtrlPanel column;
    juce::DrawablePath path;
    juce::Component::SafePointer<juce::Component> owner;
};

extern template class SendFxEditor<DelayPanel, true>;
extern template class SendFxEditor<ReverbPanel, false>;

class SendFxDelayPanel : public SendFxEditor<DelayPanel, true>
{
public:
    using SendFxEditor::SendFxEditor;
};

class SendFxReverbPanel : public SendFxEditor<ReverbPanel, false>
{
public:
    using SendFxEditor::SendFxEditor;
};
