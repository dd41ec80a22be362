/*
 * Builds and runs one lane editor. The table gives each lane its property letter, ranges, defaults
 * and texts, and head and prop turn a unit and a lane into property names inside the tree's step
 * subtree. The constructor makes only the widgets the lane needs. setValueTree binds them and adds
 * the lane's row. stepButtonClicked then switches between the bars and the base knob by the Step
 * Control toggle, also after a short delay and on refresh commands. A slow timer starts and stops
 * the playhead timer as the lane is shown, and resized and layoutRows place the header, title,
 * dice and reset buttons, row and bars.
 */
#include "gui/step/PrmLaneUnit.h"

#include "gui/laf/VxComponentProps.h"
#include "gui/laf/VxFonts.h"
#include "gui/step/FxPanel.h"
#include "gui/step/LaneHosts.h"
#include "gui/step/TrackFxSetup.h"
#include "model/MasterData.h"

namespace
{
using namespace LaneTexts;

// Each row in field order: letter, title, bar tooltip, step min, max, interval and default, bar
// text, base min, max, interval and default, base text, base tooltip. Row order must follow the
// Lane enum, since rows are looked up by that number.
const LaneDef lanes[LaneTable::numLanes] = {
    { "A", "Amp Level", "Sets the amp level of this step.", 0, 1, 0, 0.6667f, level, 0, 1.5, 0, 1.0f, percent, "Controls the amp level" },
    { "B", "Trigger Chance", "Sets the trigger chance of this step.", 0, 1, 0, 1.0f, percent, 0, 1, 0, 1.0f, percentSign,
      "Controls the trigger probability" },
    { "C", "Reverse", "Sets the reverse probability of this step.", 0, 1, 0, 1.0f, percent, 0, 1, 0, 1.0f, percentSign,
      "Controls the reverse probability" },
    { "D", "Play FX", "Sets the play fx trigger probability of this step.", 0, 1, 0, 1.0f, percent, 0, 1, 0, 1.0f, nullptr, "" },
    { "E", "Roll", "Sets the number of rolls.", 0, 7, 1, 0.0f, roll, 0, 1, 0, 1.0f, nullptr, "" },
    { "F", "Tune", "Sets the transpose of this step.", -24, 24, 1, 0.0f, signedInt, -24, 24, 1, 0.0f, semitones,
      "Controls the transpose (+/- 12 semitones)" },
    { "G", "Pan", "Sets the stereo position of this step.", -100, 100, 1, 0.0f, panStep, 0, 1, 0, 0.5f, panKnob,
      "Adjusts the stereo position" },
    { "H", "Filter Cutoff", "Sets the filter cutoff of this step.", 0, 1, 0, 1.0f, percent, 0, 1, 0, 1.0f, percent,
      "Controls the cutoff frequency" },
    { "I", "Amp Hold", "Sets the amp hold time of this step.", 0, 1, 0, 1.0f, percent, 0, 1, 0, 0.0f, percent,
      "Controls the attack time of the amp envelope" },
    { "J", "Send Delay", "Sets the send delay amount of this step.", 0, 1, 0, 0.0f, percent, 0, 1, 0, 0.0f, percent,
      "Controls the delay send level" },
    { "K", "Send Reverb", "Sets the send reverb amount of this step.", 0, 1, 0, 0.0f, percent, 0, 1, 0, 0.0f, percent,
      "Controls the reverb send level" },
};

const char* const unitPrefixes[] = { "A_", "B_", "C_", "D_", "E_" };

constexpr float knobFontSize = 0.71f, titlePointHeight = 13.0f, titleMinScale = 0.8f;
constexpr juce::uint32 titleColour = 0xff909090;

// An interval of 0 leaves the range continuous, while Roll's 0..7 and Tune's -24..24 with interval
// 1 snap to whole numbers.
juce::NormalisableRange<double> stepRange (const LaneDef& d) { return { d.stepMin, d.stepMax, d.stepInterval }; }
juce::NormalisableRange<double> baseRange (const LaneDef& d) { return { d.baseMin, d.baseMax, d.baseInterval }; }
const juce::NormalisableRange<double> unitRange { 0.0, 1.0 };

/** The lane's bipolar bars: Tune by 1/24 of their height per semitone, Pan by 1/100. */
bool isBipolar (int lane) { return lane == LaneTable::tune || lane == LaneTable::pan; }

/** 0..10 or the step-effect lane; any other number is held to the table, as before. */
int laneIndexFor (int lane)
{
    return lane == LaneTable::stepFxLane ? lane : juce::jlimit (0, LaneTable::numLanes - 1, lane);
}
} // namespace

