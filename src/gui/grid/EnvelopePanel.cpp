/*
 * Shows a grid track's two modulation envelopes side by side, each as a unit with a power switch,
 * title, badge, curve display and attack, hold and decay knobs. setValueTree binds the power
 * switch and knobs to the track's mod settings tree. Knob changes restart a short timer whose
 * callback pushes the three values to the display, which rebuilds its curve path. The display
 * polls the audio side's phase and level for a live marker only while it is showing and enabled;
 * its activity timer and the power switch both recheck that. The outer panel draws a dashed
 * separator between the units.
 */
#include "gui/grid/EnvelopePanel.h"

#include "gui/grid/GridStepKit.h"
#include "gui/laf/VxComponentProps.h"
#include "model/MasterData.h"
#include "params/VxStateTreeSchema.h"

#include <cmath>

namespace
{
// Display: margins of the drawing area and the share of its width each stage takes at 1.
constexpr float dispCorner = 4.0f, dispMarginY = 0.1f, dispMarginX = 0.04f;
// The three shares add up to 1, so with attack, hold and decay all at 1 the envelope spans the
// whole drawing width.
constexpr float attackShare = 0.3f, holdShare = 0.35f, decayShare = 0.35f;
// curveSpan and curveFloor map the curve setting 0..1 onto a control-point factor running from
// about 0.95 down to 0.000001; decayUndershoot puts the decay's control point 3% of the height
// below the bottom.
constexpr float curveSpan = 0.949999f, curveFloor = 0.000001f, decayUndershoot = 0.03f;
constexpr float outlineWidth = 1.5f, fillAlpha = 0.15f, overlayAlpha = 0.5f;
constexpr float markerRadius = 3.0f, markerLineWidth = 1.0f;

// Editor colours.
const juce::Colour titleOnColour (0xffc0c0c0), titleOffColour (0xff707070);
const juce::Colour powerFace (0xff606060), powerOnText (0xffe5e5e5), powerOffText (0xff404040);
constexpr float powerHover = 0.09f;
const juce::Colour knobOutline (0xff707070), knobText (0xffd0d0d0), knobThumb (0xff909090);
const juce::Colour separatorColour (0xff606060);
constexpr float titleFontSize = 0.96f, powerFontSize = 0.7f, powerCorner = 4.0f, powerIconScale = 0.99f;
constexpr float knobFontSize = 0.78f;
constexpr int knobBoxWidth = 40, knobBoxHeight = 20;
constexpr float separatorWidth = 0.8f;
} // namespace

//==============================================================================
EnvDispPanel::EnvDispPanel (EnvUnitPanel& o, MasterData& d, int t, int unit)
    : owner (o), data (d), track (gridkit::clampTrack (t)), n (juce::jlimit (0, 1, unit))
{
    // Fill, outline and marker share the theme's envelope colour, with the fill at 15% and the
    // marker at 50% opacity.
    const auto colour = colorTheme->modEnvColor;
    background.setFill (colorTheme->modDispBgColor);
    curveFill.setFill (colour.withAlpha (fillAlpha));
    curveOutline.setFill (colour);
    overlay.setFill (colour.withAlpha (overlayAlpha));
    for (auto* drawable : { &background, &curveFill, &curveOutline, &overlay })
    {
        // Layers pass mouse clicks through to the panel.
        drawable->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*drawable);
    }
    background.toBack();
    // Only the activity timer starts here; handleDispTimer starts the live and redraw timers once
    // the display is showing and enabled.
    startTimer (activityTimer, activityMs);
}

EnvDispPanel::~EnvDispPanel()
{
    for (int id : { liveTimer, redrawTimer, activityTimer, oneShotRedrawTimer })
        stopTimer (id);
}

void EnvDispPanel::setEnvInfo (float attack, float hold, float decay, float curve)
{
    info = { attack, hold, decay, curve };
    updatePath();
}

