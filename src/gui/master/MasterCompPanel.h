#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/VxGuiBase.h"
#include "gui/laf/VxCLAF_FlatButtons.h"
#include "gui/laf/VxCLAF_Labels.h"
#include "gui/laf/VxCLAF_ValueBoxes.h"
#include "gui/laf/VxLafPool.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <vector>

class MasterData;
struct CompMeter;

/** The master compressor's transfer curve with the live input level (a dot on the curve)
    and the gain reduction (a bar growing down). Polls the meter only while showing and
    enabled. */
class MasterCompDispPanel : public juce::Component, public juce::MultiTimer
{
public:
    enum Timers { settleTimer = 0, pollTimer = 1, redrawTimer = 2, startupTimer = 3, visibilityTimer = 4 };
    static constexpr int pollMs = 50, restartMs = 60, startupMs = 1500, visibilityMs = 1000;
    static constexpr float decay = 0.85f, silenceFloor = 0.00005f;

    explicit MasterCompDispPanel (MasterData& model);
    ~MasterCompDispPanel() override;

    /** Threshold and ratio knob values (0..1): the knee, the slope, the curve and guides. */
    void setThreshAndRatio (float thresholdValue, float ratioValue);

    void enablementChanged() override;
    void resized() override;
    void timerCallback (int timerID) override;

    /** One poll: takes the posted levels and the reduction, marks the display dirty when
        either moved. */
    void pollMeter();
    /** Dot position as fractions (x from -60 dB to +6 dB, y from the top), for the level. */
    juce::Point<float> dotPosition() const;
    void redrawDotAndBar();

    juce::Rectangle<float> graph, meterFrame, meterBar;
    float dotSize = 0.0f, strokeWidth = 1.0f;
    juce::DrawablePath gridLayer, transferLayer, barLayer, guideLayer, dotLayer;
    bool dirty = false;
    float level = 0.0f, reduction = 0.0f;
    float threshold = 1.0f, slope = 1.0f;
    std::vector<float> taken;

private:
    CompMeter& meter;
};

/** The master compressor section: threshold, ratio, attack, release, out gain, mix, makeup. */
class MasterCompPanel : public VxGuiBase, public juce::MultiTimer
{
public:
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    enum Knob { thresh, ratio, attack, release, outGain, mix, numKnobs };
    static constexpr int deferredSetupMs = 300;

    MasterCompPanel (juce::AudioProcessorValueTreeState& params, MasterData& model, bool isStepMode);
    ~MasterCompPanel() override;

    void pwrButtonClicked();
    void updateDisp() {}
    void resized() override;
    void timerCallback (int) override {}

    VxSharedLaf<VxCLAF_VerticalLabel2> titleLaf;
    VxSharedLaf<VxCLAF_Numbox> knobLaf;
    VxSharedLaf<VxCLAF_FlatButton> buttonLaf;
    juce::Label title;
    AniButton powerButton;
    std::array<AniSlider, numKnobs> knobs;
    AniButton makeupButton;
    MasterCompDispPanel display;
    juce::DrawablePath boxes, captions;
    std::vector<std::unique_ptr<SliderAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<ButtonAttachment>> buttonAttachments;
};
