#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** Icon paths of the forty per-step play-FX shapes, each drawn once in a 100 x 100 box
    (value v at position t is the point (100 t, 100 (1 - v))). Process-wide through
    juce::SharedResourcePointer<VxStepWaveData>; immutable after construction. */
class VxStepWaveData
{
public:
    VxStepWaveData();

    static constexpr int numShapes = 40;

    void createWavePath();

    /** Path of a shape index clamped to 0..39. */
    const juce::Path& getPath (int index) const noexcept;

    enum Placement { whole = 0, leftHalf = 1, rightHalf = 2 };
    static void createTri (juce::Path&, juce::Rectangle<float> box, int placement, bool halfHeight);
    static void createSin (juce::Path&, juce::Rectangle<float> box, int placement, bool halfHeight);
    static void createFat (juce::Path&, juce::Rectangle<float> box, int placement, bool halfHeight);
    static void createBw (juce::Path&, juce::Rectangle<float> box, int placement, bool halfHeight);
    static void createHtri (juce::Path&, juce::Rectangle<float> box, int placement, bool halfHeight);
    static void createSinCos (juce::Path&, juce::Rectangle<float> box, int exponentIndex);

    juce::Rectangle<float> box;
    std::vector<juce::Path> wavePaths;
};