// Any index is clamped, so the step-effect lane's 12 reads the last row; this file reads that
// row's texts only for table lanes.
const LaneDef& LaneTable::lane (int index) { return lanes[juce::jlimit (0, numLanes - 1, index)]; }
juce::String LaneTable::unitPrefix (int unit) { return unitPrefixes[juce::jlimit (0, 4, unit)]; }
// Unit 2 with lane 7 gives "B_C_" + "C_" + "H" = "B_C_C_H", and prop("_h") then names its base
// knob "B_C_C_H_h".
juce::String LaneTable::head (int unit, int laneIndex) { return "B_C_" + unitPrefix (unit) + lane (laneIndex).letter; }

//==============================================================================
PrmLaneUnit::PrmLaneUnit (int u, int l, MasterData& d)
    : unit (u), lane (laneIndexFor (l)), title (l == LaneTable::stepFxLane ? "" : LaneTable::lane (l).title), data (d), mslider (lane, d)
{
    // The step-effect lane has no row in the table: its unplaced mirrors get no lane's texts.
    const bool tableLane = ! isStepFxLane();
    // For the step-effect lane this is the clamped last row; below it is read only where tableLane
    // holds.
    const auto& def = LaneTable::lane (lane);
    const auto& t = *colorTheme;
    headerPath.setFill (t.stepCellColor);
    bodyPath.setFill (t.stepCellColor);
    titlePath.setFill (juce::Colour (titleColour));
    for (auto* p : { &headerPath, &bodyPath, &titlePath })
    {
        p->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (p);
    }
    addAndMakeVisible (mslider);

    if (lane == LaneTable::level)
        for (auto& bar : mslider.stepSliders)
            bar.setLookAndFeel (levelBarLaf);
    // Each bar copies the row's text function; on the filter lane setValueTree later replaces it
    // with cutoff texts.
    if (tableLane)
        for (auto& bar : mslider.stepSliders)
            bar.textFromValueFunction = [fn = def.barText] (double v) { return fn (v); };

    // Extra knobs exist only on these lanes and stay null elsewhere, which the null checks below
    // and in the destructor rely on. Resonance and drive, and hold and decay, are always made
    // together, so one check covers each pair.
    if (lane == LaneTable::tune)
        detuneKnob = makeExtraKnob();
    if (lane == LaneTable::filter)
    {
        filterTypeButton = std::make_unique<FilterTypeButton2> (false);
        addAndMakeVisible (*filterTypeButton);
        resoKnob = makeExtraKnob();
        driveKnob = makeExtraKnob();
    }
    if (lane == LaneTable::ampEnv)
    {
        holdKnob = makeExtraKnob();
        decayKnob = makeExtraKnob();
    }
    if (isBipolar (lane))
        mslider.setBiFlag (true, lane == LaneTable::tune, lane == LaneTable::pan);

    const auto offFace = t.stepCellColor.brighter (0.1f);
    // Captures t and offFace by reference, so it is only called inside the constructor.
    auto styleToggle = [&] (AniButton& b, const juce::String& text, double fontSize) {
        addAndMakeVisible (b);
        b.setClickingTogglesState (true);
        b.setLookAndFeel (dirButtonLaf);
        b.getProperties().set (VxProps::fontsize, fontSize);
        b.getProperties().set (VxProps::fontface, "SemiBold");
        b.getProperties().set ("istextdisp", 1);
        b.getProperties().set (VxProps::curvefactor, 2.0);
        b.getProperties().set (VxProps::outlinecolor, "ff000000");
        b.setColour (juce::TextButton::buttonOnColourId, t.selOnBgColor);
        b.setColour (juce::TextButton::buttonColourId, offFace);
        b.setColour (juce::TextButton::textColourOffId, t.selOffTextColor.brighter (0.05f));
        b.setColour (juce::TextButton::textColourOnId, t.selOnTextColor);
        b.onBaseColor = t.selOnBgColor;
        b.offBaseColor = offFace;
        b.onAmount = 0.6f;
        b.offAmount = 0.1f;
        b.setButtonText (text);
    };
    styleToggle (stepButton, "Step Control", 0.65);
    stepButton.setTooltip ("Step control on/off. With on you can set corresponding parameter value per step.");
    stepButton.addListener (this);
    // The reverse toggle is styled and added only on the reverse lane; on every other lane it is
    // never made a visible child.
    if (lane == LaneTable::reverse)
    {
        styleToggle (reverseButton, "Reverse", 0.7);
        reverseButton.onClick = [this] { reverseButtonClicked(); };
    }

    TrackFxSetup::setupKnob (paramKnob, title, t.knobThumbColor, t.knobOutlineColor.brighter (0.1f), knobFontSize, *this);
    paramKnob.setLookAndFeel (numboxLaf);
    if (tableLane)
    {
        mslider.setTooltip (def.barTooltip);
        paramKnob.setTooltip (def.baseTooltip);
        if (def.baseText != nullptr)
            paramKnob.textFromValueFunction = [fn = def.baseText] (double v) { return fn (v); };
    }
    if (isBipolar (lane))
        paramKnob.getProperties().set (VxProps::biflag, 1);
    if (detuneKnob != nullptr)
    {
        detuneKnob->setTooltip ("Controls the detune (+/- 100 cents)");
        detuneKnob->textFromValueFunction = [] (double v) { return cents (v); };
        detuneKnob->getProperties().set (VxProps::biflag, 1);
    }
    for (auto* k : { resoKnob.get(), driveKnob.get(), holdKnob.get(), decayKnob.get() })
        if (k != nullptr)
            k->textFromValueFunction = [] (double v) { return percent (v); };
    if (resoKnob != nullptr)
    {
        resoKnob->setTooltip ("Controls the resonant level");
        driveKnob->setTooltip ("Controls the drive amount");
    }
    if (holdKnob != nullptr)
    {
        holdKnob->setTooltip ("Controls the hold time of the amp envelope");
        decayKnob->setTooltip ("Controls the decay time of the amp envelope");
    }

    // The button index doubles as the rndRstNudge code: 0 randomises and 1 resets.
    const char* const rsTexts[] = { "dice", "reset" };
    const char* const rsTips[] = { "Randomizes step values", "Resets step values" };
    for (int i = 0; i < 2; ++i)
    {
        auto& b = rndRstButtons[(size_t) i];
        const auto off = t.stepCellColor.brighter (0.2f);
        TrackFxSetup::setupTextButton (b, rsTexts[i], false, { 0.7f, 4.0f, t.selOnBgColor, off, t.selOnBgColor, off }, *this);
        b.getProperties().set (VxProps::svgname, rsTexts[i]);
        b.getProperties().set (VxProps::scale, 0.99);
        b.setLookAndFeel (rsButtonLaf);
        b.onBaseColor = t.selOnBgColor;
        b.offBaseColor = off;
        b.onAmount = 0.6f;
        b.offAmount = 0.1f;
        b.setTooltip (rsTips[i]);
        b.onClick = [this, i] { rndRstNudge (i); };
    }

    // Applies the toggle's visibility once more after 300 ms. The SafePointer turns the call into
    // nothing if the lane was deleted in the meantime.
    juce::Timer::callAfterDelay (firstApplyMs, [safe = juce::Component::SafePointer<PrmLaneUnit> (this)] {
        if (safe != nullptr)
            safe->stepButtonClicked();
    });
    // The showing timer only gates the playhead timer, so a lane that is not showing polls every
    // 500 ms instead of every 45.
    startTimer (showingTimer, showingMs);
    alive = true;
}

