#pragma once

#include "gui/grid/LfoWaveDispPanel.h"
#include "gui/grid/ModUnitPanelBase.h"
#include "gui/laf/VxCLAF_WaveButtons.h"

#include <juce_audio_processors/juce_audio_processors.h>

class MasterData;

/** The eight LFO waveforms: "Sin", "Tri", "ExpLog", "Up", "UpC1", "UpDown", "RectUp", "Rnd". */
class LFO_WaveformButton : public ModShapeSelector
{
public:
    LFO_WaveformButton();
    ~LFO_WaveformButton() override;

private:
    VxSharedLaf<VxCLAF_WaveformButton> waveLaf;
};

/** One LFO of a grid track: power, badge, waveform display and selector, free or synced rate,
    the shape options "Bi", "Phi", "Exp", "Sat" and the phase, offset, smooth and level knobs. */
class LfoUnitPanel : public ModUnitPanelBase, public LfoDrawStateSource
{
public:
    static constexpr int refreshDelayMs = 500;

    LfoUnitPanel (juce::AudioProcessorValueTreeState& state, MasterData& data, int track, int unit);
    ~LfoUnitPanel() override;

    void setValueTree (juce::ValueTree root);
    void dispParamsChanged() override { display.requestRedraw(); }
    LfoDrawState getPramStatesForDrawPath() const override;
    void resized() override;

    VxSharedLaf<VxCLAF_LfoButton> lfoButtonLaf;
    LfoWaveDispPanel display;
    LFO_WaveformButton waveformButton;
    std::array<AniButton, 4> optionButtons; // Bi, Phi, Exp, Sat
    AniSlider phaseKnob, offsetKnob, smoothKnob, levelKnob;
    DdItem badge;

protected:
    std::vector<juce::Component*> powerControls() override;
    std::vector<juce::Component*> badgeItems() override { return { &badge }; }
    void displayPowerChanged() override { display.handleDispTimer(); }
};

/** The "LFO" page of a grid track: its two LFOs side by side. */
class LfoPanel : public VxGuiBase
{
public:
    LfoPanel (juce::AudioProcessorValueTreeState& state, MasterData& data, int track);

    void setValueTree (juce::ValueTree root);
    void resized() override;

    LfoUnitPanel unit1, unit2;
    juce::DrawablePath separator;
};
