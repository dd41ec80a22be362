/*
 * Drive section of the step FX view: Drive, Gain and Mix are modulatable knobs made from
 * modControls, each with a caption, beside a mode selector. setValueTree binds the knobs to prefix
 * plus suffix and the selector to prefix plus "e" in the step tree, then applies the power state.
 * resized lays out a top row with the selector and Drive, and a bottom row with Gain and Mix.
 */
#include "gui/step/StepTrkFxDrivePanel.h"

#include "gui/step/TrackFxCaptions.h"
#include "gui/step/TrackFxModKnobs.h"

namespace
{
constexpr float captionSize = 0.8f, modFontSize = 0.65f, modNameSize = 0.99f;
} // namespace

// Row order follows ModKnob; Gain is the only bipolar control and defaults to 0.5.
const std::array<TrackFxControl, StepTrkFxDrivePanel::numModKnobs> StepTrkFxDrivePanel::modControls { {
    { "Drive", "b", 0.0f, false, TrackFxTexts::driveAmount, "Sets the drive level" },
    { "Gain", "c", 0.5f, true, TrackFxTexts::driveGain, "Adjusts the output gain" },
    { "Mix", "d", 1.0f, false, TrackFxTexts::driveMix, "Adjusts the output mix balance" },
} };

StepTrkFxDrivePanel::StepTrkFxDrivePanel (int u, int effectIndex, MasterData& d) : StepMode_FxPanelBase (u, effectIndex, d)
{
    pwrButton.setTooltip ("Drive FX on/off");
    for (size_t i = 0; i < (size_t) numModKnobs; ++i)
    {
        const auto& c = modControls[i];
        TrackFxSetup::setupCaption (captions[i], c.caption, captionSize, boxLabelLaf, *this);
        // The unique_ptr array owns each knob that makeModKnob returns.
        modKnobs[i] = TrackFxSetup::makeModKnob (c, *colorTheme, modFontSize, modNameSize, *this);
    }
    addAndMakeVisible (modeSelector);
}

StepTrkFxDrivePanel::~StepTrkFxDrivePanel()
{
    for (auto& c : captions)
        c.setLookAndFeel (nullptr);
}

void StepTrkFxDrivePanel::setValueTree (juce::ValueTree r)
{
    // The base call comes first, so getStepTree returns the newly set tree.
    StepMode_FxPanelBase::setValueTree (r);
    auto S = getStepTree();
    for (size_t i = 0; i < (size_t) numModKnobs; ++i)
        modKnobs[i]->setAttachments2 (S, prefix + modControls[i].suffix, modControls[i].defaultValue, TrackFxControls::unitRange);
    modeSelector.prepareParams (S, *paramAttacher, prefix + "e");
    pwrButtonClicked();
}

void StepTrkFxDrivePanel::pwrButtonClicked()
{
    const bool on = isPowerOn();
    modeSelector.setEnabled (on);
    for (auto& k : modKnobs)
        k->setEnabled (on);
    for (auto& c : captions)
        c.setEnabled (on);
}

void StepTrkFxDrivePanel::resized()
{
    resizeBaseStuff();
    const auto a = getContentArea();
    const double X = a.getX(), Y = a.getY(), W = a.getWidth(), H = a.getHeight();
    auto place = [] (juce::Component& c, double x, double y, double w, double h) {
        c.setBounds (juce::Rectangle<double> (x, y, juce::jmax (w, 0.0), juce::jmax (h, 0.0)).toNearestInt());
    };

    // Example with 200 x 100 content: hb = 50, ht = 48, sm = 3, wi = 194, and two columns of o ≈
    // 95.1 at xl ≈ 4.9 and xr ≈ 100.
    const double hb = juce::jmin (H, std::trunc (0.5 * H)), ht = juce::jmax (H - hb - 2, 0.0);
    const double sm = juce::jmax (std::trunc (0.03 * H), 1.0), wi = juce::jmax (W - 2 * sm, 0.0);
    const double o = 0.49 * wi, xl = X + sm + (wi - 2 * o) / 2, xr = xl + o;
    // r insets each column and t is what remains; captions start 1 px past r and knobs 3 % of t
    // past it, so knobs are 6 % narrower than t.
    const double r = juce::jmax (0.04 * o, 1.0), t = juce::jmax (o - 2 * r, 0.0);
    const double capW = juce::jmax (t - 2, 0.0), knobW = t - 2 * 0.03 * t;
    auto captionX = [r] (double colX) { return colX + r + 1; };
    auto knobX = [r, t] (double colX) { return colX + r + 0.03 * t; };

    // Top row: the mode selector on the left, Drive on the right.
    const double d = juce::jmax (1.0, 0.04 * ht), h1 = juce::jmax (ht - 2 * d, 0.0), k1 = juce::jmin (0.7 * h1, h1);
    place (modeSelector, xl, Y + 7, o - 4, ht - 12);
    place (captions[drive], captionX (xr), Y + 1 + d + 1, capW, h1 - 2 - k1);
    place (*modKnobs[drive], knobX (xr), Y + 1 + d + h1 - k1, knobW, k1);

    // Bottom row: Gain and Mix.
    const double c2 = juce::jmax (hb - 2, 0.0), i = juce::jmax (0.04 * c2, 1.0), c2i = juce::jmax (c2 - 2 * i, 0.0);
    const double k2 = juce::jmin (0.7 * c2i, c2i);
    const double capY = Y + H - hb + 1 + i + 1, knobY = Y + H - hb + 1 + i + c2i - k2;
    // Gain goes in the left column and Mix in the right, with the same offsets as Drive.
    for (auto [k, colX] : { std::pair<ModKnob, double> { gain, xl }, { mix, xr } })
    {
        place (captions[(size_t) k], captionX (colX), capY, capW, c2i - 2 - k2);
        place (*modKnobs[(size_t) k], knobX (colX), knobY, knobW, k2);
    }
}
