#pragma once

#include "dsp/Scurve.h"
#include "model/MasterData.h"

#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <tuple>

/** The response of a grid track's filter (low-, band- or high-pass biquad at 44.1 kHz) over a
    fixed frequency grid, with a circle at the track's stored cutoff and resonance. Pressing or
    dragging sets the filter page's Cutoff and Reso knobs. Everything drawn is a path child. */
class FilterDispPanel : public juce::Component, private juce::MultiTimer, private juce::AsyncUpdater
{
public:
    enum TimerIds { coefsTimer = 0, rebuildTimer = 1, watchTimer = 2 };
    static constexpr int pollMs = 55, watchMs = 600;
    static constexpr int numPoints = 128;
    static constexpr float pointStep = 1.0f / 127.0f;
    static constexpr double displayRate = 44100.0;
    static constexpr juce::uint32 gridColour = 0xff404040, curveColour = 0xffffffff, circleColour = 0xfffaca55;
    static constexpr float circleShare = 0.16f, curveStroke = 1.2f;

    FilterDispPanel (int track, MasterData& data);
    ~FilterDispPanel() override;

    /** (type, cutoff, resonance); the type is taken to 0..2. */
    void setDrawInfo (std::tuple<int, double, double> info);
    void calcFilterCoefs();
    void createPath();
    void drawPosCircle();
    void forceToRepaint();
    void setColorMode (int mode);

    void resized() override;
    void enablementChanged() override;
    void visibilityChanged() override { updatePolling(); }
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    /** The biquad of a type at a cutoff and resonance (0..1 each): b0, b1, b2, a0, a1, a2. */
    static std::array<float, 6> filterCoefs (int type, float cutoff, float resonance, const Scurve& curve);
    /** Height fraction of a magnitude on the display's dB scale. */
    static float heightFraction (double magnitude);
    /** 20 * 1100^v: the curve's frequency at a horizontal fraction. */
    static double frequencyAt (double v) { return std::exp (7.0030654587864625 * v + 2.995732273553991); }

    bool isPolling() const { return isTimerRunning (coefsTimer) && isTimerRunning (rebuildTimer); }

    juce::SharedResourcePointer<Scurve> scurve;
    const int trackIndex;
    juce::Rectangle<float> circleRect, graphRect;
    bool rebuildRequest = false;
    juce::DrawablePath fineGrid, mainGrid, curve, circle;
    int colorMode = 0;
    double resonance = 0.0, cutoff = 0.9;
    int filterType = 0;
    juce::dsp::LookupTableTransform<float> freqTable;
    juce::Point<float> lastMouse;
    juce::dsp::IIR::Coefficients<float>::Ptr coefficients;
    std::vector<double> frequencies, magnitudes;
    std::array<float, 6> coefs { 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f };
    bool isHovered = false, isPressed = false;
    MasterData& data;
    juce::CriticalSection pathLock;

private:
    void timerCallback (int timerID) override;
    void handleAsyncUpdate() override;
    void createBgImg();
    void updatePolling();
    void storeMouse (const juce::MouseEvent&);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterDispPanel)
};