juce::Path EnvDispPanel::makeCurve() const
{
    // k sets how far each control point leans into its stage: curve 0.5 gives k =
    // 0.5*0.949999+0.000001 = 0.475.
    const float k = (1.0f - info.curve) * curveSpan + curveFloor;
    // With areaWidth=200 and all three values at 1, attack is 60 px, hold 70 px and decay 70 px,
    // so x3 reaches the right edge.
    const float a = attackShare * info.attack * areaWidth;
    const float holdW = holdShare * info.hold * areaWidth;
    const float d = decayShare * info.decay * areaWidth;
    const float x1 = areaLeft + a, x2 = x1 + holdW, x3 = x2 + d;

    juce::Path p;
    // The path runs open from the bottom left to the end of the decay; filling it closes it along
    // the bottom.
    p.startNewSubPath (areaLeft, areaBottom);
    // The rise's second control point sits at half the top edge's coordinate, which makes
    // the attack bow upwards.
    p.cubicTo (areaLeft, areaBottom, areaLeft + k * a, 0.5f * areaTop, x1, areaTop);
    p.lineTo (x2, areaTop);
    // Screen y grows downward, so adding the undershoot puts the control point below the baseline
    // and the decay sags before it lands.
    p.cubicTo (x2, areaTop, x2 + k * d, areaBottom + decayUndershoot * areaHeight, x3, areaBottom);
    return p;
}

void EnvDispPanel::updatePath()
{
    const auto p = makeCurve();
    curveFill.setPath (p);
    juce::Path stroked;
    // The outline is a stroked copy of the curve stored as a filled path, because these layers
    // draw only by fill.
    juce::PathStrokeType (outlineWidth).createStrokedPath (stroked, p);
    curveOutline.setPath (stroked);
}

juce::Point<float> EnvDispPanel::markerPoint (float phase, float level) const
{
    const float a = attackShare * info.attack * areaWidth;
    const float holdW = holdShare * info.hold * areaWidth;
    const float d = decayShare * info.decay * areaWidth;
    // Phase 0..1 is attack, 1..2 hold and 2..3 decay, clamped to 0..3: with a=60 and holdW=70,
    // phase 1.5 gives x = areaLeft+95.
    const float stage = juce::jlimit (0.0f, 3.0f, phase);
    float x;
    if (stage < 1.0f)
        x = areaLeft + stage * a;
    else if (stage < 2.0f)
        x = areaLeft + a + (stage - 1.0f) * holdW;
    else
        x = areaLeft + a + holdW + (stage - 2.0f) * d;
    // Level is clamped to 0..1; 0 sits on the bottom edge and 1 on the top.
    return { x, areaBottom - juce::jlimit (0.0f, 1.0f, level) * areaHeight };
}

void EnvDispPanel::updateLiveMarker()
{
    const auto& env = data.gridSamplers[(size_t) track].envs[(size_t) n];
    // Relaxed loads read each value atomically, but phase and level may come from different
    // moments on the audio side.
    const float phase = env.displayPhase.load (std::memory_order_relaxed);
    const float level = env.displayLevel.load (std::memory_order_relaxed);
    // A torn or broken value from the audio side would put the marker anywhere: keep the last.
    if (! std::isfinite (phase) || ! std::isfinite (level))
        return;
    // Unchanged values skip the path rebuild.
    if (phase == shownPhase && level == shownLevel)
        return;
    shownPhase = phase;
    shownLevel = level;

    juce::Path marker;
    // A negative phase leaves the overlay empty, which hides the marker.
    if (phase >= 0.0f)
    {
        const auto pt = markerPoint (phase, level);
        // The marker is a full-height line centred on x plus a dot of markerRadius at the level's
        // height.
        marker.addRectangle (pt.x - 0.5f * markerLineWidth, areaTop, markerLineWidth, areaHeight);
        marker.addEllipse (pt.x - markerRadius, pt.y - markerRadius, 2.0f * markerRadius, 2.0f * markerRadius);
    }
    overlay.setPath (marker);
}

void EnvDispPanel::handleDispTimer()
{
    // When inactive, only the background stays visible.
    active = isShowing() && isEnabled();
    for (auto* layer : { &curveFill, &curveOutline, &overlay })
        layer->setVisible (active);
    if (active)
    {
        // Timers that are already running are left alone, because restarting them on every
        // activity poll would reset their period.
        for (int id : { liveTimer, redrawTimer })
            if (! isTimerRunning (id))
                startTimer (id, liveMs);
        updatePath();
    }
    else
    {
        stopTimer (liveTimer);
        stopTimer (redrawTimer);
    }
}

