/*
 * Builds the control page for one unit (0 to 4), split into a MAIN half and a TRK FX half, with
 * one knob per entry of knobDefs plus toggles, selectors and small displays. The constructor only
 * styles and adds the children; setValueTree binds each control to a property named by propertyFor
 * under the tree's "stepmodetree" child and wires the callbacks, and sets `bound` last so that
 * visibilityChanged does nothing before binding. Knob edits restart one of five timers, and each
 * timer fires once to redraw its display. The step-mirror toggles, one per lane, hide the knobs
 * that a lane's Step Control replaces, and resized lays everything out in float design units.
 */
#include "gui/step/QuickPanel.h"

#include "gui/laf/VxComponentProps.h"
#include "gui/laf/VxFonts.h"
#include "gui/step/LaneHosts.h"
#include "gui/step/TrackFxSetup.h"
#include "gui/step/TrackFxTexts.h"
#include "model/MasterData.h"

namespace
{
using namespace LaneTexts;
namespace T = TrackFxTexts;
using R = juce::Rectangle<float>;

// One letter per lane: setValueTree builds lane i's step-mirror property as its letter + "_y".
const char* const laneLetters[] = { "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K" };
// Indexed by `unit`, which the constructor clamps to 0..4, so the index always lands inside these
// five prefixes.
const char* const unitPrefixes[] = { "A_", "B_", "C_", "D_", "E_" };
// Indexed by section, and placeButtonAndTitle reaches an effect's title as tiltSection + effect
// index, so the TILT..DRIVE names must stay in effect order.
const char* const sectionNames[] = { "PITCH/ETC", "FILTER", "AMP", "OUTPUT", "TILT", "COMP", "LOFI", "DRIVE" };
// One tooltip per power button, in effect order (tilt, comp, lofi, drive).
const char* const powerTips[] = { "Tilt FX on/off", "Compressor FX on/off", "Lofi FX on/off", "Drive FX on/off" };
// The on/off property of each effect, indexed by tiltFx, compFx, lofiFx and driveFx in
// setValueTree.
const char* const powerProps[] = { "R_A_a", "R_B_a", "R_C_a", "R_D_a" };

/** The knobs a lane's Step Control replaces on this page (-1: none). */
constexpr int hiddenKnobOfLane[QuickPanel::numLanes] = { QuickPanel::level, QuickPanel::chance, QuickPanel::rvrsProb, -1, -1,
                                                         QuickPanel::tune, QuickPanel::pan, QuickPanel::cutoff,
                                                         QuickPanel::hold, QuickPanel::sendDelay, QuickPanel::sendReverb };
// Lane 2 has an entry in hiddenKnobOfLane, but stepButtonClicked never reads it: that lane uses
// updateReverseControls, because rvrsProb also depends on the Reverse toggle.
constexpr int reverseLane = 2;

// ARGB colours of the frame shapes and the labels.
constexpr juce::uint32 halfTitleColour = 0xffc0c0c0, sectionTitleColour = 0xffa0a0a0, sectionTitleBg = 0xff404040,
                       captionColour = 0xffcccccc, badgeColour = 0xff909090, badgeNumberColour = 0xff101010,
                       dividerColour = 0xff050505;
// Power-button colours; the hover tint is shared by the on and off states.
constexpr juce::uint32 powerOn = 0xffe5e5e5, powerOff = 0xffd0d0d0, powerTextOff = 0xff101010, powerHover = 0xff606060;

// Frame of the two halves, in design units.
constexpr float stripWidth = 22.0f, halfGap = 4.0f, badgeHeight = 23.0f, headerHeight = 24.0f, dividerWidth = 0.5f;
// Each of the four rows takes rowFactor of the height below rowTopMargin. In a cell, labelShare of
// the height goes to the caption, and selectorShare of the width goes to a selector placed beside
// a caption.
constexpr float rowFactor = 0.248f, rowTopMargin = 36.0f, columnMargin = 6.0f, selectorShare = 0.64f, labelShare = 0.41f;
// Shares of the TRK FX content width for TILT, COMP and LOFI; DRIVE takes what remains, about
// 0.17.
constexpr float tiltShare = 0.17f, compShare = 0.33f, lofiShare = 0.33f;
} // namespace

