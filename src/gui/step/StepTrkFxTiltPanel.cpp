/*
 * Tilt section of the step FX view: Center, Tilt and Q knobs with captions come from the controls
 * table, are bound to the step tree in setValueTree, and follow the power switch. Every knob
 * change restarts a one-shot timer whose callback hands all three values to the display. The
 * constructor starts that timer once so the display gets a first drawing.
 */
#include "gui/step/StepTrkFxTiltPanel.h"

#include "gui/step/TrackFxCaptions.h"
#include "gui/step/TrackFxSetup.h"

namespace
{
constexpr float captionSize = 0.99f, knobFontSize = 0.58f;
// Indexes knobs in the order of the controls rows.
enum { center, tiltKnob, qKnob };
} // namespace

// Tilt is the only bipolar control; all three default to 0.5.
const std::array<TrackFxControl, StepTrkFxTiltPanel::numKnobs> StepTrkFxTiltPanel::controls { {
    { "Center", "b", 0.5f, false, TrackFxTexts::tiltCenter, "Sets the center frequency" },
    { "Tilt", "c", 0.5f, true, TrackFxTexts::tiltAmount, "Controls the tilt" },
    { "Q", "d", 0.5f, false, TrackFxTexts::tiltQ, "Sets the Q factor" },
} };

StepTrkFxTiltPanel::StepTrkFxTiltPanel (int u, int effectIndex, MasterData& d) : StepMode_FxPanelBase (u, effectIndex, d)
{
    pwrButton.setTooltip ("Tilt FX on/off");
    for (size_t i = 0; i < (size_t) numKnobs; ++i)
    {
        const auto& c = controls[i];
        TrackFxSetup::setupCaption (captions[i], c.caption, captionSize, boxLabelLaf, *this);
        auto& k = knobs[i];
        TrackFxSetup::setupKnob (k, c.caption, colorTheme->knobThumbColor, colorTheme->knobOutlineColor, knobFontSize, *this);
        k.setLookAndFeel (numboxLaf);
        k.getProperties().set (VxProps::biflag, c.bipolar);
        k.setTooltip (c.tooltip);
        k.textFromValueFunction = [fn = c.text] (double v) { return fn (v); };
        // There is no direct redraw here: all three values are read together when the timer fires.
        k.onValueChange = [this] { startTimer (refreshTimer, refreshMs); };
    }
    addAndMakeVisible (display);
    startTimer (refreshTimer, firstRefreshMs);
}

StepTrkFxTiltPanel::~StepTrkFxTiltPanel()
{
    stopTimer (refreshTimer);
    for (size_t i = 0; i < (size_t) numKnobs; ++i)
    {
        captions[i].setLookAndFeel (nullptr);
        knobs[i].setLookAndFeel (nullptr);
    }
}

void StepTrkFxTiltPanel::setValueTree (juce::ValueTree r)
{
    StepMode_FxPanelBase::setValueTree (r);
    for (size_t i = 0; i < (size_t) numKnobs; ++i)
        paramAttacher->attachToSlider (getStepTree(), prop (controls[i].suffix), controls[i].defaultValue,
                                       TrackFxControls::unitRange, knobs[i]);
    pwrButtonClicked();
}

void StepTrkFxTiltPanel::updateDisp()
{
    display.setDrawInfo ({ (float) knobs[center].getValue(), (float) knobs[tiltKnob].getValue(),
                           (float) knobs[qKnob].getValue() });
}

void StepTrkFxTiltPanel::setCentTilt (std::pair<float, float> ct)
{
    // sendNotification runs onValueChange, so the timer restarts and the display redraws once
    // after both values are set.
    knobs[center].setValue (ct.first, juce::sendNotification);
    knobs[tiltKnob].setValue (ct.second, juce::sendNotification);
}

void StepTrkFxTiltPanel::pwrButtonClicked()
{
    const bool on = isPowerOn();
    TrackFxSetup::setEnabledAll (knobs, captions, on);
    display.setEnabled (on);
}

void StepTrkFxTiltPanel::timerCallback (int timerID)
{
    if (timerID != refreshTimer)
        return;
    // Stopping the timer makes it one-shot.
    stopTimer (refreshTimer);
    updateDisp();
}

void StepTrkFxTiltPanel::resized()
{
    resizeBaseStuff();
    const auto c = getContentArea();
    const int X = c.getX(), Y = c.getY();
    const int W = juce::jmax (c.getWidth() - 4, 0), H = juce::jmax (c.getHeight() - 4, 0);
    // Example with 300 x 160 content: W = 296, H = 156 and bottom strip Hb = 70, so the display
    // gets (6, 6) at 288 x 76.
    const int Hb = juce::jmin ((int) (0.45 * H), H), Hd = H - Hb;
    display.setBounds (X + 6, Y + 6, W - 8, Hd - juce::jmin (Hd, 2) - 8);

    const int yb = Y + 2 + H - Hb;
    const int B2 = juce::jmax (Hb - 20, 0);
    const int Lh = juce::jmin ((int) (0.4 * B2), B2);
    // Three equal centred columns; in the example cw = 97 and x0 = 7, items are 93 wide, captions
    // sit at y = 99 and are 17 high, and knobs sit at y = 120 and are 26 high.
    const int cw = (int) (0.333 * juce::jmax (W - 2, 0));
    const int x0 = X + 5 + (int) ((W - 3 * cw) * 0.5);
    const int itemW = juce::jmax (cw - 4, 0);
    for (int i = 0; i < numKnobs; ++i)
    {
        captions[(size_t) i].setBounds (x0 + i * cw, yb + 11, itemW, Lh - juce::jmin (Lh, 1) - 2);
        knobs[(size_t) i].setBounds (x0 + i * cw, yb + Lh + 12, itemW, B2 - Lh - 4);
    }
}
