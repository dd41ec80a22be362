#pragma once

#include "gui/grid/ModUnitPanelBase.h"
#include "gui/grid/SahWaveDispPanel.h"
#include "gui/laf/VxCLAF_WaveButtons.h"

#include <juce_audio_processors/juce_audio_processors.h>

class MasterData;

/** One sample-and-hold unit of a grid track: power, badge, running display, free or synced
    rate, "Bi" and "Lin", smooth and level. */
class SahUnitPanel : public ModUnitPanelBase
{
public:
    static constexpr int refreshDelayMs = 300;

    SahUnitPanel (juce::AudioProcessorValueTreeState& state, MasterData& data, int track, int unit);
    ~SahUnitPanel() override;

    void setValueTree (juce::ValueTree root);
    /** The trace follows the engine by itself: nothing to redraw on a setting change. */
    void dispParamsChanged() override {}
    void resized() override;

    VxSharedLaf<VxCLAF_LfoButton> lfoButtonLaf;
    SahWaveDispPanel display;
    AniButton biButton, linButton;
    AniSlider smoothKnob, levelKnob;
    DdItem badge;

protected:
    std::vector<juce::Component*> powerControls() override;
    std::vector<juce::Component*> badgeItems() override { return { &badge }; }
    void displayPowerChanged() override { display.handleDispTimer(); }
};

/** The "S&H" page of a grid track: its two sample-and-hold units side by side. */
class SahPanel : public VxGuiBase
{
public:
    SahPanel (juce::AudioProcessorValueTreeState& state, MasterData& data, int track);

    void setValueTree (juce::ValueTree root);
    void resized() override;

    SahUnitPanel unit1, unit2;
    juce::DrawablePath separator;
};
