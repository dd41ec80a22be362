#pragma once

#include "gui/grid/ModUnitPanelBase.h"
#include "gui/grid/TwoDLfoWaveDispPanel.h"
#include "gui/laf/VxCLAF_ShapeLafs.h"

#include <juce_audio_processors/juce_audio_processors.h>

class MasterData;

/** The six 2D LFO figures "2d1" to "2d6": Lissajous, Astroid, Hypocycloid, Limacon, Circle,
    Epicycloid. */
class TwoDLFO_WaveformButton : public ModShapeSelector
{
public:
    TwoDLFO_WaveformButton();
    ~TwoDLFO_WaveformButton() override;

private:
    VxSharedLaf<VxCLAF_TdWaveformButton> figureLaf;
};

/** One 2D LFO of a grid track: power, X and Y badges, figure display and selector, free or
    synced rate, shape and size. */
class TwoDLfoUnitPanel : public ModUnitPanelBase, public LfoDrawStateSource
{
public:
    static constexpr int refreshDelayMs = 300;

    TwoDLfoUnitPanel (juce::AudioProcessorValueTreeState& state, MasterData& data, int track, int unit);
    ~TwoDLfoUnitPanel() override;

    void setValueTree (juce::ValueTree root);
    void dispParamsChanged() override { display.requestRedraw(); }
    /** A 2D LFO has none of the LFO's options: every member false or 0. */
    LfoDrawState getPramStatesForDrawPath() const override { return {}; }
    void resized() override;

    TwoDLfoWaveDispPanel display;
    TwoDLFO_WaveformButton figureButton;
    AniSlider shapeKnob, sizeKnob;
    DdItem badgeX, badgeY;

protected:
    std::vector<juce::Component*> powerControls() override;
    std::vector<juce::Component*> badgeItems() override { return { &badgeX, &badgeY }; }
    void displayPowerChanged() override { display.handleDispTimer(); }
};

/** The "2D LFO" page of a grid track: its two 2D LFOs side by side. */
class TwoDLfoPanel : public VxGuiBase
{
public:
    TwoDLfoPanel (juce::AudioProcessorValueTreeState& state, MasterData& data, int track);

    void setValueTree (juce::ValueTree root);
    void resized() override;

    TwoDLfoUnitPanel unit1, unit2;
    juce::DrawablePath separator;
};