PrmLaneUnit::~PrmLaneUnit()
{
    alive = false;
    // Timers stop and the listener is removed before any member is destroyed, so no callback
    // reaches a lane that is partly torn down.
    stopTimer (playheadTimer);
    stopTimer (showingTimer);
    stepButton.removeListener (this);
    for (auto& bar : mslider.stepSliders)
        bar.setLookAndFeel (nullptr);
    for (juce::Component* c : { (juce::Component*) &stepButton, (juce::Component*) &reverseButton, (juce::Component*) &paramKnob,
                                (juce::Component*) &rndRstButtons[0], (juce::Component*) &rndRstButtons[1] })
        c->setLookAndFeel (nullptr);
    for (auto* k : { detuneKnob.get(), resoKnob.get(), driveKnob.get(), holdKnob.get(), decayKnob.get() })
        if (k != nullptr)
            k->setLookAndFeel (nullptr);
}

// An untitled knob in the theme's colours with the number-box look; the returned pointer owns it.
std::unique_ptr<AniSlider> PrmLaneUnit::makeExtraKnob()
{
    auto k = std::make_unique<AniSlider>();
    TrackFxSetup::setupKnob (*k, {}, colorTheme->knobThumbColor, colorTheme->knobOutlineColor.brighter (0.1f), knobFontSize, *this);
    k->setLookAndFeel (numboxLaf);
    return k;
}

