#pragma once

#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

/** One cycle of a sine as a grid track's lo-fi effect leaves it: held by the sample-rate
    reduction and quantised by the bit reduction. Draws only through filled drawable paths. */
class LofiDispPanel : public juce::Component, public juce::MultiTimer
{
public:
    using SrBit = std::pair<int, int>;
    static constexpr int rebuildTimer = 4, rebuildDelayMs = 5, numPoints = 512, holdUnit = 128;

    LofiDispPanel();
    ~LofiDispPanel() override;

    /** (rate in Hz, number of levels); the wave is rebuilt 5 ms after the last call. */
    void setSrBit (SrBit rateAndLevels);
    /** Rebuilds the wave now, on this thread; does nothing while disabled. */
    void createImg (SrBit rateAndLevels);
    void createBgImg();

    /** The held and quantised cycle inside `area` (the drawing area), before stroking. */
    juce::Path buildWave (juce::Rectangle<float> area, SrBit rateAndLevels) const;
    /** The points (1..512) at which a new value is taken for a rate. */
    static std::vector<int> holdPoints (int rate);

    void resized() override;
    void enablementChanged() override { wavePath.setVisible (isEnabled()); }
    void timerCallback (int timerID) override;

    SrBit getSrBit() const noexcept { return srBit; }
    float getLineWidth() const noexcept { return lineWidth; }

    juce::DrawablePath gridPath, wavePath;

private:
    float lineWidth = 1.0f;
    SrBit srBit { 44100, 65535 };
    juce::dsp::LookupTableTransform<float> sineTable;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LofiDispPanel)
};
