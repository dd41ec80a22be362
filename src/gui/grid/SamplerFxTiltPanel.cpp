/*
 * Builds the tilt-EQ section: three value boxes, attached to the state, whose positions feed the
 * response display. Every value change re-arms one timer, so a burst of changes ends in a single
 * display update once it goes quiet. The constructor arms the same timer with a longer delay for
 * the first drawing. setCentTilt lets a host move Center and Tilt with synchronous notification;
 * that goes through onValueChange and therefore through the same timer.
 */
#include "gui/grid/SamplerFxTiltPanel.h"

#include "gui/step/TrackFxSetup.h"

namespace
{
constexpr juce::uint32 captionColour = 0xffa0a0a0;
constexpr float captionSize = 1.05f, boxFontSize = 0.71f;
} // namespace

// The order follows the Box enum (center, tilt, q), which updateDisp and setCentTilt use as
// indices; only Tilt is drawn as bipolar.
const std::array<SamplerFxTiltPanel::BoxSpec, SamplerFxTiltPanel::numBoxes> SamplerFxTiltPanel::boxSpecs { {
    { "Center", "_b0", false },
    { "Tilt", "_c0", true },
    { "Q", "_d0", false },
} };

juce::String SamplerFxTiltPanel::boxId (int track, int b)
{
    // b is clamped to 0..2, so an out-of-range index gives the Q or Center identifier instead of
    // reading past boxSpecs.
    return SamplerFxIds::head (track, "_A", boxSpecs[(size_t) juce::jlimit (0, numBoxes - 1, b)].suffix);
}

SamplerFxTiltPanel::SamplerFxTiltPanel (int track, juce::AudioProcessorValueTreeState& state, MasterData&)
{
    for (size_t i = 0; i < (size_t) numBoxes; ++i)
    {
        TrackFxSetup::setupLabel (captions[i], boxSpecs[i].caption, juce::Colour (captionColour), captionSize, "Medium",
                                  juce::Justification::centredLeft, *this);
        // Set after setupLabel, so this look-and-feel replaces whatever that call gave the label;
        // the destructor clears it again.
        captions[i].setLookAndFeel (baseLaf);
    }
    for (size_t i = 0; i < (size_t) numBoxes; ++i)
    {
        auto& b = boxes[i];
        TrackFxSetup::setupKnob (b, boxSpecs[i].caption, colorTheme->knobThumbColor, colorTheme->knobOutlineColor, boxFontSize, *this);
        b.getProperties().set (VxProps::biflag, boxSpecs[i].bipolar ? 1 : 0);
        b.setLookAndFeel (numboxLaf);
        // Unbound, a slider keeps 0..10; the display reads positions 0..1.
        b.setRange (0.0, 1.0);
        attachments[i].reset();
        attachments[i] = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, boxId (track, (int) i), b);
        // Each change restarts the timer at refreshMs, so changes that arrive closer together than
        // that end in a single redraw.
        b.onValueChange = [this] { startTimer (refreshTimer, refreshMs); };
    }
    addAndMakeVisible (display);
    // The first drawing waits firstRefreshMs, so the display reads the boxes after the attachments
    // have given them their values.
    startTimer (refreshTimer, firstRefreshMs);
}

SamplerFxTiltPanel::~SamplerFxTiltPanel()
{
    // The timer is stopped first, so no callback can run while the attachments and look-and-feels
    // are being torn down.
    stopTimer (refreshTimer);
    for (auto& a : attachments)
        a.reset();
    for (size_t i = 0; i < (size_t) numBoxes; ++i)
    {
        boxes[i].setLookAndFeel (nullptr);
        captions[i].setLookAndFeel (nullptr);
    }
}

void SamplerFxTiltPanel::timerCallback (int timerID)
{
    if (timerID != refreshTimer)
        return;
    // Stopping the timer here makes each arming fire only once; a timer left running would redraw
    // every refreshMs.
    stopTimer (refreshTimer);
    updateDisp();
}

void SamplerFxTiltPanel::updateDisp()
{
    display.setDrawInfo ({ (float) boxes[center].getValue(), (float) boxes[tilt].getValue(), (float) boxes[q].getValue() });
}

// A move with sendNotificationSync goes through onValueChange and the attachment, so the parameter
// and the display both follow.
void SamplerFxTiltPanel::setCentTilt (std::pair<float, float> ct)
{
    boxes[center].setValue (ct.first, juce::sendNotificationSync);
    boxes[tilt].setValue (ct.second, juce::sendNotificationSync);
}

// Worked example for 300 by 200 px: W4 = 296, H4 = 196, lh = uh = 98, so the display is 294 by 94
// at (3, 3). Then L = 78, cb = 31, bh = 43, ch = 28 and cw = 97. xs = 7 centres the three columns,
// with captions at yl + 11 and boxes at yl + 43.
void SamplerFxTiltPanel::resized()
{
    const auto b = getLocalBounds();
    const int x = b.getX(), y = b.getY();
    const int W4 = juce::jmax (b.getWidth() - 4, 0), H4 = juce::jmax (b.getHeight() - 4, 0);
    const int lh = juce::jmin ((int) (0.5 * H4), H4), uh = H4 - lh;
    display.setBounds (x + 3, y + 3, juce::jmax (W4 - 2, 0), juce::jmax (uh - juce::jmin (uh, 2) - 2, 0));

    const int yl = y + 2 + uh;
    const int L = juce::jmax (lh - 20, 0);
    const int cb = juce::jmin ((int) (0.4 * L), L);
    const int bh = juce::jmax (L - cb - 4, 0), ch = juce::jmax (cb - juce::jmin (cb, 1) - 2, 0);
    const int cw = (int) (0.333 * juce::jmax (W4 - 4, 0));
    const int xs = x + 5 + (W4 - 3 * cw) / 2;
    for (int k = 0; k < numBoxes; ++k)
    {
        captions[(size_t) k].setBounds (xs + k * cw, yl + 11, juce::jmax (cw - 2, 0), ch);
        boxes[(size_t) k].setBounds (xs + k * cw, yl + 12 + cb, juce::jmax (cw - 2, 0), bh);
    }
}
