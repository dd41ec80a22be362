#pragma once

#include "gui/laf/LfoWavePath.h"
#include "gui/laf/VxCLAF_Base.h"

/** LFO waveform selectors: a rounded face and the stroked shape named by the button text. */
class VxCLAF_WaveformButton : public VxCLAF_Base
{
public:
    VxCLAF_WaveformButton();
    ~VxCLAF_WaveformButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

private:
    juce::SharedResourcePointer<LfoWavePath> wavePaths;
    float strokeWidth = 1.0f;
    juce::StringArray waveNames;
};

/** Modulator option toggles: the outlined face and an icon, or the "Bi" sign pair. */
class VxCLAF_LfoButton : public VxCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

    /** The outlined rounded face that the 2D figure buttons share. */
    static void drawOutlinedFace (juce::Graphics&, juce::Button&, bool highlighted);
};
