#pragma once

#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <tuple>

/** The tilt EQ's magnitude response (a low and a high shelf around one centre) with a circle
    at (centre, tilt) that can be dragged. The display never moves its own values: a drag is
    handed to the nearest VxTiltDragHost, whose knobs push the values back. */
class TiltEqDispPanel2 : public juce::Component, public juce::AsyncUpdater
{
public:
    static constexpr int numPoints = 80;
    static constexpr double sampleRate = 44100.0;
    static constexpr float lowestCentre = 50.0f, highestCentre = 12000.0f;

    TiltEqDispPanel2();
    ~TiltEqDispPanel2() override = default;

    /** (centre, tilt, q), each 0..1. */
    void setDrawInfo (std::tuple<float, float, float>&& info);
    void calcFilterCoefs();
    void createPath();
    void drawPosCircle();
    void createBgImg();

    void resized() override;
    void enablementChanged() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent& e) override { mouseDrag (e); }
    void mouseDrag (const juce::MouseEvent&) override;
    void handleAsyncUpdate() override;

    /** Centre frequency in Hz of a normalised centre: 50 x 240^centre. */
    static float centreHz (float centre);
    static double frequencyAt (int i);

    const std::array<float, numPoints>& getResponse() const noexcept { return response; }
    /** The response polyline's points in component coordinates, as drawn. */
    const std::array<juce::Point<float>, numPoints>& getCurvePoints() const noexcept { return curvePoints; }
    juce::Rectangle<float> getCircleBox() const noexcept { return { circleLeft, circleTop, circleSize, circleSize }; }
    bool isHovering() const noexcept { return hover; }

    juce::DrawablePath minorGridPath, majorGridPath, curvePath, circlePath;

private:
    float centre = 0.5f, tilt = 0.5f, q = 0.5f;
    std::array<double, numPoints> frequencies {};
    juce::dsp::IIR::Coefficients<float>::Ptr lowShelf, highShelf;
    std::array<float, numPoints> response {};
    std::array<juce::Point<float>, numPoints> curvePoints {};
    float circleLeft = 0, circleTop = 0, circleSize = 0;
    juce::Rectangle<float> bounds;
    bool hover = false;
    float mouseX = 0, mouseY = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TiltEqDispPanel2)
};
