/*
 * Draws and wires the master compressor section. MasterCompDispPanel plots the static transfer
 * curve from the threshold and ratio knobs. It polls the shared compressor meter on a timer,
 * smoothing peaks into a dot placed on that curve and a gain-reduction bar, while a separate
 * redraw timer repaints only when polling has marked the state dirty. A visibility timer stops
 * both while the display is hidden or disabled and restarts them when it returns. MasterCompPanel
 * binds the power switch, six knobs and the makeup button to parameters, feeds threshold and ratio
 * changes to the display, and lets power enable the knobs, makeup and display.
 */
#include "gui/master/MasterCompPanel.h"

#include "gui/master/MasterFxLayout.h"
#include "gui/master/MasterFxSetup.h"
#include "model/MasterData.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

using namespace vxfxsetup;

namespace
{
constexpr juce::uint32 titleText = 0xffc0c0c0, titleBg = 0xff606060;
constexpr juce::uint32 gridColour = 0xff434343, transferColour = 0xffe0e0e0, barColour = 0xffa0a0a0, guideColour = 0xffcccccc;
constexpr juce::uint32 makeupOnText = 0xff151515, makeupOffText = 0xff909090;
constexpr float titleSize = 0.8f, boxBrighten = 0.05f, captionAlpha = 0.7f, makeupCorner = 2.0f, makeupFontSize = 0.7f;
constexpr float makeupOnAmount = 0.2f, makeupOffAmount = 0.09f;

// Display geometry: margins, dot, meter strip, the stroke of a tall display.
constexpr float marginFactor = 0.05f, graphWidthFactor = 0.9f, dotFactor = 0.1f, meterInset = 0.25f, meterInsetMin = 2.0f;
constexpr float barTopFactor = 0.12f, strokeFactor = 0.015f, strokeMax = 4.0f, tallDisplay = 66.66667f;
constexpr float gridLine = 0.5f, kneeStroke = 1.2f, guideStroke = 0.5f, guideDashFactor = 0.05f;
// Level axis: -60 dB at the left, +6 dB at the right.
constexpr float axisBottomDb = -60.0f, axisRangeDb = 66.0f, levelFloor = 0.001f, reductionFloor = 0.00001f;

// Section layout, in units.
constexpr int boxGap = 4;
constexpr float columnFactor = 0.28f, bandFactor = 0.36f, captionPoints = 11.0f, captionMinScale = 0.95f;
constexpr int captionHeight = 18, knobHeight = 20;

// Caption, parameter-id suffix and tooltip for one knob; the same index picks the spec and the
// knob, so entry i describes knobs[i].
struct KnobSpec
{
    const char* caption;
    const char* suffix;
    const char* tooltip;
};
constexpr KnobSpec knobSpecs[] = { { "Thresh", "_b", "Sets the threshold level" },
                                   { "Ratio", "_c", "Sets the compression ratio" },
                                   { "Attack", "_d", "Sets the attack time" },
                                   { "Release", "_e", "Sets the release time" },
                                   { "Out Gain", "_f", "Sets the output gain" },
                                   { "Mix", "_g", "Adjusts the mix balance" } };
} // namespace

//==============================================================================
MasterCompDispPanel::MasterCompDispPanel (MasterData& model) : meter (model.masterFx.compMeter)
{
    // Space reserved up front for the levels taken from the meter on each poll.
    taken.reserve (256);
    const std::pair<juce::DrawablePath*, juce::Colour> layers[] = { { &gridLayer, juce::Colour (gridColour) },
                                                                    { &transferLayer, juce::Colour (transferColour) },
                                                                    { &barLayer, juce::Colour (barColour) },
                                                                    { &guideLayer, juce::Colour (guideColour) },
                                                                    { &dotLayer, juce::Colours::white } };
    for (auto& [layer, colour] : layers)
    {
        layer->setFill (colour);
        layer->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*layer);
    }
    // Poll and redraw run side by side; the startup one-shot forces a first redraw, and the
    // visibility timer governs the other two.
    startTimer (pollTimer, pollMs);
    startTimer (redrawTimer, pollMs);
    startTimer (startupTimer, startupMs);
    startTimer (visibilityTimer, visibilityMs);
}

