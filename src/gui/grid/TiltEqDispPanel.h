#pragma once

#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <tuple>

/** A grid track's tilt EQ: the combined response of a low and a high shelf around one centre,
    over a grid, with a circle at (centre, tilt). Pressing or dragging in it hands the position
    to the nearest SamplerFxTiltHost. Paints nothing itself: all it shows are drawable paths. */
class TiltEqDispPanel : public juce::Component, public juce::AsyncUpdater
{
public:
    static constexpr int numPoints = 80;
    static constexpr double sampleRate = 44100.0;
    static constexpr float lowestCentre = 50.0f, highestCentre = 12000.0f;

    TiltEqDispPanel();
    ~TiltEqDispPanel() override;

    /** (centre, tilt, q), each clamped to 0..1 so no shelf leaves its range. */
    void setDrawInfo (std::tuple<float, float, float> info);
    void calcFilterCoefs();
    void createPath();
    void createBgImg();
    void drawPosCircle();

    void resized() override;
    void enablementChanged() override;
    void mouseDown (const juce::MouseEvent& e) override { storePosition (e); }
    void mouseDrag (const juce::MouseEvent& e) override { storePosition (e); }
    void mouseMove (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override { drawPosCircle(); }
    void mouseExit (const juce::MouseEvent&) override;
    void handleAsyncUpdate() override;

    float getShelfFrequency() const noexcept { return shelfHz; }
    float getShelfQ() const noexcept { return shelfQ; }
    const std::array<double, numPoints>& getMagnitudes() const noexcept { return magnitudes; }
    juce::Rectangle<float> getCircleBox() const noexcept { return circle; }
    bool isHovering() const noexcept { return hover; }

    juce::DrawablePath fineGridPath, mainGridPath, curvePath, circlePath;

private:
    void storePosition (const juce::MouseEvent& e);

    juce::Rectangle<float> graph, circle;
    float lastX = 0.0f, lastY = 0.0f;
    bool hover = false;
    juce::Path workPath;
    juce::dsp::IIR::Coefficients<float>::Ptr lowShelf, highShelf;
    std::array<double, numPoints> frequencies {}, magnitudes {};
    float q = 0.5f, tilt = 0.5f, centre = 0.5f;
    float shelfHz = 0.0f, shelfQ = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TiltEqDispPanel)
};
