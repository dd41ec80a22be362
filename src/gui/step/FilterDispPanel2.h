#pragma once

#include "dsp/Scurve.h"
#include "gui/base/VxGuiBase.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <tuple>

class MasterData;

/** The magnitude response of a step unit's sampler filter (low-pass, band-pass or high-pass),
    from the quick panel's type, cutoff and resonance, and - while the panel is showing - from
    the coefficients the unit's voices publish whenever they change. Draws only through child
    drawable paths; the curve is rebuilt only when new coefficients arrive. */
class FilterDispPanel2 : public VxGuiBase, public juce::MultiTimer, public juce::AsyncUpdater
{
public:
    enum Timers { copyTimer = 0, rebuildTimer = 1, watchTimer = 2 };
    static constexpr int pollMs = 55, watchMs = 600, numPoints = 128;
    static constexpr double sampleRate = 44100.0;
    using Coefficients = std::array<float, 6>; // b0, b1, b2, a0, a1, a2

    FilterDispPanel2 (int unit, MasterData& data);
    ~FilterDispPanel2() override;

    /** (type 0 LP, 1 BP, 2 HP; cutoff 0..1; resonance 0..1); rebuilds the curve at once. A type
        outside 0..2 is taken as the nearest of them. */
    void setDrawInfo (std::tuple<int, float, float>&& info);
    void forceToRepaint();
    void setColorMode (int);
    void createPath();
    void createBgImg();

    /** The display's coefficients for a type, cutoff and resonance, at 44100 Hz. */
    static Coefficients coefficientsFor (int type, float cutoff, float resonance, const Scurve& curve);
    /** The drawn level (0 dB = 0.58332) of a linear magnitude. */
    static float levelOf (double magnitude);

    void timerCallback (int timerID) override;
    void resized() override;
    void enablementChanged() override { curvePath.setVisible (isEnabled()); }
    void handleAsyncUpdate() override {}

    const Coefficients& getCoefficients() const noexcept { return coefs; }
    int getFilterType() const noexcept { return filterType; }
    bool isRebuildPending() const noexcept { return rebuildPending; }
    int getBuildCount() const noexcept { return buildCount; }

    juce::DrawablePath axesPath, bgPath, minorGridPath, majorGridPath, outlinePath, curvePath;

private:
    const int unit;
    MasterData& data;
    juce::SharedResourcePointer<Scurve> scurve;
    int filterType = 0;
    Coefficients coefs { 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f };
    juce::dsp::LookupTableTransform<float> frequencyTable;
    std::array<double, numPoints> frequencies {}, magnitudes {};
    juce::dsp::IIR::Coefficients<float>::Ptr coefficientObject;
    bool rebuildPending = false;
    int buildCount = 0;
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterDispPanel2)
};