MasterCompDispPanel::~MasterCompDispPanel()
{
    // Stops each id from settleTimer through visibilityTimer, so any timer this class starts must
    // lie in that run.
    for (int id = settleTimer; id <= visibilityTimer; ++id)
        stopTimer (id);
}

void MasterCompDispPanel::resized()
{
    const auto b = getLocalBounds().toFloat();
    const float h = b.getHeight(), w = b.getWidth();
    // Displays at least 66.67 units tall get a stroke of 1.5% of their height, up to 4 (100 high
    // gives 1.5); shorter ones use 1.
    strokeWidth = h >= tallDisplay ? juce::jmin (strokeFactor * h, strokeMax) : 1.0f;
    const float m = marginFactor * h, a = juce::jmax (w - 2.0f * m, 0.0f);
    // Worked through for 200 by 100: margin 5, graph at (5, 5) sized 171 by 90, leaving a 23-unit
    // strip at the right; the meter frame is inset 5.75 each side, 11.5 wide, and its bar starts
    // 12% down the graph.
    graph = { b.getX() + m, b.getY() + m, graphWidthFactor * a, juce::jmax (h - 2.0f * m, 0.0f) };
    dotSize = dotFactor * a;

    const float stripLeft = graph.getRight(), s = b.getX() + w - 1.0f - stripLeft;
    const float p = juce::jmax (meterInset * s, meterInsetMin);
    meterFrame = { stripLeft + p, graph.getY(), juce::jmax (s - 2.0f * p, 0.0f), graph.getHeight() };
    meterBar = { meterFrame.getX(), graph.getY() + barTopFactor * graph.getHeight(), meterFrame.getWidth(),
                 (1.0f - barTopFactor) * graph.getHeight() };

    juce::Path grid;
    // Seven lines per axis divide the graph into eighths; the meter frame outline joins the same
    // layer.
    for (int k = 1; k < 8; ++k)
    {
        const float x = graph.getX() + (float) k * graph.getWidth() / 8.0f;
        const float y = graph.getY() + (float) k * graph.getHeight() / 8.0f;
        grid.addLineSegment ({ x, graph.getY(), x, graph.getBottom() }, gridLine);
        grid.addLineSegment ({ graph.getX(), y, graph.getRight(), y }, gridLine);
    }
    juce::Path frame;
    frame.addRectangle (meterFrame);
    juce::Path frameStroke;
    juce::PathStrokeType (gridLine).createStrokedPath (frameStroke, frame);
    grid.addPath (frameStroke);
    gridLayer.setPath (grid);
    // One-shot, restarted by each resize: the dot and bar are redrawn 100 ms after the last one.
    startTimer (settleTimer, 100);
}

void MasterCompDispPanel::setThreshAndRatio (float t, float r)
{
    threshold = t;
    const float X = graph.getX(), Y = graph.getY(), gW = graph.getWidth(), gH = graph.getHeight();
    // The knee sits on the unity diagonal at fraction t along both axes, shifted left by half the
    // stroke width.
    const float kx = X + t * gW - 0.5f * strokeWidth, ky = Y + gH * (1.0f - t);

    // Built inline: two dashed lines are no work for a thread of their own.
    // Each guide is dashed on its own: dashing both as one path draws a stroke from the end of
    // the vertical guide to the start of the horizontal one, across the graph.
    juce::Path guides;
    // Dash and gap are each 5% of the graph height, never under 1 unit.
    const float dash[] = { juce::jmax (guideDashFactor * gH, 1.0f), juce::jmax (guideDashFactor * gH, 1.0f) };
    for (const auto& line : { juce::Line<float> (kx, Y, kx, Y + gH), juce::Line<float> (X, ky, X + gW, ky) })
    {
        juce::Path guide, dashed;
        guide.startNewSubPath (line.getStart());
        guide.lineTo (line.getEnd());
        juce::PathStrokeType (guideStroke).createDashedStroke (dashed, guide, dash, 2);
        guides.addPath (dashed);
    }

    // Maps r to 20 to the power r, rescaled so r = 0 gives 1:1 and r = 1 gives 10:1; r = 0.5 gives
    // about 2.65:1 and a slope of 0.38.
    const double ratio = 1.0 + 9.0 * (juce::dsp::FastMathApproximations::exp (std::log (20.0) * (double) r) - 1.0) / 19.0;
    slope = (float) (1.0 / juce::jmax (ratio, 1.0));

    juce::Path transfer;
    // Below the knee the curve follows the diagonal from the bottom-left corner; above it the
    // output rises by slope per unit of input.
    transfer.addLineSegment ({ X, Y + gH, kx, ky }, kneeStroke);
    // The right end sits 1 - (t + (1 - t) × slope) of the graph height down: t 0.5 and slope 0.5
    // end it a quarter of the way down, clamped at the top edge.
    transfer.addLineSegment ({ kx, ky, X + gW - 0.5f * strokeWidth,
                               Y + gH * juce::jmax ((threshold - 1.0f) * slope + 1.0f - threshold, 0.0f) },
                             strokeWidth);
    transferLayer.setPath (transfer);
    guideLayer.setPath (guides);
}

