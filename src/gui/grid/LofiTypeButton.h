#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/VxGuiBase.h"
#include "gui/laf/VxCLAF_MasterControls.h"
#include "gui/laf/VxLafPool.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The lo-fi type of a grid track: three stacked buttons "1", "2", "3" over a hidden slider
    that a parameter attachment can follow. The type shown is always 0, 1 or 2. */
class LofiTypeButton : public VxGuiBase,
                       public juce::MultiTimer,
                       public juce::Slider::Listener,
                       public juce::Button::Listener
{
public:
    static constexpr int numTypes = 3, syncTimer = 0, syncMs = 100;

    LofiTypeButton();
    ~LofiTypeButton() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state, const juce::String& id);
    /** Lights the button of type clamp(trunc(v), 0, 2), with its click action. */
    void setValue (float v);
    int getCurrentType() const noexcept { return currentType; }

    void buttonClicked (juce::Button* b) override;
    void sliderValueChanged (juce::Slider*) override { startTimer (syncTimer, syncMs); }
    void timerCallback (int timerID) override;
    void resized() override;

    /** Any stored value read as a type: truncated and clamped to 0..2. */
    static int typeFor (double v) { return juce::jlimit (0, numTypes - 1, (int) v); }

    VxSharedLaf<VxCLAF_ConnectButton> connectLaf;
    juce::Slider typeSlider;
    std::array<AniButton, numTypes> buttons;

private:
    int currentType = 0;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LofiTypeButton)
};
