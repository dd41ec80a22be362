/*
 * Builds a track's filter section. A three-way LP/BP/HP radio selector keeps its index in a hidden
 * slider bound to the "j0" parameter, and three knobs are bound to parameters. A Drive switch
 * enables or disables the Drive knob. Button clicks write the slider and ask the SamplerFilterHost
 * that SamplerHostLink::find locates for a display refresh. Outside parameter changes start a 100
 * ms follow timer, and only when it fires do the buttons catch up. The panel's own one-shot timer
 * calls updateDisp, which reads the selector index and the Cutoff and Reso values; the first run
 * comes 300 ms after construction.
 */
#include "gui/grid/SamplerFilterPanel.h"

FilterTypeButton::FilterTypeButton()
{
    hiddenSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    hiddenSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // Three positions: a bare slider's 0..10 would let a stray value point past "HP".
    hiddenSlider.setRange (0.0, 2.0, 1.0);
    // Any change of the slider value, including one written by the attachment or by buttonClicked,
    // reaches sliderValueChanged and restarts the follow timer.
    hiddenSlider.addListener (this);

    for (size_t i = 0; i < buttons.size(); ++i)
    {
        auto& b = buttons[i];
        addAndMakeVisible (b);
        b.setButtonText (typeDefs[i].caption);
        b.setTooltip (typeDefs[i].tooltip);
        b.setClickingTogglesState (true);
        // All three buttons share one radio group, so turning one on turns the other two off.
        b.setRadioGroupId (radioGroup, juce::sendNotification);
        // The button's position is stored as a property because buttonClicked receives only the
        // button and must recover which type it stands for.
        b.getProperties().set (VxProps::index, (int) i);
        b.getProperties().set (VxProps::fontsize, 0.85);
        b.getProperties().set (VxProps::cornerfactor, 2.0);
        b.setConnectedEdges (typeDefs[i].connectedEdges);
        samplerkit::setupSelectorColours (b, *colorTheme);
        b.setLookAndFeel (connectLaf);
        // Capturing a reference to the array element works because buttons is a member array and
        // never moves.
        b.onClick = [this, &b] { buttonClicked (&b); };
    }
}

FilterTypeButton::~FilterTypeButton()
{
    // Stopped first so no follow callback runs while the listeners and attachment are being torn
    // down.
    stopTimer (0);
    hiddenSlider.getValueObject().removeListener (this);
    hiddenSlider.removeListener (this);
    attachment.reset();
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

void FilterTypeButton::setAttachments (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    // Creating the attachment sets the slider to the parameter's current value, so the getValue
    // call below already sees it.
    auto fresh = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, id, hiddenSlider);
    attachment = std::move (fresh);
    // A Value listener as well as the slider listener: both only restart the follow timer, so a
    // change reported twice still settles once.
    hiddenSlider.getValueObject().addListener (this);
    // Truncate, then clamp into 0..2: a value of 2.7 shows HP (2), and a negative value shows LP
    // (0).
    curIndex = juce::jlimit (0, 2, (int) hiddenSlider.getValue());
    // dontSendNotification leaves the click path untouched, so initialising the buttons writes
    // nothing back to the parameter.
    buttons[(size_t) curIndex].setToggleState (true, juce::dontSendNotification);
}

void FilterTypeButton::setValue (float v)
{
    // The index is clamped the same way (1.6 gives BP), and sendNotification runs the button's
    // onClick, so the choice goes through buttonClicked and on to the parameter.
    buttons[(size_t) juce::jlimit (0, 2, (int) v)].setToggleState (true, juce::sendNotification);
}

void FilterTypeButton::buttonClicked (juce::Button* b)
{
    // When the radio group switches a button off, that button's onClick also lands here with its
    // toggle off and is ignored.
    if (b == nullptr || ! b->getToggleState())
        return;
    const int i = VxProps::getInt (*b, VxProps::index, 0);
    // Re-clicking the active type changes nothing, so no slider write and no refresh request
    // happen.
    if (i == curIndex || i < 0)
        return;
    curIndex = i;
    // sendNotification lets the attachment pass the new index to the parameter. It also restarts
    // the follow timer, whose callback then finds v equal to curIndex and returns.
    hiddenSlider.setValue ((double) i, juce::sendNotification);
    if (auto* host = SamplerHostLink::find<SamplerFilterHost> (*this))
        host->scheduleDispRefresh (refreshMs);
}