void MasterCompDispPanel::pollMeter()
{
    // Takes whatever levels the meter gathered since the last poll.
    meter.takeLevels (taken);
    float next = level;
    // With no new data, the level falls by the decay factor on each poll.
    if (taken.empty())
        next = decay * level;
    else
    {
        float m = 0.0f;
        for (auto v : taken)
            if (std::isfinite (v))   // a broken sample upstream must not freeze the meter
                m = juce::jmax (m, v);
        if (level > m)
            m = 0.1f * m + 0.9f * level;
        // Values under silenceFloor snap to zero, which puts the dot at x 0 and hides it (see
        // redrawDotAndBar).
        next = m < silenceFloor ? 0.0f : m;
    }
    // A non-finite reduction reads as none.
    auto g = (float) meter.gainReduction.load (std::memory_order_relaxed);
    if (! std::isfinite (g))
        g = 0.0f;
    // Moves halfway toward the new reduction on each poll: from 0.4, with none arriving, it reads
    // 0.2 and then 0.1.
    const float nextReduction = (g + reduction) / 2.0f;
    // Marks dirty only on a change, so the redraw timer does nothing while readings hold still.
    if (next != level || nextReduction != reduction)
    {
        level = next;
        reduction = nextReduction;
        dirty = true;
    }
}

juce::Point<float> MasterCompDispPanel::dotPosition() const
{
    // Level is floored at 0.001 (-60 dB), then mapped onto the -60 to +6 dB axis: -60 dB lands at
    // x 0 and 0 dB at 60/66, about 0.91.
    const float db = juce::jmax (juce::Decibels::gainToDecibels (juce::jmax (level, levelFloor), -1000.0f), -100.0f);
    const float x = (db - axisBottomDb) / axisRangeDb;
    // Below the threshold the dot rides the diagonal, above it the compressed segment: with
    // threshold 0.5 and slope 0.5, x 0.91 gives y 0.5 - 0.41 × 0.5, about 0.30.
    const float y = x > threshold ? (1.0f - threshold) - (x - threshold) * slope : 1.0f - x;
    return { x, y };
}

void MasterCompDispPanel::redrawDotAndBar()
{
    if (! isEnabled())
        return;
    const auto pos = dotPosition();
    juce::Path dot;
    // A level at or below the floor puts x at 0, so silence draws no dot.
    if (pos.x > 0.0f)
        dot.addEllipse (juce::Rectangle<float> (dotSize, dotSize)
                            .withCentre ({ graph.getX() + pos.x * graph.getWidth(), graph.getY() + pos.y * graph.getHeight() }));
    dotLayer.setPath (dot);

    juce::Path bar;
    // The bar hangs from the top of meterBar and grows down in proportion to reduction; tiny
    // values draw nothing.
    if (reduction > reductionFloor)
        bar.addRectangle (meterBar.getX(), meterBar.getY(), meterBar.getWidth(), juce::jmax (reduction * meterBar.getHeight(), 0.0f));
    barLayer.setPath (bar);
}