// One entry per Knob, indexed by (size_t) knob, so the order must match the enum: caption,
// property suffix, min, max, interval (0 gives a continuous range), default, bipolar flag, text
// function and tooltip. Tune moves in whole steps from -24 to 24, and Level reaches 1.5. The "Rnd
// Pan" entry has no property and is never passed to bindKnob.
const std::array<QuickPanel::KnobDef, QuickPanel::numKnobs> QuickPanel::knobDefs { {
    { "Tune", "F_h", -24, 24, 1, 0.0f, true, semitones, "Controls the transpose (+/- 12 semitones)" },
    { "Fine", "F_i", -1, 1, 0, 0.0f, true, cents, "Controls the detune (+/- 100 cents)" },
    { "Chance", "B_h", 0, 1, 0, 1.0f, false, percentSign, "Controls the trigger probability" },
    { "Rvrs Prob", "C_h", 0, 1, 0, 1.0f, false, percentSign, "Controls the reverse probability" },
    { "Attack", "I_h", 0, 1, 0, 0.0f, false, percent, "Controls the attack time of the amp envelope" },
    { "Hold", "I_i", 0, 1, 0, 1.0f, false, percent, "Controls the hold time of the amp envelope" },
    { "Decay", "I_j", 0, 1, 0, 0.5f, false, percent, "Controls the decay time of the amp envelope" },
    { "Pan", "G_h", 0, 1, 0, 0.5f, true, panKnob, "Adjusts the stereo position" },
    { "Rnd Pan", nullptr, 0, 1, 0, 0.0f, false, percent, "" },
    { "Level", "A_h", 0, 1.5, 0, 1.0f, false, percent, "Controls the amp level" },
    { "Cutoff", "H_h", 0, 1, 0, 1.0f, false, LaneTexts::cutoff, "Controls the cutoff frequency" },
    { "Reso", "H_i", 0, 1, 0, 0.0f, false, percent, "Controls the resonant level" },
    { "Drive", "H_j", 0, 1, 0, 0.0f, false, percent, "Controls the drive amount" },
    { "S-Delay", "J_h", 0, 1, 0, 0.0f, false, percent, "Controls the delay send level" },
    { "S-Reverb", "K_h", 0, 1, 0, 0.0f, false, percent, "Controls the reverb send level" },
    { "Center", "R_A_b", 0, 1, 0, 0.5f, false, T::tiltCenter, "Sets the center frequency" },
    { "Tilt", "R_A_c", 0, 1, 0, 0.5f, true, tiltHiLo, "Controls the tilt" },
    { "Q", "R_A_d", 0, 1, 0, 0.5f, false, T::tiltQ, "Sets the Q factor" },
    { "Thresh", "R_B_b", 0, 1, 0, 0.8728f, false, T::compThresh, "Sets the threshold level" },
    { "Ratio", "R_B_c", 0, 1, 0, 0.552f, false, T::compRatio, "Sets the ratio" },
    { "Attack", "R_B_d", 0, 1, 0, 0.15f, false, T::compAttack, "Sets the attack time" },
    { "Release", "R_B_e", 0, 1, 0, 0.43f, false, T::compRelease, "Sets the release time" },
    { "Gain", "R_B_f", 0, 1, 0, 0.5f, true, T::compOutGain, "Sets the output gain" },
    { "Mix", "R_B_g", 0, 1, 0, 1.0f, false, T::compMix, "Adjusts the output mix balance" },
    { "SR", "R_C_b", 0, 1, 0, 1.0f, false, T::lofiRate, "Sets the sampling rate" },
    { "Bit", "R_C_c", 0, 1, 0, 1.0f, false, T::lofiBits, "Sets the bit depth" },
    { "Quality", "R_C_d", 0, 1, 0, 1.0f, false, T::lofiQuality, "Sets the quality of the bit reduction" },
    { "Mix", "R_C_e", 0, 1, 0, 1.0f, false, T::lofiMix, "Adjusts the output mix balance" },
    { "HP", "R_C_f", 0, 1, 0, 0.0f, false, lofiHighPassHz, "Sets the highpass cutoff" },
    { "LP", "R_C_g", 0, 1, 0, 1.0f, false, lofiLowPassHz, "Sets the lowpass cutoff" },
    { "Drive", "R_D_b", 0, 1, 0, 0.0f, false, T::driveAmount, "Sets the drive level" },
    { "Gain", "R_D_c", 0, 1, 0, 0.5f, true, T::driveGain, "Adjusts the output gain" },
    { "Mix", "R_D_d", 0, 1, 0, 1.0f, false, T::driveMix, "Adjusts the output mix balance" },
} };