juce::Component* PrmLaneUnit::getStepRow() const noexcept
{
    // At most one row exists per lane: reverse gets the Mbutton, roll the menu panel and play FX
    // the shape panel. Other lanes, and every lane before setValueTree runs, get nullptr from the
    // last line.
    if (mbutton != nullptr)
        return mbutton.get();
    if (stepMenuPanel != nullptr)
        return stepMenuPanel.get();
    return plyFxBtnPanel.get();
}

void PrmLaneUnit::setValueTree (juce::ValueTree t)
{
    tree = t;
    // Each call builds a new FxPanel, replacing any earlier one, and then applies visibility
    // again.
    if (isStepFxLane())
    {
        // Its Step Control and base knob have no properties of their own: they stay unbound.
        prepareFxPanel();
        fxPanel->setValueTree (tree);
        stepButtonClicked();
        return;
    }
    // For unit 1's filter lane the head is "B_C_B_H": bars bind "B_C_B_H_a", a row would take
    // "_b", Step Control "_y", resonance "_i", drive "_j", filter type "_k" and the base knob
    // "_h".
    auto steps = tree.getChildWithName ("stepmodetree");
    const auto& def = LaneTable::lane (lane);
    mslider.setAttachment (steps, LaneTable::head (unit, lane) + "_a", lane, def.stepDefault, stepRange (def));

    if (lane == LaneTable::reverse)
        addMbutton (steps);
    else if (lane == LaneTable::playFx || lane == LaneTable::roll)
        addMmenu (steps);

    // A suffix's meaning depends on the lane: "_i" is the reverse toggle, detune, resonance or
    // hold, according to which lane binds it.
    paramAttacher->attachToButton (steps, prop ("_y"), false, stepButton, false);

    if (lane == LaneTable::reverse)
        paramAttacher->attachToButton (steps, prop ("_i"), false, reverseButton, false);
    if (detuneKnob != nullptr)
        paramAttacher->attachToSlider (steps, prop ("_i"), 0.0f, { -1.0, 1.0 }, *detuneKnob);
    if (lane == LaneTable::filter)
    {
        mslider.setCfFlag();
        // Replaces the table's bar text that the constructor set.
        for (auto& bar : mslider.stepSliders)
            bar.textFromValueFunction = [] (double v) { return cutoff (v); };
        filterTypeButton->setAttachment (steps, prop ("_k"));
        paramAttacher->attachToSlider (steps, prop ("_i"), 0.0f, unitRange, *resoKnob);
        paramAttacher->attachToSlider (steps, prop ("_j"), 0.0f, unitRange, *driveKnob);
    }
    if (lane == LaneTable::ampEnv)
    {
        paramAttacher->attachToSlider (steps, prop ("_i"), 1.0f, unitRange, *holdKnob);
        paramAttacher->attachToSlider (steps, prop ("_j"), 0.5f, unitRange, *decayKnob);
    }
    paramAttacher->attachToSlider (steps, prop ("_h"), def.baseDefault, baseRange (def), paramKnob);
    // The bound toggle now holds the stored state, so visibility is applied again from it.
    stepButtonClicked();
}

void PrmLaneUnit::addMbutton (juce::ValueTree& steps)
{
    mbutton = std::make_unique<Mbutton>();
    addAndMakeVisible (*mbutton);
    mbutton->setAttachment (steps, LaneTable::head (unit, lane) + "_b", lane, false);
    // The reverse row draws with its own odds (a quarter of the downbeats, 30 % of the rest).
    mbutton->fixedOdds = true;
    // Lays out the new row, which pushes the bars down.
    resized();
}

void PrmLaneUnit::addMmenu (juce::ValueTree& steps)
{
    const auto head = LaneTable::head (unit, lane) + "_b";
    if (lane == LaneTable::playFx)
    {
        plyFxBtnPanel = std::make_unique<PrmStepPlyFxBtnPanel> (lane, tree, data);
        addAndMakeVisible (*plyFxBtnPanel);
        plyFxBtnPanel->setAttachment (steps, head);
    }
    else
    {
        stepMenuPanel = std::make_unique<PrmStepMenuPanel> (lane, tree, data);
        addAndMakeVisible (*stepMenuPanel);
        stepMenuPanel->setAttachment (steps, head);
    }
    resized();
}