void MasterCompDispPanel::timerCallback (int timerID)
{
    switch (timerID)
    {
        case pollTimer:
            pollMeter();
            break;
        case redrawTimer:
            if (dirty)
            {
                dirty = false;
                redrawDotAndBar();
            }
            break;
        // Both one-shots only request a redraw on the next redraw tick.
        case settleTimer:
        case startupTimer:
            stopTimer (timerID);
            dirty = true;
            break;
        case visibilityTimer:
            // Shown and enabled, any stopped poll or redraw timer restarts at restartMs and the
            // dot shows; otherwise both stop and the level clears, so the dot starts from silence
            // when it returns.
            if (isShowing() && isEnabled())
            {
                for (int id : { pollTimer, redrawTimer })
                    if (! isTimerRunning (id))
                        startTimer (id, restartMs);
                dotLayer.setVisible (true);
            }
            else
            {
                stopTimer (pollTimer);
                stopTimer (redrawTimer);
                dotLayer.setVisible (false);
                level = 0.0f;
                // Nothing is compressing what nobody hears: the bar starts empty when shown again.
                reduction = 0.0f;
            }
            break;
        // Any other id is stopped.
        default:
            stopTimer (timerID);
            break;
    }
}

void MasterCompDispPanel::enablementChanged()
{
    // Requests a redraw 10 ms later so the dot and bar catch up with the new state; the grid stays
    // visible either way.
    startTimer (settleTimer, 10);
    const bool on = isEnabled();
    for (auto* layer : { &guideLayer, &dotLayer, &barLayer, &transferLayer })
        layer->setVisible (on);
}

//==============================================================================
MasterCompPanel::MasterCompPanel (juce::AudioProcessorValueTreeState& params, MasterData& model, bool isStepMode)
    : display (model)
{
    // Step mode binds the I_B_ parameters and grid mode the H_B_ ones: a is power, b to g the
    // knobs, h makeup.
    const juce::String head = isStepMode ? "I" : "H";
    boxes.setFill (colorTheme->sectionBgColor.brighter (boxBrighten));
    captions.setFill (juce::Colours::white.withAlpha (captionAlpha));
    addAndMakeVisible (boxes);
    addAndMakeVisible (captions);
    addAndMakeVisible (display);
    // Starts disabled; the deferred setup applies the real power state.
    display.setEnabled (false);

    setupLabel (title, "COMP", juce::Colour (titleText), titleSize, "Medium", juce::Justification::centred, *this);
    title.setLookAndFeel (titleLaf.get());
    title.setColour (juce::Label::backgroundColourId, juce::Colour (titleBg));

    setupSectionPower (powerButton, "Master compressor on/off", *buttonLaf, *this);
    buttonAttachments.push_back (attachButton (params, head + "_B_a", powerButton));
    powerButton.onClick = [this] { pwrButtonClicked(); };

    for (int i = 0; i < numKnobs; ++i)
    {
        auto& k = knobs[(size_t) i];
        setupSectionKnob (k, *colorTheme, *knobLaf, *this);
        sliderAttachments.push_back (attachSlider (params, head + "_B" + knobSpecs[i].suffix, k));
        k.setTooltip (knobSpecs[i].tooltip);
        // Threshold and ratio knobs push both values to the display on every change, so the curve
        // follows attached parameter changes as well as drags.
        if (i == thresh || i == ratio)
            k.onValueChange = [this] { display.setThreshAndRatio ((float) knobs[thresh].getValue(), (float) knobs[ratio].getValue()); };
    }

    setupTextButton (makeupButton, "Makeup", true, makeupFontSize, makeupCorner, 0,
                     { colorTheme->sel2OnBgColor, colorTheme->selOffBgColor, juce::Colour (makeupOnText), juce::Colour (makeupOffText) },
                     *this);
    // Disabled until power is read; pwrButtonClicked sets it.
    makeupButton.setEnabled (false);
    makeupButton.setLookAndFeel (buttonLaf.get());
    setHover (makeupButton, colorTheme->sel2OnBgColor, colorTheme->selOffBgColor, makeupOnAmount, makeupOffAmount);
    makeupButton.setTooltip ("With on, the level of the output signal will be adjusted automatically");
    buttonAttachments.push_back (attachButton (params, head + "_B_h", makeupButton));

    // Runs after deferredSetupMs rather than now, because setThreshAndRatio draws from graph,
    // which the display's resized fills; the SafePointer skips the work if the panel was deleted
    // first.
    juce::Timer::callAfterDelay (deferredSetupMs, [safe = juce::Component::SafePointer<MasterCompPanel> (this)]
    {
        if (safe == nullptr)
            return;
        safe->display.setThreshAndRatio ((float) safe->knobs[thresh].getValue(), (float) safe->knobs[ratio].getValue());
        safe->pwrButtonClicked();
    });
}