// `unit` is read by the initialisers after it, which only works while it is declared before those
// members; it is clamped so that an out-of-range u still maps to one of the five prefixes.
QuickPanel::QuickPanel (int u, MasterData& d)
    : unit (juce::jlimit (0, 4, u)), fxOrderPanel (unit), compDisp (unit, d), filterDisp (unit, d), data (d)
{
    // All themed colours come from the shared colour theme.
    const auto& t = *colorTheme;
    badgeBox.setFill (juce::Colour (badgeColour));
    contentFill.setFill (t.stepCellColor);
    headerBars.setFill (t.stepCellColor.darker (0.1f));
    dividers.setFill (juce::Colour (dividerColour));
    sideStrips.setFill (t.stepCellColor.brighter (0.1f));
    badgeNumber.setFill (juce::Colour (badgeNumberColour));
    // The frame shapes are drawn from paths set in resized. They let clicks through, and they are
    // added before every other child, so they lie underneath the controls.
    for (auto* p : { &badgeBox, &contentFill, &headerBars, &dividers, &sideStrips, &badgeNumber })
    {
        p->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (p);
    }

    // Each option selector gets its own font scale for its option buttons.
    for (auto& b : filterTypeButton.optionButtons)
        b.getProperties().set (VxProps::fontsize, 0.8);
    for (auto& b : lofiTypeButton.optionButtons)
        b.getProperties().set (VxProps::fontsize, 0.9);
    for (auto& b : driveModeButton.optionButtons)
        b.getProperties().set (VxProps::fontsize, 0.82);
    // The selectors, the effect-order toolbar and the five displays.
    for (juce::Component* c : std::initializer_list<juce::Component*> { &filterTypeButton, &lofiTypeButton, &driveModeButton, &fxOrderPanel,
                                                                         &tiltDisp, &compDisp, &lofiDisp, &filterDisp, &envGraph })
        addAndMakeVisible (c);

    // The two vertical titles drawn in the side strips.
    const char* const halfNames[] = { "MAIN", "TRK FX" };
    for (size_t i = 0; i < halfTitles.size(); ++i)
    {
        auto& l = halfTitles[i];
        l.setText (halfNames[i], juce::dontSendNotification);
        l.setColour (juce::Label::textColourId, juce::Colour (halfTitleColour));
        l.setJustificationType (juce::Justification::centred);
        l.setEditable (false, false, false);
        l.getProperties().set (VxProps::fontsize, 0.9);
        l.getProperties().set (VxProps::fontface, "Medium");
        l.setLookAndFeel (verticalLabelLaf);
        addAndMakeVisible (l);
    }
    // Section titles are drawn on a dark background band.
    for (size_t i = 0; i < sectionTitles.size(); ++i)
    {
        TrackFxSetup::setupLabel (sectionTitles[i], sectionNames[i], juce::Colour (sectionTitleColour), 0.8f, "Medium",
                                  juce::Justification::centred, *this);
        sectionTitles[i].setColour (juce::Label::backgroundColourId, juce::Colour (sectionTitleBg));
        sectionTitles[i].setLookAndFeel (baseLaf);
    }
    // One caption per knob, taken from knobDefs.
    for (size_t i = 0; i < (size_t) numKnobs; ++i)
    {
        TrackFxSetup::setupLabel (captions[i], knobDefs[i].caption, juce::Colour (captionColour), 0.9f, "Regular",
                                  juce::Justification::centredLeft, *this);
        captions[i].setLookAndFeel (boxLabelLaf);
    }
    // Every knob is built here; biflag starts true only for Fine, and bindKnob later sets it again
    // for every bipolar entry.
    for (size_t i = 0; i < (size_t) numKnobs; ++i)
    {
        auto& k = knobs[i];
        TrackFxSetup::setupKnob (k, knobDefs[i].caption, t.knobThumbColor, t.knobOutlineColor.brighter (0.1f), 0.58f, *this);
        k.setLookAndFeel (numboxLaf);
        k.getProperties().set (VxProps::biflag, i == (size_t) fine);
    }

    // Shared styling for the two text toggles, Reverse and Makeup.
    auto styleToggle = [&] (AniButton& b, const juce::String& text, double fontSize) {
        b.setButtonText (text);
        b.setClickingTogglesState (true);
        b.getProperties().set (VxProps::fontsize, fontSize);
        b.getProperties().set (VxProps::fontface, "Medium");
        b.setColour (juce::TextButton::buttonOnColourId, t.selOnBgColor);
        b.setColour (juce::TextButton::buttonColourId, t.selOffBgColor);
        b.setColour (juce::TextButton::textColourOffId, t.selOffTextColor);
        b.setColour (juce::TextButton::textColourOnId, t.selOnTextColor);
        b.onBaseColor = t.selOnBgColor;
        b.offBaseColor = t.selOffBgColor;
        b.onAmount = 0.6f;
        b.offAmount = 0.1f;
        b.setLookAndFeel (flatButtonLaf);
        addAndMakeVisible (b);
    };
    styleToggle (reverseButton, "Reverse", 0.75);
    styleToggle (makeupButton, "Makeup", 0.9);
    reverseButton.setTooltip ("Revereses the trigger sound");
    makeupButton.setTooltip ("With on, the level of the output signal will be adjusted automatically");
    // A click reruns the rule that shows or hides rvrsProb.
    reverseButton.onClick = [this] { updateReverseControls(); };
    // A host automation or a preset moves the toggle without a click: the rule follows it too.
    reverseButton.onStateChange = [this] { updateReverseControls(); };

    // One power button per effect, showing the "pwr" icon.
    for (size_t i = 0; i < powerButtons.size(); ++i)
    {
        auto& b = powerButtons[i];
        b.setButtonText ("pwr");
        b.setClickingTogglesState (true);
        b.getProperties().set (VxProps::fontsize, 0.7);
        b.getProperties().set (VxProps::svgname, "pwr");
        b.getProperties().set (VxProps::scale, 0.99);
        b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (powerOn));
        b.setColour (juce::TextButton::buttonColourId, juce::Colour (powerOff));
        b.setColour (juce::TextButton::textColourOnId, juce::Colour (powerOn));
        b.setColour (juce::TextButton::textColourOffId, juce::Colour (powerTextOff));
        b.onBaseColor = b.offBaseColor = juce::Colour (powerHover);
        b.onAmount = b.offAmount = 0.09f;
        b.setLookAndFeel (powerButtonLaf);
        b.setTooltip (powerTips[i]);
        addAndMakeVisible (b);
    }

    // One step-mirror toggle per lane. Its off colour is the same as the side strips' colour.
    const auto mirrorOff = t.stepCellColor.brighter (0.1f);
    for (auto& b : stepMirrors)
    {
        b.setButtonText ("stp");
        b.setClickingTogglesState (true);
        b.getProperties().set (VxProps::svgname, "stp");
        b.setColour (juce::TextButton::buttonOnColourId, t.selOnBgColor);
        b.setColour (juce::TextButton::buttonColourId, mirrorOff);
        b.setColour (juce::TextButton::textColourOffId, t.selOffTextColor.brighter (0.05f));
        b.setColour (juce::TextButton::textColourOnId, t.selOnTextColor);
        b.onBaseColor = t.selOnBgColor;
        b.offBaseColor = mirrorOff;
        b.onAmount = 0.6f;
        b.offAmount = 0.1f;
        b.setLookAndFeel (stpButtonLaf);
        addAndMakeVisible (b);
    }
}

// Stops every timer id from tiltTimer to envTimer, which assumes the five ids are contiguous. It
// also drops the look-and-feels set in the constructor, so no component still refers to one when
// the look-and-feel members are destroyed.
QuickPanel::~QuickPanel()
{
    for (int id = tiltTimer; id <= envTimer; ++id)
        stopTimer (id);
    for (auto& b : filterTypeButton.optionButtons)
        b.removeListener (this);
    for (auto& l : halfTitles)
        l.setLookAndFeel (nullptr);
    for (auto& l : sectionTitles)
        l.setLookAndFeel (nullptr);
    for (auto& l : captions)
        l.setLookAndFeel (nullptr);
    for (auto& k : knobs)
        k.setLookAndFeel (nullptr);
    for (auto* b : { &reverseButton, &makeupButton })
        b->setLookAndFeel (nullptr);
    for (auto& b : powerButtons)
        b.setLookAndFeel (nullptr);
    for (auto& b : stepMirrors)
        b.setLookAndFeel (nullptr);
}

// Builds the full property id, for example unit 1 with "H_h" gives "B_C_B_H_h".
juce::Identifier QuickPanel::propertyFor (const char* property) const
{
    return juce::String ("B_C_") + unitPrefixes[unit] + property;
}