void EnvDispPanel::resized()
{
    const auto area = gridkit::halfInset (*this);
    const float W = area.getWidth(), H = area.getHeight();
    juce::Path bg;
    bg.addRoundedRectangle (area, dispCorner);
    background.setPath (bg);

    // Margins are 10% of the height and 4% of the width, each at least 1 px: a 300x100 area gives
    // mX=12 and mY=10, leaving a 276x80 drawing area.
    const float mY = juce::jmax (1.0f, dispMarginY * H);
    const float mX = juce::jmax (1.0f, dispMarginX * W);
    areaLeft = area.getX() + mX;
    areaTop = area.getY() + mY;
    areaWidth = juce::jmax (0.0f, W - 2.0f * mX);
    areaHeight = juce::jmax (0.0f, H - 2.0f * mY);
    areaBottom = areaTop + areaHeight;
    shownPhase = -2.0f; // the marker is redrawn for the new area at the next poll
    updatePath();
}

void EnvDispPanel::timerCallback (int id)
{
    switch (id)
    {
        case liveTimer:
            updateLiveMarker();
            break;
        case redrawTimer:
            if (redrawPending)
            {
                redrawPending = false;
                updatePath();
            }
            break;
        case activityTimer:
            handleDispTimer();
            break;
        case oneShotRedrawTimer:
            // A one-shot that stops itself before rebuilding.
            stopTimer (oneShotRedrawTimer);
            updatePath();
            break;
        default:
            break;
    }
}

//==============================================================================
const std::array<EnvUnitPanel::KnobDef, EnvUnitPanel::numKnobs> EnvUnitPanel::knobDefs { {
    { "Attack", "b", 0.0f },
    { "Hold", "c", 0.0f },
    { "Decay", "d", 0.5f },
} };

// Track and unit are clamped to valid ranges; unit 0 is labelled 1 and unit 1 is labelled 2 in
// both the title and the badge.
EnvUnitPanel::EnvUnitPanel (juce::AudioProcessorValueTreeState&, MasterData& d, int t, int unit)
    : track (gridkit::clampTrack (t)), n (juce::jlimit (0, 1, unit)), display (*this, d, track, n),
      badge ("env" + juce::String (n + 1), juce::String(), colorTheme->modEnvColor)
{
    addAndMakeVisible (title);
    title.setText ("ENV" + juce::String (n + 1), juce::dontSendNotification);
    title.setJustificationType (juce::Justification::centredLeft);
    title.setEditable (false, false);
    title.setColour (juce::Label::textColourId, colorTheme->modEnvColor);
    title.getProperties().set (VxProps::fontsize, titleFontSize);
    title.getProperties().set (VxProps::fontface, "Medium");
    // Look-and-feels set in this constructor are cleared again in the destructor.
    title.setLookAndFeel (baseLaf.get());

    addAndMakeVisible (power);
    power.setButtonText ("pwr");
    power.setClickingTogglesState (true);
    power.getProperties().set (VxProps::fontsize, powerFontSize);
    power.getProperties().set (VxProps::cornerfactor, powerCorner);
    power.getProperties().set (VxProps::svgname, "pwr");
    power.getProperties().set (VxProps::scale, powerIconScale);
    power.setColour (juce::TextButton::buttonOnColourId, powerFace);
    power.setColour (juce::TextButton::buttonColourId, powerFace);
    power.setColour (juce::TextButton::textColourOnId, powerOnText);
    power.setColour (juce::TextButton::textColourOffId, powerOffText);
    // Both states share one face colour and hover amount, so only the text colour tells on from
    // off.
    power.onBaseColor = power.offBaseColor = powerFace;
    power.onAmount = power.offAmount = powerHover;
    power.setLookAndFeel (flatButtonLaf.get());
    power.onClick = [this] { pwrClicked(); };

    addAndMakeVisible (display);

    for (size_t j = 0; j < knobs.size(); ++j)
    {
        auto& k = knobs[j];
        addAndMakeVisible (k);
        k.setName (knobDefs[j].name);
        k.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
        k.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        k.getProperties().set (VxProps::fontface, "Medium");
        k.getProperties().set (VxProps::fontsize, knobFontSize);
        k.setTextBoxStyle (juce::Slider::TextBoxBelow, true, knobBoxWidth, knobBoxHeight);
        // The rotary arc runs from 1.25π to 2.75π, a 1.5π sweep that stops at both ends.
        k.setRotaryParameters (1.25f * juce::MathConstants<float>::pi, 2.75f * juce::MathConstants<float>::pi, true);
        k.setRange (0.0, 1.0, 0.0);
        k.setColour (juce::Slider::textBoxOutlineColourId, knobOutline);
        k.setColour (juce::Slider::textBoxTextColourId, knobText);
        k.setColour (juce::Slider::thumbColourId, knobThumb);
        k.setLookAndFeel (knobLaf.get());
        // Text shows the value as a truncated percentage: 0.999 shows 99.
        k.textFromValueFunction = [] (double v) { return juce::String ((int) (100.0 * v)); };
        k.updateText();
        // Each change restarts timer 0, so setEnvInfo runs once, knobChangeMs after the last
        // change in a burst.
        k.onValueChange = [this] { startTimer (0, knobChangeMs); };
    }

    addAndMakeVisible (badge);

    juce::Component::SafePointer<EnvUnitPanel> safe (this);
    // The safe pointer becomes null if the panel is deleted, so the deferred power refresh is then
    // skipped.
    juce::Timer::callAfterDelay (firstPowerMs, [safe]
                                 {
                                     if (safe != nullptr)
                                         safe->pwrClicked();
                                 });
}