void PrmLaneUnit::prepareFxPanel()
{
    fxPanel = std::make_unique<FxPanel> (lane, data);
    addAndMakeVisible (*fxPanel);
    resized();
}

void PrmLaneUnit::stepButtonClicked()
{
    // On shows the bars, the row and the dice and reset buttons; off shows the body fill and the
    // base knob. The amp-envelope lane swaps its hold knob instead, so paramKnob's visibility is
    // left as it was there.
    const bool on = stepButton.getToggleState();
    bodyPath.setVisible (! on);
    mslider.setVisible (on);
    if (auto* row = getStepRow())
        row->setVisible (on);
    if (lane == LaneTable::ampEnv)
        holdKnob->setVisible (! on);
    else
        paramKnob.setVisible (! on);
    if (lane == LaneTable::reverse)
    {
        reverseButton.setVisible (! on);
        // Applies the base knob's enabled state again, which only reverseButtonClicked sets.
        reverseButtonClicked();
    }
    if (lane == LaneTable::pan)
        if (auto* host = findParentComponentOfClass<StepMixerHost>())
            if (auto* strip = host->mixerStripForUnit (juce::jlimit (0, 4, unit)))
                strip->panStepCtrlStateChanged();
    for (auto& b : rndRstButtons)
        b.setVisible (on);
}

void PrmLaneUnit::reverseButtonClicked()
{
    // While Step Control is on, the knob keeps whatever enabled state it had; while it is off, the
    // knob is enabled only when Reverse is on.
    if (! stepButton.getToggleState())
        paramKnob.setEnabled (reverseButton.getToggleState());
}

void PrmLaneUnit::snapChanged()
{
    if (isVisible())
        stepButtonClicked();
}

void PrmLaneUnit::rndRstNudge (int code)
{
    if (isStepFxLane())
    {
        if (fxPanel != nullptr)
            fxPanel->rndRstNudge (code);
        return;
    }
    // Locked steps keep their values. The bars are drawn over the lane's full step range, for
    // example -24..24 on Tune.
    const PrmStepRows::Locks locks = data.stepModeData.samplerData.stepLocks;
    const auto& def = LaneTable::lane (lane);
    const juce::Range<double> span { def.stepMin, def.stepMax };
    auto barsRandom = [&] { mslider.trigRndRst (0, 1.0f, span, locks); };
    auto barsReset = [&] { mslider.trigRndRst (1, 1.0f, span, locks); };

    switch (lane)
    {
        case LaneTable::reverse:
        case LaneTable::playFx:
        case LaneTable::roll:
        case LaneTable::filter:
            // Codes 0 and 1 go to whichever row exists. Filter has no row, so only its bars
            // change. Any code other than 0, 1, 4 or 5 does nothing here.
            if (code == 0 || code == 1)
            {
                const int mode = code;
                if (mbutton != nullptr)
                    mbutton->trigRndRst (mode, 1.0f, locks);
                if (plyFxBtnPanel != nullptr)
                    plyFxBtnPanel->trigRndRst (mode, 1.0f, locks);
                if (stepMenuPanel != nullptr)
                    stepMenuPanel->trigRndRst (mode, 1.0f, locks);
                // Roll and Filter draw their bars with the dice too; Reverse and Play FX only their rows.
                if (lane == LaneTable::roll || lane == LaneTable::filter)
                    mode == 0 ? barsRandom() : barsReset();
            }
            else if (code == 4)
                barsRandom();
            else if (code == 5)
                barsReset();
            return;
        default:
            // Lanes without a row take only 0 and 1; 4, 5 and any other code do nothing.
            if (code == 0)
                barsRandom();
            else if (code == 1)
                barsReset();
            return;
    }
}

void PrmLaneUnit::setConnectState (const VxStepCells::ConnectState& connected)
{
    // Each part that takes the flags lays itself out again at once.
    mslider.connectState = connected;
    mslider.resized();
    if (mbutton != nullptr)
    {
        mbutton->connectState = connected;
        mbutton->resized();
    }
    if (stepMenuPanel != nullptr)
        stepMenuPanel->setConnectState (connected);
    if (fxPanel != nullptr)
        fxPanel->setConnectState (connected);
}