// Must be called before the page works: it binds every control, sets each toggle's click handler
// and applies the current toggle states. The order toolbar gets the whole tree, while the controls
// bind under "stepmodetree".
void QuickPanel::setValueTree (juce::ValueTree t)
{
    fxOrderPanel.setValueTree (t);
    tree = t;
    auto steps = tree.getChildWithName ("stepmodetree");

    // Sets the tooltip, the value text and the bipolar flag, then attaches the knob with the
    // default and range from knobDefs.
    auto bindKnob = [&] (Knob k) {
        const auto& def = knobDefs[(size_t) k];
        auto& s = knob (k);
        s.setTooltip (def.tooltip);
        s.textFromValueFunction = [fn = def.text] (double v) { return fn (v); };
        if (def.bipolar)
            s.getProperties().set (VxProps::biflag, 1.0);
        paramAttacher->attachToSlider (steps, propertyFor (def.property), def.defaultValue, { def.min, def.max, def.interval }, s);
    };
    // Each change restarts the countdown of the given timer, so a drag yields one display update
    // after changeRefreshMs without further change.
    auto onChange = [this] (std::initializer_list<Knob> list, int timer) {
        for (auto k : list)
            knob (k).onValueChange = [this, timer] { startTimer (timer, changeRefreshMs); };
    };

    // MAIN
    for (auto k : { tune, fine, chance })
        bindKnob (k);
    // The Reverse toggle is bound before rvrsProb, and its state decides whether that knob is
    // shown.
    paramAttacher->attachToButton (steps, propertyFor ("C_i"), false, reverseButton, true);
    bindKnob (rvrsProb);
    filterTypeButton.setAttachment (steps, propertyFor ("H_k"));
    // The panel listens to each filter-type option; buttonClicked then restarts the filter timer.
    for (auto& b : filterTypeButton.optionButtons)
    {
        b.removeListener (this);
        b.addListener (this);
    }
    for (auto k : { cutoff, reso, drive })
        bindKnob (k);
    // The filter display follows cutoff and reso, but not drive. The timer started right after
    // redraws it once from the bound values.
    onChange ({ cutoff, reso }, filterTimer);
    startTimer (filterTimer, bindRefreshMs);
    for (auto k : { attack, hold, decay, pan, level })
        bindKnob (k);
    // The envelope graph follows attack, hold and decay.
    onChange ({ attack, hold, decay }, envTimer);
    startTimer (envTimer, bindRefreshMs);
    for (auto k : { sendDelay, sendReverb })
        bindKnob (k);

    // TRK FX
    paramAttacher->attachToButton (steps, propertyFor (powerProps[tiltFx]), false, powerButtons[tiltFx], true);
    for (auto k : { tiltCenter, tiltAmount, tiltQ })
        bindKnob (k);
    // The tilt display follows all three tilt knobs.
    onChange ({ tiltCenter, tiltAmount, tiltQ }, tiltTimer);
    startTimer (tiltTimer, bindRefreshMs);
    paramAttacher->attachToButton (steps, propertyFor (powerProps[compFx]), false, powerButtons[compFx], true);
    for (auto k : { compThresh, compRatio, compAttack, compRelease, compGain, compMix })
        bindKnob (k);
    paramAttacher->attachToButton (steps, propertyFor ("R_B_h"), false, makeupButton, true);
    // The compressor display uses only the threshold and the ratio.
    onChange ({ compThresh, compRatio }, compTimer);
    startTimer (compTimer, bindRefreshMs);
    paramAttacher->attachToButton (steps, propertyFor (powerProps[lofiFx]), false, powerButtons[lofiFx], true);
    // The lofi type selector is bound through setAttachments2, and the drive mode selector through
    // prepareParams.
    lofiTypeButton.setAttachments2 (steps, propertyFor ("R_C_h"));
    for (auto k : { lofiRate, lofiBits, lofiQuality, lofiMix, lofiHighPass, lofiLowPass })
        bindKnob (k);
    // The lofi display needs only the rate and the bit depth.
    onChange ({ lofiRate, lofiBits }, lofiTimer);
    startTimer (lofiTimer, bindRefreshMs);
    paramAttacher->attachToButton (steps, propertyFor (powerProps[driveFx]), false, powerButtons[driveFx], true);
    driveModeButton.prepareParams (steps, *paramAttacher, propertyFor ("R_D_e").toString());
    for (auto k : { driveAmount, driveGain, driveMix })
        bindKnob (k);
    // First applies each effect's bound power state to its controls, then re-runs that on every
    // click.
    for (int i = 0; i < numEffects; ++i)
    {
        fxPwrButtonClicked (i);
        powerButtons[(size_t) i].onClick = [this, i] { fxPwrButtonClicked (i); };
    }

    // For example, lane 0 of unit 0 binds "B_C_A_A_y". Calling with fromSync true applies the hide
    // rule without switching the host's tab.
    for (int i = 0; i < numLanes; ++i)
    {
        auto& b = stepMirrors[(size_t) i];
        paramAttacher->attachToButton (steps, propertyFor ((juce::String (laneLetters[i]) + "_y").toRawUTF8()), false, b, true);
        b.onClick = [this, i] { stepButtonClicked (i, false); };
        stepButtonClicked (i, true);
    }
    // Lane 2's flag moved by the lane editor, a host or a preset: its rule follows at once.
    stepMirrors[reverseLane].onStateChange = [this] { updateReverseControls(); };
    // Set only once all bindings exist, so visibilityChanged ignores calls made before this point.
    bound = true;
    // Applies the reverse rule once, after both of its toggles have been bound.
    updateReverseControls();
}

// With lane 2 under Step Control, both the Reverse toggle and rvrsProb are hidden. Otherwise the
// toggle shows, and rvrsProb shows only while Reverse is on.
void QuickPanel::updateReverseControls()
{
    const bool stepControl = stepMirrors[reverseLane].getToggleState();
    reverseButton.setVisible (! stepControl);
    knob (rvrsProb).setVisible (! stepControl && reverseButton.getToggleState());
}