// Timer 0 is the only one started; the callback is one-shot and applies an outside change to the
// buttons without sending notifications back.
void FilterTypeButton::timerCallback (int timerID)
{
    if (timerID != 0)
        return;
    stopTimer (0);
    const int v = (int) hiddenSlider.getValue();
    if (v == curIndex || v < 0)
        return;
    curIndex = juce::jmin (v, 2);
    // dontSendNotification keeps this from re-entering buttonClicked and writing the same value
    // back.
    buttons[(size_t) curIndex].setToggleState (true, juce::dontSendNotification);
}

void FilterTypeButton::resized()
{
    const auto b = getLocalBounds();
    const int W = juce::jmax (b.getWidth() - 2, 0), H = juce::jmax (b.getHeight() - 2, 0);
    // Each button gets a third of the inner height, and y0 centres what is left over. With H =
    // 100, bh = 33, the leftover is 1 and y0 = top + 1.
    const int bh = (int) (0.33f * (float) H);
    const int y0 = b.getY() + 1 + (H - 3 * bh) / 2;
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i].setBounds (b.getX() + 1, y0 + (int) i * bh, W, bh);
}

//==============================================================================
SamplerFilterPanel::SamplerFilterPanel (int track, juce::AudioProcessorValueTreeState& state, MasterData& d)
    : trackIndex (samplerkit::clampTrack (track)), disp (trackIndex, d), data (d)
{
    for (size_t k = 0; k < knobDefs.size(); ++k)
        samplerkit::setupCaption (captions[k], knobDefs[k].caption, *baseLaf, *this);

    for (size_t k = 0; k < knobDefs.size(); ++k)
    {
        knobs[k] = std::make_unique<VxModulatableKnob> (2);
        auto& knob = *knobs[k];
        samplerkit::setupKnob (knob, knobDefs[k].caption, *colorTheme, *this);
        // The knobs start with an empty modulation tree; setValueTree later hands them the track's
        // real one. Each parameter id is built from the track and its suffix.
        knob.setAttachments (state, emptyTree, samplerkit::head (trackIndex, knobDefs[k].suffix), trackIndex);
        samplerkit::applyValueText (knob.mainKnob, samplerkit::ValueText::percent);
        // Only Cutoff and Reso restart the 5 ms display timer; Drive does not change the drawn
        // response.
        if (knobDefs[k].refreshesDisplay)
            knob.mainKnob.onValueChange = [this] { scheduleDispRefresh (refreshMs); };
    }

    addAndMakeVisible (typeButton);
    typeButton.setAttachments (state, samplerkit::head (trackIndex, "j0"));

    addAndMakeVisible (driveButton);
    driveButton.setClickingTogglesState (true);
    driveButton.getProperties().set (VxProps::fontsize, 0.7);
    driveButton.getProperties().set (VxProps::cornerfactor, 4.0);
    driveButton.getProperties().set (VxProps::scale, 1.0);
    driveButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff101010));
    driveButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff101010));
    driveButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffeeeeee));
    driveButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff606060));
    driveButton.onBaseColor = driveButton.offBaseColor = juce::Colour (0xff101010);
    driveButton.onAmount = driveButton.offAmount = 0.3f;
    driveButton.setLookAndFeel (toggleLaf);
    driveAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
        state, samplerkit::head (trackIndex, "v"), driveButton);
    driveButton.onClick = [this] { driveButtonChanged(); };
    // Called once here so the Drive knob's enabled state matches the switch value the attachment
    // has just loaded.
    driveButtonChanged();

    addAndMakeVisible (disp);
    // The first display update waits 300 ms; scheduleDispRefresh calls made before then replace
    // this delay with their own.
    startTimer (firstRefreshMs);
}

SamplerFilterPanel::~SamplerFilterPanel()
{
    // Stopped before the attachment goes so updateDisp cannot run during teardown.
    stopTimer();
    driveAttachment.reset();
    driveButton.setLookAndFeel (nullptr);
    for (auto& c : captions)
        c.setLookAndFeel (nullptr);
}

void SamplerFilterPanel::setValueTree (juce::ValueTree root)
{
    const auto prm = samplerkit::paramTree (root, trackIndex);
    for (size_t k = 0; k < knobDefs.size(); ++k)
        knobs[k]->setValueTree (prm, samplerkit::head (trackIndex, knobDefs[k].suffix), trackIndex);
}