EnvUnitPanel::~EnvUnitPanel()
{
    // Timer 0 is the only timer this panel starts, and its callback touches the display and knobs.
    stopTimer (0);
    title.setLookAndFeel (nullptr);
    power.setLookAndFeel (nullptr);
    for (auto& k : knobs)
        k.setLookAndFeel (nullptr);
}

juce::String EnvUnitPanel::keyHead() const
{
    // Unit 0 uses _H_ and unit 1 uses _I_ after the track letter; attachments append a for power
    // and the knob suffixes b, c and d.
    return "G_" + gridkit::trackLetter (track) + (n == 0 ? "_H_" : "_I_");
}

void EnvUnitPanel::setValueTree (juce::ValueTree r)
{
    root = r;
    auto modTree = gridkit::trackSettingChild (root, vx::stateTree::modTreeType (track + 1));
    // Without a mod tree nothing is attached, but the power state and display are still refreshed
    // below.
    if (modTree.isValid())
    {
        const auto head = keyHead();
        attacher->attachToButton (modTree, head + "a", false, power, true);
        for (size_t j = 0; j < knobs.size(); ++j)
            attacher->attachToSlider (modTree, head + knobDefs[j].suffix, knobDefs[j].defaultValue, { 0.0, 1.0, 0.0, 1.0 },
                                      knobs[j]);
    }
    pwrClicked();
    // This one-shot later pushes the attached knob values to the display.
    startTimer (0, bindRefreshMs);
}

void EnvUnitPanel::pwrClicked()
{
    // Power off greys the title, disables the knobs and display and hides the badge;
    // handleDispTimer runs at once, so the display hides or starts polling without waiting for its
    // activity timer.
    const bool on = power.getToggleState();
    title.setColour (juce::Label::textColourId, on ? titleOnColour : titleOffColour);
    for (auto& k : knobs)
        k.setEnabled (on);
    display.setEnabled (on);
    display.handleDispTimer();
    badge.setVisible (on);
}

void EnvUnitPanel::handleCommandMessage (int id)
{
    if (id == holdTextCommand)
        knobs[holdKnob].updateText();
}

void EnvUnitPanel::timerCallback (int id)
{
    // The timer is a one-shot: it stops, then sends the knob values with a fixed curve of 0.5,
    // which gives k=0.475.
    if (id != 0)
        return;
    stopTimer (0);
    display.setEnvInfo ((float) knobs[attackKnob].getValue(), (float) knobs[holdKnob].getValue(),
                        (float) knobs[decayKnob].getValue(), 0.5f);
}

