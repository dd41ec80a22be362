#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/VxGuiBase.h"
#include "gui/laf/VxCLAF_FlatButtons.h"
#include "gui/laf/VxCLAF_Labels.h"
#include "gui/laf/VxCLAF_ValueBoxes.h"
#include "gui/laf/VxLafPool.h"
#include "gui/master/MasterFxHosts.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

class MasterData;

/** Keeps a band point's centre inside one rectangle while it is dragged. */
class MyConstrainer2 : public juce::ComponentBoundsConstrainer
{
public:
    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous, const juce::Rectangle<int>& limits,
                      bool isStretchingTop, bool isStretchingLeft, bool isStretchingBottom, bool isStretchingRight) override;

    juce::Rectangle<int> area;
};

/** A draggable band point of the EQ display: a ring with the band's letter, filled while
    hovered or dragged. Its gestures go to the display. */
class MasterEqPosComp : public juce::Component
{
public:
    MasterEqPosComp (int band, juce::Colour colour);

    void mouseEnter (const juce::MouseEvent&) override { createPath(); }
    void mouseExit (const juce::MouseEvent&) override { createPath(); }
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void resized() override;
    void createPath();

    const int bandIndex;
    juce::DrawablePath disc, letter, third;
    juce::Path letterPath;
    MyConstrainer2 constrainer;
    const juce::Colour pointColour;
};

/** The EQ's response curve over a fixed grid, with one draggable point per band. The curve
    comes from the knob values, never from the audio engine. */
class MasterEqDispPanel : public juce::Component, public juce::MultiTimer, public juce::AsyncUpdater, public VxEqPointHost
{
public:
    static constexpr int numBands = 3, numFreqs = 80, listSize = 256, pointSize = 16;
    static constexpr double displayRate = 44100.0;

    MasterEqDispPanel();
    ~MasterEqDispPanel() override;

    /** Rebuilds the three filters (Hz, linear gains), the response and the curve. */
    void setFreqGainList (const std::array<float, numBands>& freqs, const std::array<float, numBands>& gains);
    /** Places a band point from its knob values (x frequency, y gain, 0..1); ignored while a
        point is being dragged, and for a released point until its values are handed back. */
    void setFreqGainVal (juce::Point<float> value, int band);
    /** True from a drag's release until the knobs hold the values the drag ended on. */
    bool isReleaseHandBackPending() const noexcept { return releasedBand >= 0; }

    void mouseDown (const juce::MouseEvent&) override;
    void enablementChanged() override;
    void resized() override;
    void timerCallback (int timerID) override;
    void handleAsyncUpdate() override;

    void pointPressed (juce::Component& point, int band, const juce::MouseEvent& e) override;
    void pointDragged (juce::Component& point, const juce::MouseEvent& e) override;
    void pointReleased (juce::Component& point, const juce::MouseEvent& e) override;

    /** The response at the display frequencies, the curve's source. */
    const std::array<double, listSize>& getResponse() const noexcept { return response; }
    static std::array<float, numFreqs> displayFrequencies();

    juce::Rectangle<float> area;
    std::array<juce::DrawablePath, 4> gridLayers;
    juce::DrawablePath curveLayer;
    juce::Path curvePath;
    std::array<juce::dsp::IIR::Coefficients<float>::Ptr, numBands> filters;
    std::array<float, numFreqs> frequencies {};
    std::array<double, listSize> magnitudes {}, product {}, response {};
    juce::ComponentDragger dragger;
    int selectedBand = -1;
    juce::Component::SafePointer<juce::Component> draggedPoint;
    std::array<std::unique_ptr<MasterEqPosComp>, numBands> points;

private:
    /** The knob values (x frequency, y gain, 0..1) a point's position stands for. */
    juce::Point<float> valueOfPoint (const MasterEqPosComp&) const;
    void createBgImg();
    void updateMagList();
    void createPath();

    // A timer that places points from the knobs (the deferred set-up, the knob follow) can run
    // between a release and its hand-back: the values are taken at the release, and the point
    // stays put until they are stored.
    int releasedBand = -1;
    juce::Point<float> releasedValue;
};

/** The master EQ section: per band a gain and a frequency value box, a power button and the
    response display whose points move the knobs. */
class MasterEqPanel : public VxGuiBase, public juce::MultiTimer, public VxEqBandHost
{
public:
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    static constexpr int numBands = 3, deferredSetupMs = 300, knobFollowMs = 5;

    MasterEqPanel (juce::AudioProcessorValueTreeState& params, MasterData& model, bool isStepMode);
    ~MasterEqPanel() override;

    /** Recomputes the curve from the six knob values. */
    void updateDisp();
    void snapChanged();
    void pwrButtonClicked();
    void setGainFreq (juce::Point<float> freqGain, int band);
    void bandPointMoved (int band, float freqValue, float gainValue) override;

    void resized() override;
    void timerCallback (int timerID) override;

    /** Band frequency (Hz) and linear gain of knob values, each clamped to 0..1 first. */
    static float bandFrequency (double knobValue);
    static float bandGain (double knobValue);

    VxSharedLaf<VxCLAF_VerticalLabel2> titleLaf;
    VxSharedLaf<VxCLAF_FlatButton> powerLaf;
    VxSharedLaf<VxCLAF_Numbox> knobLaf;
    int touchedBand = 0;
    juce::Label title;
    AniButton powerButton;
    std::array<AniSlider, numBands> gainKnobs, freqKnobs;
    MasterEqDispPanel display;
    juce::DrawablePath boxes, captions;
    std::vector<std::unique_ptr<SliderAttachment>> sliderAttachments;
    std::unique_ptr<ButtonAttachment> buttonAttachment;
};