void SamplerFilterPanel::stepPrmStateChanged()
{
    // While the cutoff step lane is on, the Cutoff knob and its caption are disabled; they turn
    // back on when the lane is off.
    const bool locked = samplerkit::stepLaneOn (data, trackIndex, gridlanes::cutoff);
    captions[cutoffKnob].setEnabled (! locked);
    knobs[cutoffKnob]->setEnabled (! locked);
}

void SamplerFilterPanel::timerCallback()
{
    // startTimer restarts a running timer, so a burst of changes coalesces into this single
    // updateDisp.
    stopTimer();
    updateDisp();
}

void SamplerFilterPanel::updateDisp()
{
    // The display receives the selector index (0..2) with the current Cutoff and Reso main-knob
    // values.
    disp.setDrawInfo ({ typeButton.curIndex, knobs[cutoffKnob]->mainKnob.getValue(), knobs[resoKnob]->mainKnob.getValue() });
}

void SamplerFilterPanel::setCfReso (std::pair<float, float> cutoffReso)
{
    knobs[cutoffKnob]->setKnobVal (0, cutoffReso.first);
    knobs[resoKnob]->setKnobVal (0, cutoffReso.second);
}

void SamplerFilterPanel::driveButtonChanged()
{
    const bool on = driveButton.getToggleState();
    // The Drive switch alone decides whether the Drive knob and caption are enabled.
    knobs[driveKnob]->setEnabled (on);
    captions[driveKnob].setEnabled (on);
}

void SamplerFilterPanel::resized()
{
    const auto bounds = getLocalBounds().toFloat();
    const float x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    const float m = juce::jmax (0.03f * h, 1.0f), W = juce::jmax (w - 2.0f * m, 0.0f);
    const float hh = juce::jmax (h, 0.0f), half = juce::jmin (0.5f * hh, hh);
    // The display takes the top half. For example, with w = 400 and h = 200, m = 6, W = 388 and
    // the display is 388 × 100 at x + 6.
    samplerkit::place (disp, x + m, y, W, hh - half);

    const float y1 = y + (hh - half) + 1.0f, h1 = juce::jmax (half - 2.0f, 0.0f);
    // The lower half is split into four columns of width l (97 in the example). Column 0 holds the
    // type selector, and columns 1..3 hold Cutoff, Reso and Drive.
    const float l = 0.25f * W, x0 = x + m + (W - 4.0f * l) / 2.0f;

    const float k = juce::jmin (0.06f * h1, h1), r = h1 - k, g = 0.05f * r;
    samplerkit::place (typeButton, x0 + 0.1f * l, y1 + k + g, juce::jmax (l - 0.2f * l, 0.0f), juce::jmax (r - 2.0f * g, 0.0f));

    const float t = juce::jmax (0.04f * h1, 1.0f), s = juce::jmax (h1 - 2.0f * t, 0.0f);
    // Each knob takes the bottom 70 % of the column's inner height, and its caption takes the band
    // u above it. In the example h1 = 98, s ≈ 90.2, kh ≈ 63.1 and u ≈ 27.1.
    const float kh = juce::jmin (0.7f * s, s), u = s - kh;
    const float a = juce::jmax (0.05f * l, 1.0f), B = juce::jmax (l - 2.0f * a, 0.0f), c = 0.05f * B;
    for (size_t n = 0; n < knobDefs.size(); ++n)
    {
        const float K = x0 + (float) (n + 1) * l + a;
        samplerkit::place (*knobs[n], K + c, y1 + t + u, juce::jmax (B - 2.0f * c, 0.0f), kh);
        if (n != driveKnob)
        {
            samplerkit::place (captions[n], K + 1.0f, y1 + t + 1.0f, juce::jmax (B - 2.0f, 0.0f), juce::jmax (u - 2.0f, 0.0f));
            continue;
        }
        // In the Drive column the switch sits at the left of the caption band, at most 1.1 × u
        // wide. The caption starts after a gap of 0.3 × switch width, and the gap is clamped so
        // the pair fits the column.
        const float sw = juce::jmin (1.1f * u, B), gap = juce::jmin (0.3f * sw, B - sw);
        samplerkit::place (driveButton, K, y1 + t, sw, u);
        samplerkit::place (captions[n], K + sw + gap + 1.0f, y1 + t + 1.0f, juce::jmax (B - sw - gap - 2.0f, 0.0f), juce::jmax (u - 2.0f, 0.0f));
    }
}
