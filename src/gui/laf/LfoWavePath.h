#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <functional>
#include <map>

/** The waveform pictures of the modulation shapes, built once in the box (0, 0, 100, 100) and
    scaled by the look-and-feels that draw them, plus the builders of the filled slider shapes
    whose height follows a value. */
class LfoWavePath
{
public:
    using ShapeBuilder = void (*) (juce::Path&, juce::Rectangle<float>, float);
    using SliderBuilder = std::function<void (juce::Path&, float, juce::Rectangle<float>)>;

    static constexpr int numIcons = 14, numAltShapes = 13, numSpareShapes = 12;
    static constexpr int numShapes = numIcons + numAltShapes + numSpareShapes;

    LfoWavePath();

    /** Rebuilds every shape in the design box. */
    void createWaveformPath();

    /** Icon i (0..13); further indices reach the alternative shapes and their copies. An index
        outside the table is clamped to it. */
    juce::Path getWavePath (int index) const;
    /** Alternative shape i (0..12; 13 to 24 reach the copies); clamped like getWavePath. */
    juce::Path getSLfoWavePath (int index) const;
    /** The slider shape registered under `key` for `value` in `area`; empty for an unknown key. */
    juce::Path getPathForWaveSlider (int key, float value, juce::Rectangle<float> area) const;

    // Shape builders: each clears the path and builds one shape in the area; the factor is unused.
    static void drawSinPath (juce::Path&, juce::Rectangle<float>, float);
    static void drawSinRevPath (juce::Path&, juce::Rectangle<float>, float);
    static void drawTriPath (juce::Path&, juce::Rectangle<float>, float);
    static void drawTriRevPath (juce::Path&, juce::Rectangle<float>, float);
    static void drawHypTriPath (juce::Path&, juce::Rectangle<float>, float);
    static void drawExpLogPath (juce::Path&, juce::Rectangle<float>, float);
    static void drawUpPath (juce::Path&, juce::Rectangle<float>, float);
    static void drawUpCurve1Path (juce::Path&, juce::Rectangle<float>, float);
    static void drawUpCurve2Path (juce::Path&, juce::Rectangle<float>, float);
    static void drawDownPath (juce::Path&, juce::Rectangle<float>, float);
    static void drawDownCurve1Path (juce::Path&, juce::Rectangle<float>, float);
    static void drawDownCurve2Path (juce::Path&, juce::Rectangle<float>, float);
    static void drawUpDownCurv (juce::Path&, juce::Rectangle<float>, float);
    static void drawUpDownLin (juce::Path&, juce::Rectangle<float>, float);
    static void drawDownUpLin (juce::Path&, juce::Rectangle<float>, float);
    static void drawRectUpPath (juce::Path&, juce::Rectangle<float>, float);
    static void drawRectDownPath (juce::Path&, juce::Rectangle<float>, float);
    static void draw3StepsPath (juce::Path&, juce::Rectangle<float>, float);
    static void draw4StepsPath (juce::Path&, juce::Rectangle<float>, float);
    static void drawTd1Path (juce::Path&, juce::Rectangle<float>, float);
    static void drawBiasPath (juce::Path&, juce::Rectangle<float>, float);
    static void drawRandomPath (juce::Path&, juce::Rectangle<float>, float);

    // Slider builders: append an open outline (a fill closes it) for value v in the area.
    static void makeSinSlider (juce::Path&, float, juce::Rectangle<float>);
    static void makeSinRevSlider (juce::Path&, float, juce::Rectangle<float>);
    static void makeTriSlider (juce::Path&, float, juce::Rectangle<float>);
    static void makeTriRevSlider (juce::Path&, float, juce::Rectangle<float>);
    static void makeUpSlider (juce::Path&, float, juce::Rectangle<float>);
    static void makeDownSlider (juce::Path&, float, juce::Rectangle<float>);
    static void makeUpC1Slider (juce::Path&, float, juce::Rectangle<float>);
    static void makeUpC2Slider (juce::Path&, float, juce::Rectangle<float>);
    static void makeUpC3Slider (juce::Path&, float, juce::Rectangle<float>);
    static void makeDownC1Slider (juce::Path&, float, juce::Rectangle<float>);
    static void makeDownC2Slider (juce::Path&, float, juce::Rectangle<float>);
    static void makeDownC3Slider (juce::Path&, float, juce::Rectangle<float>);
    static void makeUpDownSlider (juce::Path&, float, juce::Rectangle<float>);
    static void makeDownUpSlider (juce::Path&, float, juce::Rectangle<float>);
    static void makeRectUpSlider (juce::Path&, float, juce::Rectangle<float>);
    static void makeRectDownSlider (juce::Path&, float, juce::Rectangle<float>);
    static void makeBiasSlider (juce::Path&, float, juce::Rectangle<float>);

private:
    /** Icons, then alternatives, then copies: one table, so no getter can read past its end. */
    std::array<juce::Path, numShapes> shapes;
    std::map<int, SliderBuilder> sliderMakers;
};