void EnvUnitPanel::resized()
{
    const auto area = gridkit::halfInset (*this);
    const float W = area.getWidth(), H = area.getHeight();
    const float x0 = area.getX(), y0 = area.getY();

    // Vertical split for H=100: top strip t=6, body b=94, header row r≈12.2, gap g1≈3.1, R≈78.7
    // and g2≈5.5, which leaves the display about 73.2 px high.
    const float t = juce::jmin (juce::jmax (0.06f * H, 1.0f), H);
    const float b = H - t;
    const float top = y0 + t;
    const float r = juce::jmin (0.13f * b, b);

    // W2 trims 4% of the body height off the width; the display takes 40% of W2 and the knob
    // columns take the rest.
    const float W2 = W - juce::jmin (0.04f * b, W);
    const float D = juce::jmin (0.4f * W2, W2);

    const float g1 = juce::jmin (0.25f * r, b - r);
    const float R = b - r - g1;
    const float g2 = juce::jmin (juce::jmax (0.07f * R, 1.0f), R);
    display.setBounds (gridkit::toNearest ({ x0, top + r + g1 + g2, D, R - g2 }));

    // Header row: power switch, a gap, then the title region holding the title and the badge.
    const float I = juce::jmax (0.96f * D, 0.0f);
    float x = x0 + 0.02f * D;
    const float P = juce::jmin (1.1f * r, I);
    power.setBounds (gridkit::toNearest ({ x, top, P, r }));
    const float gap = juce::jmin (0.6f * P, I - P);
    x += P + gap;
    const float S = I - P - gap;
    // region is 43% of what remains after the power switch and gap; the badge takes up to 2.3
    // header heights from its right end, and the title takes the rest.
    const float region = S - juce::jmin (0.57f * S, S);
    const float badgeW = juce::jmin (2.3f * r, region);
    title.setBounds (gridkit::toNearest ({ x, top, region - badgeW, r }));
    badge.setBounds (gridkit::toNearest ({ x + region - badgeW, top, badgeW, r }));

    // Knob row, right of the display.
    const float v = juce::jmin (0.155f * b, b);
    const float g = juce::jmin (0.16f * v, b - v);
    const float A = b - v - g;
    const float B = juce::jmin (0.1f * A, A);
    const float C = 0.05f * (A - B);
    const float knobY = top + v + g + B + C;
    // Knob height is whatever is left after the header, gap and top spacings, and it is never
    // negative.
    const float knobH = juce::jmax (A - B - 2.0f * C, 0.0f);

    const float Q = W2 - D;
    const float colGap = juce::jmin (juce::jmax (1.0f, 0.08f * b), Q);
    const float K = Q - colGap;
    // Each of the three columns is 27% of K, together 81%, centred in K; each knob is 80% of its
    // column width, inset 10%.
    const float F = 0.27f * K;
    const float start = x0 + D + colGap + 0.5f * (K - 3.0f * F);
    for (size_t j = 0; j < knobs.size(); ++j)
        knobs[j].setBounds (gridkit::toNearest ({ start + (float) j * F + 0.1f * F, knobY, juce::jmax (0.8f * F, 0.0f), knobH }));
}

//==============================================================================
EnvelopePanel::EnvelopePanel (juce::AudioProcessorValueTreeState& state, MasterData& d, int track)
    : unit1 (state, d, track, 0), unit2 (state, d, track, 1)
{
    addAndMakeVisible (unit1);
    addAndMakeVisible (unit2);
    separator.setFill (separatorColour);
    separator.setInterceptsMouseClicks (false, false);
    // The separator is added last, so it is drawn above both units.
    addAndMakeVisible (separator);
}

void EnvelopePanel::setValueTree (juce::ValueTree root)
{
    // Both units bind to the same root, and each picks its own keys from its unit index.
    unit1.setValueTree (root);
    unit2.setValueTree (root);
}

void EnvelopePanel::resized()
{
    const auto area = gridkit::halfInset (*this);
    const float W = area.getWidth(), H = area.getHeight();
    // Each unit takes half the width, less a padding of 5% of the height on both sides.
    const float p = 0.05f * H;
    const float unitW = juce::jmax (0.5f * W - 2.0f * p, 0.0f), unitH = juce::jmax (H - 2.0f * p, 0.0f);
    unit1.setBounds (gridkit::toNearest ({ area.getX() + p, area.getY() + p, unitW, unitH }));
    unit2.setBounds (gridkit::toNearest ({ area.getX() + 0.5f * W + p, area.getY() + p, unitW, unitH }));

    // Dashed line: the first, third, ... step of length s down the height carries a dash.
    const float s = juce::jmax (0.04f * H, 1.0f);
    const float lineX = area.getX() + 0.5f * W - 0.5f * separatorWidth;
    juce::Path dashes;
    int stepIndex = 0;
    for (float y = area.getY(); y < area.getBottom(); y += s, ++stepIndex)
        if (stepIndex % 2 == 0)
            dashes.addRectangle (lineX, y, separatorWidth, juce::jmin (s, area.getBottom() - y));
    separator.setPath (dashes);
}
