#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/VxButtonSetup.h"
#include "gui/base/VxGuiBase.h"
#include "gui/base/VxParamAttacher.h"
#include "gui/laf/VxCLAF_TabButtons.h"
#include "gui/laf/VxCLAF_TrackButtons.h"
#include "gui/laf/VxLafPool.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** A row of radio buttons whose selected index lives in a hidden slider bound to a stored
    value. A click moves the stored value at once; the buttons follow the stored value on the
    next turn of the message loop. Every index read from the store is clamped to the buttons. */
class VxIndexSelector : public VxGuiBase, public juce::Value::Listener, public juce::AsyncUpdater
{
public:
    static constexpr int radioGroup = 1000;

    ~VxIndexSelector() override;

    void setAttachment (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterID);
    int getCurActiveButtonIndex() const noexcept { return curIndex; }
    int clampIndex (double v) const { return juce::jlimit (0, (int) buttons.size() - 1, (int) v); }

    void valueChanged (juce::Value&) override;

    int curIndex = 0;
    juce::Slider indexSlider;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachment;

protected:
    explicit VxIndexSelector (std::vector<AniButton*> buttons);

    /** Listens to the slider's value, then shows its clamped index without notification. */
    void followSlider();
    void showIndex (int index);
    /** Stores the index of the first button that is on; false when none is. */
    bool storeFirstOnButton();
    void setButtonLookAndFeel (juce::LookAndFeel* laf);
    /** A radio button of the row with its text, look and faces. */
    void setUpButton (AniButton& b, const juce::String& text, juce::LookAndFeel* laf, const VxButtonFaces& faces);

    std::vector<AniButton*> buttons;
};

/** The centre panel's six tabs: 0 the step-effect panel, 1..5 sampler tracks 1..5, stored in
    the step-mode property "Z_f". Choosing a tab opens or closes the matching track edit view. */
class CenterTabButton : public VxIndexSelector
{
public:
    static constexpr int numTabs = 6;

    CenterTabButton();
    ~CenterTabButton() override;

    /** Binds the index to "Z_f" of the root's "stepmodetree" (created with 0 when missing). */
    void setValueTree (juce::ValueTree root);
    void setValue (int index, bool notify);
    void buttonClicked (juce::Button*);
    void handleAsyncUpdate() override;
    void resized() override;

    VxSharedLaf<VxCLAF_TabSelButton> tabSelLaf;
    juce::SharedResourcePointer<VxParamAttacher> paramAttacher;
    std::array<AniButton, numTabs> tabButtons;
};

/** The main panel's three slot buttons, bound to the host parameter "Z_a"; each shows whether
    its slot holds a sample. */
class SlicerUnitSelButton : public VxIndexSelector
{
public:
    static constexpr int numButtons = 3;

    SlicerUnitSelButton();
    ~SlicerUnitSelButton() override;

    /** Relabels the buttons from the main panel's slot states: "1" holds a sample, "0" not. */
    void thumbnailChanged();
    void setWaveform (int index) { indexSlider.setValue ((double) index, juce::sendNotification); }
    void setBgColor (juce::Colour c);
    void setButtonBgClor (juce::Colour c);
    void setNormPanelFlag();
    void buttonClicked (juce::Button*);
    void handleAsyncUpdate() override;
    void resized() override;

    VxSharedLaf<VxCLAF_SlicerUnitSelButton> unitSelLaf;
    juce::Colour bgColour;
    std::array<AniButton, numButtons> unitButtons;
};
