/*
 * Compressor section of the step FX view. Six knobs and the Makeup button are built from the
 * controls table, bound to the step tree in setValueTree, and follow the power switch. Thresh and
 * Ratio feed the compressor display. Knob changes also restart a one-shot timer whose callback
 * redraws the display, and the constructor schedules two late redraws.
 */
#include "gui/step/StepTrkFxCompPanel.h"

#include "gui/step/TrackFxMakeup.h"
#include "gui/step/TrackFxCaptions.h"
#include "gui/step/TrackFxSetup.h"

namespace
{
constexpr float captionSize = 0.9f, knobFontSize = 0.71f;
} // namespace

// Row order must follow the Knob enum: knobs[i] and captions[i] are built from controls[i], and
// the enum indexes the same arrays.
const std::array<TrackFxControl, StepTrkFxCompPanel::numKnobs> StepTrkFxCompPanel::controls { {
    { "Thresh", "b", 0.8728f, false, TrackFxTexts::compThresh, "Sets the threshold level" },
    { "Ratio", "c", 0.552f, false, TrackFxTexts::compRatio, "Sets the ratio" },
    { "Attack", "d", 0.15f, false, TrackFxTexts::compAttack, "Sets the attack time" },
    { "Release", "e", 0.43f, false, TrackFxTexts::compRelease, "Sets the release time" },
    { "Out Gain", "f", 0.5f, false, TrackFxTexts::compOutGain, "Sets the output gain" },
    { "Mix", "g", 1.0f, false, TrackFxTexts::compMix, "Adjusts the output mix balance" },
} };

StepTrkFxCompPanel::StepTrkFxCompPanel (int u, int effectIndex, MasterData& d)
    : StepMode_FxPanelBase (u, effectIndex, d), display (u, d)
{
    pwrButton.setTooltip ("Compressor FX on/off");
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
        // The curve follows Thresh and Ratio at once; the others only move the meter's frame.
        k.onValueChange = [this, i] {
            // Restarting the timer on each change collapses a drag into one redraw, refreshMs
            // after the last move.
            startTimer (refreshTimer, refreshMs);
            if (i <= (size_t) ratio)
                updateDisp();
        };
    }

    TrackFxSetup::setupMakeupButton (makeupButton, *colorTheme, 0.65f, *this);
    makeupButton.setLookAndFeel (dirButtonLaf);
    makeupButton.setTooltip ("With on, the level of the output signal will be adjusted automatically");

    addAndMakeVisible (display);
    // Redraws at 200 ms by the timer and at 500 ms by callAfterDelay; the SafePointer skips the
    // late call if the panel is gone by then.
    startTimer (refreshTimer, firstRefreshMs);
    juce::Timer::callAfterDelay (lateRefreshMs, [safe = juce::Component::SafePointer<StepTrkFxCompPanel> (this)] {
        if (safe != nullptr)
            safe->updateDisp();
    });
}

StepTrkFxCompPanel::~StepTrkFxCompPanel()
{
    stopTimer (refreshTimer);
    for (size_t i = 0; i < (size_t) numKnobs; ++i)
    {
        captions[i].setLookAndFeel (nullptr);
        knobs[i].setLookAndFeel (nullptr);
    }
    makeupButton.setLookAndFeel (nullptr);
}

void StepTrkFxCompPanel::setValueTree (juce::ValueTree r)
{
    // The base call comes first because getStepTree and prop below read the tree it stores.
    StepMode_FxPanelBase::setValueTree (r);
    for (size_t i = 0; i < (size_t) numKnobs; ++i)
        paramAttacher->attachToSlider (getStepTree(), prop (controls[i].suffix), controls[i].defaultValue,
                                       TrackFxControls::unitRange, knobs[i]);
    paramAttacher->attachToButton (getStepTree(), prop ("h"), false, makeupButton, false);
    // Re-applies the enable state from the power setting of the new tree.
    pwrButtonClicked();
}

void StepTrkFxCompPanel::updateDisp()
{
    display.setThreshAndRatio ((float) knobs[thresh].getValue(), (float) knobs[ratio].getValue());
}

void StepTrkFxCompPanel::pwrButtonClicked()
{
    const bool on = isPowerOn();
    TrackFxSetup::setEnabledAll (knobs, captions, on);
    makeupButton.setEnabled (on);
    display.setEnabled (on);
}

