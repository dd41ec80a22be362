/*
 * Lo-fi section of the step FX view: SR, Bit, Quality and Mix are modulatable knobs and HP and LP
 * are plain knobs, all built from tables. setValueTree binds them and the type selector to the
 * step tree, and all of them follow the power switch. The display shows the rate and bit levels
 * that SR and Bit map to through SharedTable lookups. It is redrawn when either of those knobs
 * changes, on each power change, and once 500 ms after construction.
 */
#include "gui/step/StepTrkFxLofiPanel.h"

#include "gui/step/TrackFxCaptions.h"
#include "gui/step/TrackFxModKnobs.h"

namespace
{
constexpr float captionSize = 0.8f, modFontSize = 0.61f, modNameSize = 0.95f, filterFontSize = 0.65f;
} // namespace

// Row order follows ModKnob; suffixes b to e continue in filterControls with f and g, and the type
// selector takes h.
const std::array<TrackFxControl, StepTrkFxLofiPanel::numModKnobs> StepTrkFxLofiPanel::modControls { {
    { "SR", "b", 1.0f, false, TrackFxTexts::lofiRate, "Sets the sampling rate" },
    { "Bit", "c", 1.0f, false, TrackFxTexts::lofiBits, "Sets the bit depth" },
    { "Quality", "d", 1.0f, false, TrackFxTexts::lofiQuality, "Sets the quality of the bit reduction" },
    { "Mix", "e", 1.0f, false, TrackFxTexts::lofiMix, "Adjusts the output mix balance" },
} };

const std::array<TrackFxControl, StepTrkFxLofiPanel::numFilterKnobs> StepTrkFxLofiPanel::filterControls { {
    { "HP", "f", 0.0f, false, TrackFxTexts::lofiHighPass, "Sets the highpass cutoff" },
    { "LP", "g", 1.0f, false, TrackFxTexts::lofiLowPass, "Sets the lowpass cutoff" },
} };

StepTrkFxLofiPanel::StepTrkFxLofiPanel (int u, int effectIndex, MasterData& d) : StepMode_FxPanelBase (u, effectIndex, d)
{
    pwrButton.setTooltip ("Lofi FX on/off");
    for (size_t i = 0; i < (size_t) numModKnobs; ++i)
    {
        const auto& c = modControls[i];
        TrackFxSetup::setupCaption (captions[i], c.caption, captionSize, boxLabelLaf, *this);
        modKnobs[i] = TrackFxSetup::makeModKnob (c, *colorTheme, modFontSize, modNameSize, *this);
    }
    for (auto k : { rate, bits })
        modKnobs[(size_t) k]->mainKnob.onValueChange = [this] { updateDisp(); };

    for (size_t i = 0; i < (size_t) numFilterKnobs; ++i)
    {
        auto& k = filterKnobs[i];
        TrackFxSetup::setupKnob (k, filterControls[i].caption, colorTheme->knobThumbColor, colorTheme->knobOutlineColor,
                                 filterFontSize, *this);
        k.setLookAndFeel (numboxLaf);
        k.setTooltip (filterControls[i].tooltip);
        k.textFromValueFunction = [fn = filterControls[i].text] (double v) { return fn (v); };
    }
    addAndMakeVisible (typeSelector);
    addAndMakeVisible (display);
    // The SafePointer skips the delayed redraw if the panel was deleted within firstRefreshMs.
    juce::Timer::callAfterDelay (firstRefreshMs, [safe = juce::Component::SafePointer<StepTrkFxLofiPanel> (this)] {
        if (safe != nullptr)
            safe->updateDisp();
    });
}

StepTrkFxLofiPanel::~StepTrkFxLofiPanel()
{
    for (auto& c : captions)
        c.setLookAndFeel (nullptr);
    for (auto& k : filterKnobs)
        k.setLookAndFeel (nullptr);
}

void StepTrkFxLofiPanel::setValueTree (juce::ValueTree r)
{
    StepMode_FxPanelBase::setValueTree (r);
    auto S = getStepTree();
    // Modulatable knobs bind through their own setAttachments2 with prefix plus suffix; filter
    // knobs go through the shared paramAttacher with prop.
    for (size_t i = 0; i < (size_t) numModKnobs; ++i)
        modKnobs[i]->setAttachments2 (S, prefix + modControls[i].suffix, modControls[i].defaultValue, TrackFxControls::unitRange);
    for (size_t i = 0; i < (size_t) numFilterKnobs; ++i)
        paramAttacher->attachToSlider (S, prop (filterControls[i].suffix), filterControls[i].defaultValue,
                                       TrackFxControls::unitRange, filterKnobs[i]);
    typeSelector.setAttachments2 (S, prop ("h"));
    pwrButtonClicked();
}

