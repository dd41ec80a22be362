#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/VxGuiBase.h"
#include "gui/laf/VxCLAF_FlatButtons.h"
#include "gui/laf/VxCLAF_Menus.h"
#include "gui/laf/VxCLAF_ValueBoxes.h"
#include "gui/laf/VxLafPool.h"

#include <juce_audio_processors/juce_audio_processors.h>

class MasterData;

/** One chain step: the chained pattern ("A1" to "D8") top left and its repeats ("x1" to "x8")
    bottom right, or a centred "--" when the step chains nothing. The values live in a hidden
    menu and slider bound to the step's parameters; a click opens the step's editor pop-up. */
class ChainerStepUnit : public VxGuiBase
{
public:
    enum Commands { cmdPopupClosed = 1 };
    static constexpr juce::uint32 frameColour = 0xff484848, hoverColour = 0xffc0c0c0, textColour = 0xffc0c0c0,
                                  disabledTextColour = 0xff505050;

    ChainerStepUnit (int index, bool stepMode);
    ~ChainerStepUnit() override;

    /** "None", then "Bank A" to "Bank D" with "A-1" to "D-8": item index = parameter value. */
    static void fillPatternMenu (juce::ComboBox& menu);

    /** The cell's two texts for a pattern-menu index (0 none, 1..32) and a repeat value. */
    struct Texts
    {
        juce::String pattern, repeat;
    };
    static Texts textsFor (int patternItemIndex, int repeatValue);

    void setAttachment (juce::AudioProcessorValueTreeState& parameters);
    void updateDisp();
    /** Opens the editor pop-up in a call-out box on the plug-in editor; false without one. */
    bool openPopup();
    /** The pop-up's content, bound like the box would bind it (tests use it directly). */
    std::unique_ptr<class ChainerStepPopup> makePopup();

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void enablementChanged() override;
    void handleCommandMessage (int commandId) override;
    void resized() override;

    const bool stepMode;
    const int index;
    juce::DrawablePath frame, text;
    juce::Rectangle<float> frameBox;
    juce::String shownPattern, shownRepeat;
    /** The hidden widgets that hold the step's pattern and repeat values. */
    AniCombo patternMenu;
    AniSlider repeatSlider;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> menuAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> repeatAttachment;
    /** The open pop-up's box, dismissed with the cell. */
    juce::Component::SafePointer<juce::CallOutBox> openBox;
    int popupsClosed = 0;

private:
    juce::AudioProcessorValueTreeState* boundParameters = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChainerStepUnit)
};

/** The editor of one chain step: its pattern menu, repeat box and a "Close" button. */
class ChainerStepPopup : public VxGuiBase
{
public:
    ChainerStepPopup (ChainerStepUnit& cell, bool stepMode);
    ~ChainerStepPopup() override;

    void setAttachment (juce::AudioProcessorValueTreeState& parameters, int cellIndex);
    void closeButtonClicked();
    void resized() override;

    VxSharedLaf<VxCLAF_FlatMenu> menuLaf;
    VxSharedLaf<VxCLAF_SizeBox> sizeBoxLaf;
    VxSharedLaf<VxCLAF_FlatButton2> buttonLaf;
    const bool stepMode;
    juce::DrawablePath labels;
    AniCombo patternMenu;
    AniSlider repeatBox;
    AniButton closeButton;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> repeatAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> menuAttachment;

private:
    /** The box may be dismissed after the cell is gone. */
    juce::Component::SafePointer<ChainerStepUnit> cell;
    bool closing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChainerStepPopup)
};

/** The row of sixteen chain steps with a highlight on the step the chainer plays. */
class ChainerStepPanel : public VxGuiBase, public juce::MultiTimer
{
public:
    static constexpr int numSteps = 16, visibilityPollMs = 500, stepPollMs = 50;
    enum Timers { stepTimer = 0, visibilityTimer = 1 };

    ChainerStepPanel (MasterData* model, bool stepMode);
    ~ChainerStepPanel() override;

    void setAttachment (juce::AudioProcessorValueTreeState& parameters);
    void pwrButtonChanged (bool on);
    void resized() override;
    void timerCallback (int timerID) override;

    /** The highlight for a running step: none below 0, the last cell past the end. */
    static juce::Path highlightPath (int step, const std::vector<juce::Rectangle<float>>& cells);

    const bool stepMode;
    juce::DrawablePath highlight;
    std::vector<juce::Rectangle<float>> cellRects;
    int shownStep = -1;
    juce::OwnedArray<ChainerStepUnit> cells;

private:
    void showStep (int step);

    MasterData* masterData;
};
