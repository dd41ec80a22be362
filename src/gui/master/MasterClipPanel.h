/*
 * Declares the clipper section's two components. MasterClipTypeButton keeps four radio buttons and
 * a hidden parameter slider in step, and asks the enclosing VxClipShapeHost to redraw when the
 * type changes. MasterClipPanel is that host: it owns the selector, power button, three knobs and
 * the drawn curve, and reads the selector's current index whenever it draws.
 */
#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/VxGuiBase.h"
#include "gui/laf/VxCLAF_FlatButtons.h"
#include "gui/laf/VxCLAF_Labels.h"
#include "gui/laf/VxCLAF_MasterControls.h"
#include "gui/laf/VxCLAF_ValueBoxes.h"
#include "gui/laf/VxLafPool.h"
#include "gui/master/MasterFxHosts.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <vector>

class MasterData;

/** The clip-type selector: four joined radio buttons over a hidden slider that carries the
    clip-type parameter. An outside change shows 100 ms later. */
class MasterClipTypeButton : public VxGuiBase,
                             public juce::MultiTimer,
                             public juce::Slider::Listener,
                             public juce::Value::Listener
{
public:
    /* radioGroup is the id shared by the four type buttons; followMs is the delay before an
       outside change is shown. */
    static constexpr int numTypes = 4, radioGroup = 1000, followMs = 100;

    MasterClipTypeButton();
    ~MasterClipTypeButton() override;

    void setAttachments (juce::AudioProcessorValueTreeState& params, const juce::String& id);
    void setValue (float v);

    void resized() override;
    /* Both listener paths restart timer 0, so a burst of changes is shown once, followMs after the
       last. */
    void sliderValueChanged (juce::Slider*) override { startTimer (0, followMs); }
    void valueChanged (juce::Value&) override { startTimer (0, followMs); }
    void buttonClicked (juce::Button* b);
    void timerCallback (int timerID) override;

    VxSharedLaf<VxCLAF_ConnectButton> laf;
    /* Index of the type on show, 0 to 3; MasterClipPanel::drawShape reads it to choose the curve. */
    int current = 0;
    juce::Slider slider;
    std::array<AniButton, numTypes> buttons;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

private:
    void redrawShape();
};

/** The master clipper section: power, clip type, drive, low-pass, mix and the clip shape. */
class MasterClipPanel : public VxGuiBase, public VxClipShapeHost
{
public:
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    /* shapePoints sets how many samples drawShape takes; the cubic tail cutoffs in
       MasterClipPanel.cpp are a third and two thirds of it, so they must change with it. */
    static constexpr int numKnobs = 3, shapePoints = 1024;

    MasterClipPanel (juce::AudioProcessorValueTreeState& params, MasterData& model, bool isStepMode);
    ~MasterClipPanel() override;

    /** The output of clip type `type` at drive input d. */
    static float shapeValue (int type, int index, float d);

    void drawShape() override;
    void pwrButtonClicked();
    void resized() override;

    VxSharedLaf<VxCLAF_Numbox> knobLaf;
    VxSharedLaf<VxCLAF_VerticalLabel2> titleLaf;
    VxSharedLaf<VxCLAF_FlatButton> powerLaf;
    juce::Label title;
    AniButton powerButton;
    std::array<AniSlider, numKnobs> knobs;
    juce::DrawablePath boxes, captions;
    MasterClipTypeButton selector;
    /* Set by resized; drawShape does nothing while its width is 0. */
    juce::Rectangle<float> shapeArea;
    juce::DrawablePath crosshair, shapeLayer;
    std::vector<std::unique_ptr<SliderAttachment>> sliderAttachments;
    std::unique_ptr<ButtonAttachment> buttonAttachment;
};
