#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/VxGuiBase.h"
#include "gui/base/VxParamAttacher.h"
#include "gui/laf/VxCLAF_DirButtons.h"
#include "gui/laf/VxCLAF_MasterControls.h"
#include "gui/laf/VxLafPool.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** Three joined buttons choosing one of three options. The chosen index lives in a hidden
    slider bound to a host parameter or a state-tree property, so host, tree and buttons stay
    in step; a change of the bound value shows on the buttons 100 ms after the last change. */
class VxOptionSelector : public VxGuiBase, public juce::Value::Listener, public juce::MultiTimer
{
public:
    static constexpr int numOptions = 3, radioGroup = 1000, followUpTimer = 0, followUpMs = 100;

    struct Design
    {
        std::array<const char*, numOptions> texts, tooltips;
        double fontsize, cornerfactor;
        bool secondPalette;
        float sideBySideFactor, stackedFactor;
        /** Tell the parent of every choice with command message 1000. */
        bool postsCommand;
    };

    ~VxOptionSelector() override;

    /** Binds the index to a host parameter; the previous attachment goes once the new one exists. */
    void bindParameter (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterID);
    /** Binds the index to a tree property (default 0, range 0..2 in steps of 1). */
    void bindProperty (juce::ValueTree tree, const juce::Identifier& property, VxParamAttacher& attacher);
    /** Turns on, with notification, the button of trunc(v) clamped to 0..2. */
    void setValue (float v);
    void buttonClicked (juce::Button* b);

    void valueChanged (juce::Value&) override { startTimer (followUpTimer, followUpMs); }
    void timerCallback (int timerID) override;
    void resized() override;

    int getCurIndex() const noexcept { return curIndex; }
    static int clampIndex (double v) { return juce::jlimit (0, numOptions - 1, (int) v); }

    bool isVertical;
    int curIndex = 0;
    juce::Slider indexSlider;
    std::array<AniButton, numOptions> optionButtons;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachment;

protected:
    VxOptionSelector (const Design& design, bool stacked);
    /** Called by the subclass once its look-and-feel exists. */
    void setButtonLookAndFeel (juce::LookAndFeel* laf);

private:
    void showBoundIndex();
    const Design& design;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxOptionSelector)
};

/** Note value of a clock or delay time: "N" normal, "T" triplet, "D" dotted. */
class ClockTypeButton : public VxOptionSelector
{
public:
    explicit ClockTypeButton (bool vertical);
    ~ClockTypeButton() override { setButtonLookAndFeel (nullptr); }

    void setAttachment (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterID) { bindParameter (parameters, parameterID); }
    void prepareParams (juce::ValueTree tree, const juce::String& property) { bindProperty (tree, property, *paramAttacher); }

    VxSharedLaf<VxCLAF_DirButton> dirButtonLaf;
    juce::SharedResourcePointer<VxParamAttacher> paramAttacher;
    juce::StringArray optionTexts { "N", "T", "D" };
};

/** Filter type: "LP", "BP", "HP". */
class FilterTypeButton2 : public VxOptionSelector
{
public:
    explicit FilterTypeButton2 (bool vertical);
    ~FilterTypeButton2() override { setButtonLookAndFeel (nullptr); }

    void setAttachments (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterID) { bindParameter (parameters, parameterID); }
    void setAttachment (juce::ValueTree tree, const juce::Identifier& property) { bindProperty (tree, property, *paramAttacher); }

    VxSharedLaf<VxCLAF_ConnectButton> connectButtonLaf;
    juce::SharedResourcePointer<VxParamAttacher> paramAttacher;
};

/** Drive mode: "OverDrive", "Distortion", "Saturation". Built with true it lies side by side. */
class OdDistModeButton : public VxOptionSelector
{
public:
    explicit OdDistModeButton (bool isHorizontal);
    ~OdDistModeButton() override { setButtonLookAndFeel (nullptr); }

    void setAttachment (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterID) { bindParameter (parameters, parameterID); }
    void prepareParams (juce::ValueTree tree, VxParamAttacher& attacher, const juce::String& property) { bindProperty (tree, property, attacher); }

    VxSharedLaf<VxCLAF_ConnectButton> connectButtonLaf;
    juce::StringArray optionTexts { "OverDrive", "Distortion", "Saturation" };
};