// Lanes outside 0..numLanes-1 are ignored. Lanes with a -1 entry (3 and 4) hide nothing. A user
// click that turns a mirror on also switches the StepLanePageHost ancestor, if there is one, to
// that lane's tab.
void QuickPanel::stepButtonClicked (int lane, bool fromSync)
{
    if (lane < 0 || lane >= numLanes)
        return;
    const bool on = stepMirrors[(size_t) lane].getToggleState();
    if (lane == reverseLane)
        updateReverseControls();
    else if (hiddenKnobOfLane[lane] >= 0)
        knobs[(size_t) hiddenKnobOfLane[lane]].setVisible (! on);
    if (! fromSync && on)
        if (auto* host = findParentComponentOfClass<StepLanePageHost>())
            host->setTabButtonIndex (lane);
}

// The toggle read is clamped to a valid effect, but the switch uses the raw fx, so an out-of-range
// value changes nothing. Turning lofi on also refreshes its display, which may be stale while it
// was off.
void QuickPanel::fxPwrButtonClicked (int fx)
{
    const bool on = powerButtons[(size_t) juce::jlimit (0, numEffects - 1, fx)].getToggleState();
    auto enable = [on, this] (std::initializer_list<Knob> list) {
        for (auto k : list)
            knob (k).setEnabled (on);
    };
    switch (fx)
    {
        case tiltFx:
            enable ({ tiltCenter, tiltAmount, tiltQ });
            tiltDisp.setEnabled (on);
            break;
        case compFx:
            enable ({ compThresh, compRatio, compAttack, compRelease, compGain, compMix });
            compDisp.setEnabled (on);
            makeupButton.setEnabled (on);
            break;
        case lofiFx:
            enable ({ lofiRate, lofiBits, lofiQuality, lofiMix, lofiHighPass, lofiLowPass });
            lofiTypeButton.setEnabled (on);
            lofiDisp.setEnabled (on);
            if (on)
                updateLofiDisp();
            break;
        case driveFx:
            enable ({ driveAmount, driveGain, driveMix });
            driveModeButton.setEnabled (on);
            break;
        default: break;
    }
}

void QuickPanel::updateTiltDisp()
{
    // The tilt display reads the three knob values directly.
    tiltDisp.setDrawInfo ({ (float) knob (tiltCenter).getValue(), (float) knob (tiltAmount).getValue(), (float) knob (tiltQ).getValue() });
}

void QuickPanel::updateCompDisp()
{
    compDisp.setThreshAndRatio ((float) knob (compThresh).getValue(), (float) knob (compRatio).getValue());
}

void QuickPanel::updateLofiDisp()
{
    // The display gets the rate in Hz and the number of bit levels from the shared lookup tables,
    // truncated to int.
    const int rate = (int) sharedTable->lookup (SharedTable::loFiRateHz, (float) knob (lofiRate).getValue());
    const int levels = (int) sharedTable->lookup (SharedTable::loFiBitLevels, (float) knob (lofiBits).getValue());
    lofiDisp.setSrBit ({ rate, levels });
}

void QuickPanel::updateFiltDisp()
{
    // The filter type comes from the selector's current index.
    filterDisp.setDrawInfo ({ filterTypeButton.getCurIndex(), (float) knob (cutoff).getValue(), (float) knob (reso).getValue() });
}

void QuickPanel::updateEnvDisp()
{
    envGraph.setEnvInfo ({ (float) knob (attack).getValue(), (float) knob (hold).getValue(), (float) knob (decay).getValue() });
}

void QuickPanel::refreshDisplays()
{
    // Redraws all five displays at once; called for cmdRefresh.
    updateTiltDisp();
    updateCompDisp();
    updateLofiDisp();
    updateFiltDisp();
    updateEnvDisp();
}

void QuickPanel::setCentTilt (std::pair<float, float> centreAndTilt)
{
    // Sync notification runs each knob's onValueChange at once, which restarts the tilt timer.
    knob (tiltCenter).setValue (centreAndTilt.first, juce::sendNotificationSync);
    knob (tiltAmount).setValue (centreAndTilt.second, juce::sendNotificationSync);
}

void QuickPanel::visibilityChanged()
{
    // Before setValueTree has run, the toggles are not bound, so there is nothing to sync.
    if (! bound)
        return;
    // Reapplies every lane's hide rule without switching tabs, then lets the envelope graph react
    // too.
    for (int i = 0; i < numLanes; ++i)
        stepButtonClicked (i, true);
    envGraph.visibilityChanged();
}

void QuickPanel::handleCommandMessage (int commandId)
{
    // cmdStepControl reuses visibilityChanged to resync the hidden knobs.
    if (commandId == cmdRefresh)
        refreshDisplays();
    else if (commandId == cmdStepControl)
        visibilityChanged();
}

void QuickPanel::timerCallback (int timerID)
{
    // Each timer is stopped first, so every start gives exactly one display update.
    stopTimer (timerID);
    switch (timerID)
    {
        case tiltTimer: updateTiltDisp(); break;
        case compTimer: updateCompDisp(); break;
        case lofiTimer: updateLofiDisp(); break;
        case filterTimer: updateFiltDisp(); break;
        case envTimer: updateEnvDisp(); break;
        default: break;
    }
}

void QuickPanel::buttonClicked (juce::Button*)
{
    // Any filter-type option click redraws the filter display after the change delay.
    startTimer (filterTimer, changeRefreshMs);
}

