#pragma once

#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** One cycle of a wave as the lo-fi effect leaves it: quantised to its number of levels and
    held by its sample rate. Draws only through filled drawable paths. */
class LofiDispPanel2 : public juce::Component, public juce::MultiTimer
{
public:
    using SrBit = std::pair<int, int>;
    static constexpr int rebuildTimer = 4, rebuildDelayMs = 5, numPoints = 512;

    LofiDispPanel2();
    ~LofiDispPanel2() override;

    /** (rate in Hz, number of levels); the wave is rebuilt 5 ms after the last call. */
    void setSrBit (SrBit rateAndLevels);
    void createImg (SrBit rateAndLevels);
    void createBgImg();

    /** The held and quantised cycle as a polyline scaled into `area`, before stroking. */
    juce::Path buildWave (juce::Rectangle<float> area, SrBit rateAndLevels) const;
    /** How many of the 512 points one held value lasts at a rate (128 at 44100 Hz, down to 1). */
    static int holdStep (int rate);

    void resized() override;
    void timerCallback (int timerID) override;
    void enablementChanged() override { wavePath.setVisible (isEnabled()); }

    SrBit getSrBit() const noexcept { return srBit; }

    juce::DrawablePath gridPath, wavePath;

private:
    SrBit srBit { 44100, 65535 };
    float lineWidth = 1.0f;
    juce::dsp::LookupTableTransform<float> waveTable;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LofiDispPanel2)
};