void StepTrkFxCompPanel::timerCallback (int timerID)
{
    if (timerID != refreshTimer)
        return;
    // Stopping the timer makes it one-shot, so each burst of changes gives one redraw.
    stopTimer (refreshTimer);
    updateDisp();
}

void StepTrkFxCompPanel::resized()
{
    resizeBaseStuff();
    const auto a = getContentArea();
    const int X = a.getX(), Y = a.getY();
    const int W = juce::jmax (a.getWidth() - 4, 0), H = juce::jmax (a.getHeight() - 4, 0);
    const int f = juce::jmax (W - 4, 0);

    // Example with 300 x 200 content at the origin: W = 296, H = 196, f = 292, bottom strip Hb =
    // 62, Ht = 124, m = 2, t = 5, side column Cs = 82.
    const int Hb = juce::jmin ((int) (0.32 * H), H);
    int Ht = juce::jmax (H - Hb - 8, 0);
    Ht -= juce::jmin (Ht, 2);
    const int m = (int) (0.02 * Ht), t = (int) (2.5 * m);
    const int Cs = juce::jmin ((int) (0.282 * f), f);

    const int C = juce::jmax (Ht - 2 * t, 0);
    // C splits into an upper block Ub of 46 % and a lower block no taller than Ub; in the example
    // C = 114, Ub = Lb = 52, ys = 11, yl = 73.
    const int Ub = juce::jmin ((int) (0.46 * C), C), Lb = juce::jmin (Ub, C - Ub);
    const int ys = Y + t + 6, yl = ys + C - Lb;

    // A block: caption on top, the knob in the lower 60 %, a tenth of it left as a gap.
    auto placeBlock = [this] (Knob k, int x, int y, int width, int b) {
        const int kh = juce::jmin (b, (int) (0.6 * b)), gap = (int) (0.1 * kh);
        captions[(size_t) k].setBounds (x, y, width, b - kh);
        knobs[(size_t) k].setBounds (x, y + (b - kh) + gap, width, kh - gap);
    };
    const int leftX = X + m + 4, leftW = Cs - 2 * m;
    placeBlock (thresh, leftX, ys, leftW, Ub);
    placeBlock (ratio, leftX, yl, leftW, Lb);

    // R caps the right column at the left column's inner width; in the example R = 78 and rightW =
    // 74, and the display gets (86, 12) with size 132 x 112.
    const int R = juce::jmin (f - Cs, Cs - 2 * m);
    const int rightX = X + 4 + f - R + m, rightW = R - 2 * m;
    placeBlock (outGain, rightX, ys, rightW, Ub);
    placeBlock (mix, rightX, yl, rightW, Lb);

    display.setBounds (X + Cs + 4, Y + 12, f - Cs - R, Ht - 12);

    const double yr = Y + H - Hb + 5;
    const double r = juce::jmax (Hb - 6, 0) - juce::jmin (juce::jmax (Hb - 6, 0), 2);
    const double r1 = juce::jmax (r - 1.0, 0.0);
    const double inner = juce::jmax (W - 2, 0);
    // The bottom row has three centred columns of 32.5 % of the inner width, each inset by z on
    // both sides; Attack and Release take the first two and Makeup the third.
    const double c = 0.325 * inner, xc = X + 3 + (inner - 3.0 * c) / 2.0, z = 0.1 * c;
    const double capH = juce::jmin (0.38 * r1, r1);
    for (int col = 0; col < 2; ++col)
    {
        const double cx = xc + col * c + z;
        const auto k = (size_t) (col == 0 ? attack : release);
        captions[k].setBounds (juce::Rectangle<double> (cx, yr + 0.5, c - 2.0 * z, capH).toNearestInt());
        const double knobTop = yr + 0.5 + capH + 0.09 * (r1 - capH);
        knobs[k].setBounds (juce::Rectangle<double> (cx, knobTop, c - 2.0 * z, yr + 0.5 + r1 - knobTop).toNearestInt());
    }
    makeupButton.setBounds (juce::Rectangle<double> (xc + 2.0 * c + 0.09 * c, yr + 0.2 * r, c - 0.18 * c, 0.6 * r).toNearestInt());
}