//==============================================================================
void QuickPanel::placeLabelAndKnob (Knob k, R cell)
{
    // The caption gets labelShare of the height, truncated, and the knob gets the rest. For
    // example, a 40-high cell gives h = 38 and t = 15, so the caption is 13 high at y+1 and the
    // knob is 20 high at y+16.
    const float h = cell.getHeight() - 2.0f;
    const float t = (float) (int) (labelShare * h);
    auto& cap = captions[(size_t) k];
    cap.setBounds (R (cell.getX() + 2.0f, cell.getY() + 1.0f, juce::jmax (cell.getWidth() - 4.0f, 0.0f), juce::jmax (t - 2.0f, 0.0f)).toNearestInt());
    knob (k).setBounds (R (cell.getX() + 2.0f, cell.getY() + t + 1.0f, juce::jmax (cell.getWidth() - 4.0f, 0.0f),
                           juce::jmax (h - t - 3.0f, 0.0f)).toNearestInt());
}

void QuickPanel::placeButtonAndTitle (int fx, R column, float insetFactor)
{
    // The title band sits at y 5 with a height of 15; it is inset on both sides by insetFactor of
    // its width. The power button is a square of up to 15, and the title takes the rest less half
    // a button. For example, width 100 and factor 0.28 give a 96 band, an inset of 26, so 44 left,
    // a 13-wide button and a 20-wide title.
    R cell (column.getX() + 2.0f, 5.0f, juce::jmax (column.getWidth() - 4.0f, 0.0f), 15.0f);
    const float inset = (float) (int) (cell.getWidth() * insetFactor);
    cell = cell.reduced (inset, 0.0f);
    const float rw = cell.getWidth(), b = juce::jmin (rw, 15.0f);
    powerButtons[(size_t) fx].setBounds (R (cell.getX() + 1.0f, cell.getY() + 1.0f, juce::jmax (b - 2.0f, 0.0f), 13.0f).toNearestInt());
    const float tw = rw - b - juce::jmin ((float) (int) (0.5f * b), rw - b) - 2.0f;
    sectionTitles[(size_t) (tiltSection + fx)].setBounds (
        R (cell.getX() + b + 1.0f, cell.getY(), juce::jmax (tw, 0.0f), cell.getHeight()).toNearestInt());
}