LofiDispPanel2::SrBit StepTrkFxLofiPanel::displayValues() const
{
    const auto sr = (float) modKnobs[rate]->mainKnob.getValue(), bit = (float) modKnobs[bits]->mainKnob.getValue();
    // Both knob values are mapped through the shared tables and truncated to int before the
    // display gets them.
    return { (int) sharedTable->lookup (SharedTable::loFiRateHz, sr), (int) sharedTable->lookup (SharedTable::loFiBitLevels, bit) };
}

void StepTrkFxLofiPanel::updateDisp()
{
    display.setSrBit (displayValues());
}

void StepTrkFxLofiPanel::pwrButtonClicked()
{
    const bool on = isPowerOn();
    for (auto& k : modKnobs)
        k->setEnabled (on);
    for (auto& k : filterKnobs)
        k.setEnabled (on);
    for (auto& c : captions)
        c.setEnabled (on);
    typeSelector.setEnabled (on);
    display.setEnabled (on);
    // Called here too, so the display picks up the current values after each power change and
    // after setValueTree.
    updateDisp();
}

void StepTrkFxLofiPanel::resized()
{
    resizeBaseStuff();
    const auto a = getContentArea();
    const double X = a.getX(), Y = a.getY();
    const double W = juce::jmax (a.getWidth() - 4, 0), H2 = juce::jmax (a.getHeight() - 2, 0);
    auto place = [] (juce::Component& c, double x, double y, double w, double h) {
        c.setBounds (juce::Rectangle<double> (x, y, juce::jmax (w, 0.0), juce::jmax (h, 0.0)).toNearestInt());
    };

    // Bottom half: the four modulatable knobs, each under its caption.
    const double kb = juce::jmin (H2, std::trunc (0.5 * H2));
    // Example with 400 x 200 content: W = 396, H2 = 198, kb = 99; columns of e = 99 start at
    // firstX = 2 with inset mc ≈ 4, giving o ≈ 91.1 for each caption and knob.
    const double e = 0.25 * W, firstX = X + 2 + 0.5 * (W - 4 * e);
    const double mc = juce::jmax (0.04 * e, 1.0), o = juce::jmax (e - 2 * mc, 0.0), ri = 0.03 * o;
    const double vb = juce::jmax (kb - 2, 0.0), wb = juce::jmax (0.04 * vb, 1.0), vb2 = juce::jmax (vb - 2 * wb, 0.0);
    // Each knob takes 70 % of vb2 at the bottom and its caption the rest above; in the example vb2
    // ≈ 89.2, kh ≈ 62.5 and yt ≈ 104.9.
    const double kh = juce::jmin (0.7 * vb2, vb2), yt = Y + H2 - kb + 2 + wb;
    for (size_t i = 0; i < (size_t) numModKnobs; ++i)
    {
        const double cx = firstX + (double) i * e;
        place (captions[i], cx + mc + 1, yt + 1, o - 2, vb2 - 2 - kh);
        place (*modKnobs[i], cx + mc + ri, yt + vb2 - kh, o - 2 * ri, kh);
    }

    // Top half: type selector, display, and the HP and LP knobs on the right.
    const double ht = juce::jmax (H2 - kb - 2, 0.0);
    const double vm = juce::jmax (std::trunc (0.05 * ht), 1.0), yt2 = Y + vm + 2;
    const double hi = juce::jmax (ht - 2 * vm, 0.0), hh = juce::jmin (hi, std::trunc (0.5 * hi)), sa = 0.15 * hh;
    const double hm = juce::jmax (std::trunc (0.01 * W), 1.0), wi = juce::jmax (W - 2 * hm, 0.0);
    // HP and LP stack in the right column Cw, which is 26.5 % of the inner width; in the example
    // ht = 97, hi = 89, hh = 44 and Cw = 103, so both knobs sit at x = 293, 101 wide and 30.8
    // high.
    const double Cw = juce::jmin (std::trunc (0.265 * wi), wi);
    const double sx = X + 2 + hm + wi - Cw + 1;
    place (filterKnobs[0], sx, yt2 + sa, Cw - 2, hh - 2 * sa);
    place (filterKnobs[1], sx, yt2 + hh + sa, Cw - 2, hh - 2 * sa);

    // The type selector takes 20 % of the width left of the filter column; in the example Tw = 57
    // at (5, 11), 79 high.
    const double Tw = juce::jmin (std::trunc (0.2 * (wi - Cw)), wi - Cw), tm = juce::jmax (std::trunc (0.06 * hi), 1.0);
    place (typeSelector, X + 2 + hm, yt2 + tm, Tw, hi - 2 * tm);

    // The display fills the gap between the selector and the filters with 5 % margins; in the
    // example it lands at (73, 10), 208 x 78.
    const double dx = std::trunc (0.05 * (wi - Cw - Tw)), dy = std::trunc (0.05 * hi);
    const double hd = juce::jmax (hi - 2 * dy, 0.0);
    place (display, X + hm + Tw + dx + 2, yt2 + dy, wi - Cw - Tw - 2 * dx,
           hd - juce::jmin (hd, juce::jmax (std::trunc (0.04 * hd), 1.0)));
}