void PrmLaneUnit::handleCommandMessage (int commandId)
{
    switch (commandId)
    {
        case cmdRefresh: snapChanged(); break;
        case cmdStepControl: stepButtonClicked(); break;
        case cmdShiftLeft:
        case cmdShiftRight:
            // Shifts go to the rows as posted messages, so they run after this call returns; the
            // bars and the Mbutton are not shifted here.
            if (plyFxBtnPanel != nullptr)
                plyFxBtnPanel->postCommandMessage (commandId);
            if (stepMenuPanel != nullptr)
                stepMenuPanel->postCommandMessage (commandId);
            break;
        default: break;
    }
}

void PrmLaneUnit::timerCallback (int timerID)
{
    if (timerID == showingTimer)
    {
        // Starts the playhead timer once when the lane becomes visible on screen and stops it when
        // it is not.
        if (isShowing() && ! isTimerRunning (playheadTimer))
            startTimer (playheadTimer, playheadMs);
        else if (! isShowing())
            stopTimer (playheadTimer);
        return;
    }
    // Nothing moves while another pattern plays or while nothing plays.
    if (timerID != playheadTimer || ! StepPlayReadout::samePatternPlaying (data))
        return;
    const int step = StepPlayReadout::currentStep (data, unit);
    // lastStepPos starts at -1, so the first read always draws; after that, only a change of step
    // updates the bars.
    if (step == lastStepPos)
        return;
    mslider.setStepPos (step);
    lastStepPos = step;
}

void PrmLaneUnit::buttonClicked (juce::Button* b)
{
    if (b == &stepButton && isVisible())
        stepButtonClicked();
}

void PrmLaneUnit::resized()
{
    // The step-effect lane is only its panel, so nothing else is placed.
    if (isStepFxLane())
    {
        if (fxPanel != nullptr)
            fxPanel->setBounds (getLocalBounds());
        return;
    }
    const int W = getWidth(), H = getHeight();
    // Example with W 620 and H 200: the header is 34 high (40 less 6), inner is 600 and the title
    // box is 66 × 22 at (10, 6). p is 66 and q is 33, so dice sits at x 80 and reset at x 113,
    // each 25 × 20 at y 7.
    const int hh = juce::jmin (H, headerHeight);

    juce::Path header;
    header.addRoundedRectangle (0.5f, 0.0f, (float) juce::jmax (W - 1, 0), (float) juce::jmax (hh - juce::jmin (hh, 6), 0), 1.0f);
    headerPath.setPath (header);

    const int inner = juce::jmax (W - 20, 0);
    const int tw = juce::jmin ((int) (0.11 * inner), inner), th = juce::jmax (hh - 18, 0);
    titleBox = { 10, 6, tw, th };
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (juce::Font (VxFonts::forName ("Medium")).withPointHeight (titlePointHeight), title, 10.0f, 6.0f, (float) tw, (float) th,
                          juce::Justification::centredLeft, 1, titleMinScale);
    juce::Path text;
    glyphs.createPath (text);
    titlePath.setPath (text);

    juce::Path body;
    body.addRoundedRectangle (0.5f, (float) hh + 0.5f, (float) juce::jmax (W - 1, 0), (float) juce::jmax (H - hh - 1, 0), 2.0f);
    bodyPath.setPath (body);

    // p caps the button strip at three title heights or at the space left beside the title. q,
    // half of p rounded up, is each button's slot, and 8 pixels of it are left empty.
    const int p = juce::jmin ((int) (3 * th), inner - tw);
    const int q = p - juce::jmin ((int) (0.5 * p), p);
    rndRstButtons[0].setBounds (10 + tw + 4, 7, juce::jmax (q - 8, 0), juce::jmax (th - 2, 0));
    rndRstButtons[1].setBounds (10 + tw + q + 4, 7, juce::jmax (q - 8, 0), juce::jmax (th - 2, 0));

    layoutRows();
}

void PrmLaneUnit::layoutRows()
{
    const int W = getWidth(), H = getHeight();
    const int hh = juce::jmin (H, headerHeight);
    // Example with H 200: the body starts at 40 and is 160 high. A row takes 24 and the gap 4, so
    // the bars get the remaining 132 from y 68.
    auto body = juce::Rectangle<int> (0, hh, W, juce::jmax (H - hh, 0));
    if (auto* row = getStepRow())
    {
        row->setBounds (body.removeFromTop (juce::jmin (body.getHeight(), rowHeight)));
        body.removeFromTop (juce::jmin (body.getHeight(), rowGap));
    }
    mslider.setBounds (body);
}