void QuickPanel::resized()
{
    // Leaves a 1-unit left margin, gives MAIN 0.5 * (W - 1) - 1, then a 4-unit gap, and TRK FX the
    // rest. For example, W = 801 gives MAIN 399 and TRK FX 397, each less a 22-wide strip, so Wr =
    // 375.
    const float W = (float) getWidth(), H = (float) getHeight();
    const float c = W - 1.0f;
    auto all = R (0.0f, 0.0f, W, H);
    all.removeFromLeft (1.0f);
    auto mainHalf = all.removeFromLeft (0.5f * c - 1.0f);
    all.removeFromLeft (halfGap);
    auto fxHalf = all;
    auto mainStrip = mainHalf.removeFromLeft (stripWidth), fxStrip = fxHalf.removeFromLeft (stripWidth);
    const auto mainContent = mainHalf, fxContent = fxHalf;
    const float Wr = fxContent.getWidth();

    // Frame shapes.
    juce::Path fill;
    // One fill covers the content of both halves.
    fill.addRectangle (mainContent);
    fill.addRectangle (fxContent);
    contentFill.setPath (fill);
    // The badge is the top badgeHeight of the MAIN strip, with only its top-left corner rounded.
    const auto badge = mainStrip.withHeight (juce::jmin (badgeHeight, H));
    juce::Path badgePath;
    badgePath.addRoundedRectangle (badge.getX(), badge.getY(), badge.getWidth(), badge.getHeight(), 8.0f, 8.0f, true, false, false, false);
    badgeBox.setPath (badgePath);
    juce::GlyphArrangement glyphs;
    // The unit number (unit + 1) is turned into glyph outlines so that it draws as a path.
    glyphs.addFittedText (juce::Font (VxFonts::forName ("Numb")).withHeight (2.0f).withPointHeight (16.0f), juce::String (unit + 1),
                          badge.getX(), badge.getY(), badge.getWidth(), badge.getHeight(), juce::Justification::centred, 1, 0.95f);
    juce::Path number;
    glyphs.createPath (number);
    badgeNumber.setPath (number);
    // Below the badge, the MAIN strip rounds its bottom-left corner; the TRK FX strip rounds both
    // of its left corners.
    const auto mainStripBelow = mainStrip.withTrimmedTop (juce::jmin (badgeHeight, H));
    juce::Path strips;
    strips.addRoundedRectangle (mainStripBelow.getX(), mainStripBelow.getY(), mainStripBelow.getWidth(), mainStripBelow.getHeight(), 2.0f, 2.0f,
                                false, false, true, false);
    strips.addRoundedRectangle (fxStrip.getX(), fxStrip.getY(), fxStrip.getWidth(), fxStrip.getHeight(), 2.0f, 2.0f, true, false, true, false);
    sideStrips.setPath (strips);
    juce::Path headers;
    headers.addRectangle (mainContent.withHeight (juce::jmin (headerHeight, H)));
    headers.addRectangle (fxContent.withHeight (juce::jmin (headerHeight, H)));
    headerBars.setPath (headers);

    // Columns: MAIN three of a third of Wr each, TRK FX by the effects' shares.
    auto mainCols = mainContent;
    // MAIN columns are each a third of Wr, not of MAIN's own width, and each is capped by the
    // width left. With Wr = 375 that is 125 each, leaving 2 of the 377-wide MAIN content unused.
    std::array<R, 3> mc;
    for (auto& col : mc)
        col = mainCols.removeFromLeft (juce::jmin (0.333333f * Wr, mainCols.getWidth()));
    auto fxCols = fxContent;
    std::array<R, 4> fc;
    // With Wr = 375 the effect columns come out about 63.75, 123.75, 123.75, and 63.75 for drive.
    fc[0] = fxCols.removeFromLeft (juce::jmin (tiltShare * Wr, fxCols.getWidth()));
    fc[1] = fxCols.removeFromLeft (juce::jmin (compShare * Wr, fxCols.getWidth()));
    fc[2] = fxCols.removeFromLeft (juce::jmin (lofiShare * Wr, fxCols.getWidth()));
    fc[3] = fxCols;

    juce::Path lines;
    // Horizontal lines run under the headers. Vertical full-height lines are centred at each
    // half's left edge and at every column boundary.
    lines.addRectangle (mainHalf.getX() - stripWidth, headerHeight - 0.25f, mainHalf.getWidth() + stripWidth, dividerWidth);
    lines.addRectangle (fxContent.getX(), headerHeight - 0.25f, fxContent.getWidth(), dividerWidth);
    for (float x : { mainContent.getX() + 0.25f, fxContent.getX() + 0.25f, mc[1].getX() - 0.25f, mc[2].getX() - 0.25f,
                     fc[1].getX() - 0.25f, fc[2].getX() - 0.25f, fc[3].getX() - 0.25f })
        lines.addRectangle (x - 0.5f * dividerWidth, 0.0f, dividerWidth, H);
    dividers.setPath (lines);

    // Half titles and the effect-order toolbar in the TRK FX strip.
    auto mainTitle = mainStripBelow.reduced (1.0f, 3.0f);
    // The MAIN title keeps clear of a badge-high band at the bottom of the strip.
    mainTitle.removeFromBottom (juce::jmin (badgeHeight, mainTitle.getHeight()));
    halfTitles[0].setBounds (mainTitle.toNearestInt());
    auto fxTitle = fxStrip.reduced (1.0f, 3.0f);
    // The effect-order toolbar takes the lower 65% of the TRK FX strip, and the title the rest.
    const auto toolbar = fxTitle.removeFromBottom ((float) (int) (0.65f * fxTitle.getHeight()));
    halfTitles[1].setBounds (fxTitle.toNearestInt());
    fxOrderPanel.setBounds (toolbar.reduced (2.0f, 0.0f).toNearestInt());

    // Section titles.
    for (int i = 0; i < 3; ++i)
    {
        // The columns are PITCH/ETC, AMP, FILTER, which is not the order of sectionNames, so each
        // column is mapped to its section explicitly.
        const int section = i == 0 ? pitchEtc : i == 1 ? ampSection : filterSection;
        sectionTitles[(size_t) section].setBounds (R (mc[(size_t) i].getX() + 2.0f, 5.0f, juce::jmax (mc[(size_t) i].getWidth() - 4.0f, 0.0f), 15.0f).toNearestInt());
    }
    // Per-effect insets of the title bands; COMP and LOFI are narrowed most.
    const float fxInsets[] = { 0.09f, 0.28f, 0.3f, 0.03f };
    for (int e = 0; e < numEffects; ++e)
        placeButtonAndTitle (e, fc[(size_t) e], fxInsets[e]);

    // Rows.
    const float rowH = (float) (int) (rowFactor * (H - rowTopMargin));
    // Four rows start at firstRowY, each rowH high and capped by what remains. For example, H =
    // 200 gives rowH = int(0.248 * 164) = 40.
    std::array<R, 4> rows;
    auto rest = R (0.0f, firstRowY, W, juce::jmax (H - firstRowY, 0.0f));
    for (auto& r : rows)
        r = rest.removeFromTop (juce::jmin (rowH, rest.getHeight()));
    // Insets a column by columnMargin and splits it into a left half and a right half.
    auto halves = [] (R col) {
        auto inner = col.reduced (columnMargin, 0.0f);
        const auto left = inner.removeFromLeft (0.5f * inner.getWidth());
        return std::pair<R, R> (left, inner);
    };
    // The cell of a half on a row, inset horizontally by hInset and by 2 vertically.
    auto cellOf = [&] (R half, int row, float hInset) {
        return R (half.getX(), rows[(size_t) row].getY(), half.getWidth(), rows[(size_t) row].getHeight()).reduced (hInset, 2.0f);
    };

    // MAIN: PITCH/ETC, AMP, FILTER.
    const auto [pl, pr] = halves (mc[0]);
    // PITCH/ETC: row 0 holds level and pan, row 1 chance, row 2 the Reverse toggle beside
    // rvrsProb, and row 3 tune and fine.
    placeLabelAndKnob (level, cellOf (pl, 0, 5.0f));
    placeLabelAndKnob (pan, cellOf (pr, 0, 5.0f));
    placeLabelAndKnob (chance, cellOf (pl, 1, 5.0f));
    // The Reverse toggle takes the left half of row 2, inset 14 vertically to button height.
    reverseButton.setBounds (R (pl.getX(), rows[2].getY(), pl.getWidth(), rows[2].getHeight()).reduced (4.0f, 14.0f).toNearestInt());
    placeLabelAndKnob (rvrsProb, cellOf (pr, 2, 5.0f));
    placeLabelAndKnob (tune, cellOf (pl, 3, 5.0f));
    placeLabelAndKnob (fine, cellOf (pr, 3, 5.0f));

    const auto [al, ar] = halves (mc[1]);
    // AMP: attack and hold, then decay, then the two sends, with the envelope graph from row 3 to
    // the bottom.
    placeLabelAndKnob (attack, cellOf (al, 0, 3.0f));
    placeLabelAndKnob (hold, cellOf (ar, 0, 3.0f));
    placeLabelAndKnob (decay, cellOf (al, 1, 3.0f));
    placeLabelAndKnob (sendDelay, cellOf (al, 2, 3.0f));
    placeLabelAndKnob (sendReverb, cellOf (ar, 2, 3.0f));
    const auto ampInner = mc[1].reduced (columnMargin + 12.0f, 0.0f);
    envGraph.setBounds (R (ampInner.getX(), rows[3].getY() + 2.0f, ampInner.getWidth(), juce::jmax (H - 2.0f - (rows[3].getY() + 2.0f), 0.0f)).toNearestInt());

    const auto [fl, fr] = halves (mc[2]);
    const auto filterInner = mc[2].reduced (columnMargin, 0.0f);
    // FILTER: the type selector fills row 0 less 12 on each side, the knobs take rows 1 and 2, and
    // the display runs from row 3 to the bottom.
    filterTypeButton.setBounds (R (filterInner.getX(), rows[0].getY(), filterInner.getWidth(), rows[0].getHeight()).reduced (12.0f).toNearestInt());
    placeLabelAndKnob (cutoff, cellOf (fl, 1, 3.0f));
    placeLabelAndKnob (reso, cellOf (fr, 1, 3.0f));
    placeLabelAndKnob (drive, cellOf (fl, 2, 3.0f));
    const auto filterDispArea = mc[2].reduced (columnMargin + 12.0f, 0.0f);
    filterDisp.setBounds (R (filterDispArea.getX(), rows[3].getY(), filterDispArea.getWidth(), juce::jmax (H - rows[3].getY(), 0.0f)).toNearestInt());

    // TRK FX: TILT.
    auto spanCell = [&] (R col, int row) {
        // A cell spanning the whole column less 7 on each side, for the single-knob columns.
        return R (col.getX() + 7.0f, rows[(size_t) row].getY(), juce::jmax (col.getWidth() - 14.0f, 0.0f), rows[(size_t) row].getHeight()).reduced (0.0f, 2.0f);
    };
    // TILT stacks its three knobs in rows 0 to 2, with its display in row 3.
    placeLabelAndKnob (tiltCenter, spanCell (fc[0], 0));
    placeLabelAndKnob (tiltAmount, spanCell (fc[0], 1));
    placeLabelAndKnob (tiltQ, spanCell (fc[0], 2));
    tiltDisp.setBounds (R (fc[0].getX() + 4.0f, rows[3].getY() + 2.0f, juce::jmax (fc[0].getWidth() - 8.0f, 0.0f),
                           juce::jmax (H - (rows[3].getY() + 2.0f) - 4.0f, 0.0f)).toNearestInt());

    // COMP and LOFI: two halves, cells without the height reduction.
    auto fxCell = [&] (R half, int row) {
        // Shifted 2 down but kept at the full row height, unlike cellOf.
        return R (half.getX() + 3.0f, rows[(size_t) row].getY() + 2.0f, juce::jmax (half.getWidth() - 6.0f, 0.0f), rows[(size_t) row].getHeight());
    };
    auto displayArea = [&] (R col) {
        // The display is centred with an inset of columnMargin + 28 per side.
        const auto inner = col.reduced (columnMargin + 28.0f, 0.0f);
        return R (inner.getX(), rows[3].getY(), inner.getWidth(), juce::jmax (H - rows[3].getY(), 0.0f)).toNearestInt();
    };
    // A control sharing a caption's line: dy below the caption's top, `shorter` less high than it.
    auto shareCaptionRow = [&] (Knob k, R cell, juce::Component& selector, float dy, float shorter, float narrower) {
        // Places the pair, then cuts the caption to w - r - 4 and puts the selector in the right
        // r. For example, w = 50 gives r = 32, a 14-wide caption, and the selector at x + 20 with
        // width 29 less narrower.
        placeLabelAndKnob (k, cell);
        const float w = cell.getWidth(), r = (float) (int) (selectorShare * w);
        auto& cap = captions[(size_t) k];
        const auto capBounds = cap.getBounds().toFloat();
        cap.setBounds (R (capBounds.getX(), capBounds.getY(), juce::jmax (w - r - 4.0f, 0.0f), capBounds.getHeight()).toNearestInt());
        selector.setBounds (R (cell.getX() + w - r + juce::jmin (r, 1.0f) + 1.0f, capBounds.getY() + dy,
                               juce::jmax (r - juce::jmin (r, 1.0f) - 2.0f - narrower, 0.0f), juce::jmax (capBounds.getHeight() - shorter, 0.0f)).toNearestInt());
    };
    // COMP: threshold, attack and gain with Makeup on the left; ratio, release and mix on the
    // right.
    const auto [cl, cr] = halves (fc[1]);
    placeLabelAndKnob (compThresh, fxCell (cl, 0));
    placeLabelAndKnob (compAttack, fxCell (cl, 1));
    // "Makeup" takes the caption line less its insets: at that height its text fits the width.
    shareCaptionRow (compGain, fxCell (cl, 2), makeupButton, 1.0f, 4.0f, 1.0f);
    placeLabelAndKnob (compRatio, fxCell (cr, 0));
    placeLabelAndKnob (compRelease, fxCell (cr, 1));
    placeLabelAndKnob (compMix, fxCell (cr, 2));
    compDisp.setBounds (displayArea (fc[1]));

    // LOFI: rate, quality and HP on the left; bits with the type selector, mix and LP on the
    // right.
    const auto [ll, lr] = halves (fc[2]);
    placeLabelAndKnob (lofiRate, fxCell (ll, 0));
    placeLabelAndKnob (lofiQuality, fxCell (ll, 1));
    placeLabelAndKnob (lofiHighPass, fxCell (ll, 2));
    shareCaptionRow (lofiBits, fxCell (lr, 0), lofiTypeButton, 0.0f, 0.0f, 0.0f);
    placeLabelAndKnob (lofiMix, fxCell (lr, 1));
    placeLabelAndKnob (lofiLowPass, fxCell (lr, 2));
    lofiDisp.setBounds (displayArea (fc[2]));

    // DRIVE.
    driveModeButton.setBounds (R (fc[3].getX() + 6.0f, rows[0].getY() - 1.0f, juce::jmax (fc[3].getWidth() - 12.0f, 0.0f), rowH).toNearestInt());
    // DRIVE's knobs take rows 1 to 3, since its mode selector holds row 0.
    placeLabelAndKnob (driveAmount, spanCell (fc[3], 1));
    placeLabelAndKnob (driveGain, spanCell (fc[3], 2));
    placeLabelAndKnob (driveMix, spanCell (fc[3], 3));
}