MasterCompPanel::~MasterCompPanel()
{
    title.setLookAndFeel (nullptr);
    powerButton.setLookAndFeel (nullptr);
    makeupButton.setLookAndFeel (nullptr);
    for (auto& k : knobs)
        k.setLookAndFeel (nullptr);
}

void MasterCompPanel::pwrButtonClicked()
{
    // Power enables the knobs, makeup and display together; the display's enablementChanged then
    // shows or hides its live layers.
    const bool on = powerButton.getToggleState();
    for (auto& k : knobs)
        k.setEnabled (on);
    makeupButton.setEnabled (on);
    display.setEnabled (on);
}

void MasterCompPanel::resized()
{
    // placeTitleStrip positions the title and power button and returns the area left for content.
    auto a = MasterFxLayout::placeTitleStrip (getLocalBounds(), title, powerButton);
    const int H = a.getHeight();
    const int W1 = a.getWidth();

    // The right column is 28% of the content width (84 of 300) for out gain, mix and makeup; the
    // bottom band is 36% of the height for attack and release; the top-left box, also 28% of the
    // full width, holds threshold and ratio, and the display takes the rest.
    const auto column = a.removeFromRight (juce::jmin ((int) (columnFactor * (float) W1), W1));
    a.removeFromRight (boxGap);
    const auto band = a.removeFromBottom (juce::jmin ((int) (bandFactor * (float) H), H));
    a.removeFromBottom (boxGap);
    auto top = a;
    const auto box = top.removeFromLeft (juce::jmin ((int) (columnFactor * (float) W1), top.getWidth()));
    top.removeFromLeft (boxGap);
    display.setBounds (top);

    juce::Path boxPath, captionPath;
    for (auto r : { column, band, box })
        boxPath.addRoundedRectangle (r.toFloat(), boxCorner);

    // Puts a caption in the top 18 units of part and centres a 20-high knob in what remains, inset
    // on both sides.
    const auto place = [&] (juce::Rectangle<int> part, int knob, int inset)
    {
        addCaption (captionPath, knobSpecs[knob].caption, part.removeFromTop (captionHeight).toFloat(), captionPoints,
                    juce::Justification::centredLeft, captionMinScale);
        knobs[(size_t) knob].setBounds (part.getX() + inset, part.getCentreY() - knobHeight / 2,
                                        juce::jmax (0, part.getWidth() - 2 * inset), knobHeight);
    };

    auto boxInner = box.reduced (6, 2);
    const auto upper = boxInner.removeFromTop ((int) (0.5f * (float) boxInner.getHeight()));
    place (upper, thresh, 4);
    place (boxInner, ratio, 4);

    auto colInner = column.reduced (6, 2);
    // Out gain and mix take a third each, and the makeup button fills what is left, inset 10
    // across and 17 down; a 100-high column gives thirds of 31, leaving 34 and so a button height
    // of 0.
    const int third = (int) (0.333333f * (float) colInner.getHeight());
    place (colInner.removeFromTop (third), outGain, 4);
    place (colInner.removeFromTop (third), mix, 4);
    makeupButton.setBounds (column.getX() + 10, colInner.getY() + 17, juce::jmax (0, column.getWidth() - 20),
                            juce::jmax (0, colInner.getHeight() - 34));

    auto bandInner = band.reduced (8, 2);
    // Attack gets the left half of the band and release the right, each inset 6.
    const auto left = bandInner.removeFromLeft ((int) (0.5f * (float) bandInner.getWidth()));
    place (left, attack, 6);
    place (bandInner, release, 6);

    captions.setPath (captionPath);
    boxes.setPath (boxPath);
}
