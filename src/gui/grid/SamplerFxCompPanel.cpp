/*
 * Builds the compressor section: six value boxes bound to the track's "_B" parameters, a Makeup
 * switch and a display whose curve reads Thresh and Ratio. Any knob change restarts a short
 * refresh timer whose callback only stops it, and Thresh or Ratio changes also redraw the display
 * at once. A delayed call 500 ms after construction redraws the display once more; a SafePointer
 * makes it skip if the panel is already gone. resized gives the upper part to two knob columns
 * around the display and the lower strip to Attack, Release and the switch.
 */
#include "gui/grid/SamplerFxCompPanel.h"

#include "gui/grid/SamplerFxHosts.h"
#include "gui/step/TrackFxMakeup.h"
#include "gui/step/TrackFxSetup.h"

namespace
{
constexpr juce::uint32 captionColour = 0xffa0a0a0;
constexpr float captionSize = 0.88f, knobFontSize = 0.71f;
using RectF = juce::Rectangle<float>;
} // namespace

// The order must match the Knob enum, because the enum values index this table, knobs and
// captions.
const std::array<SamplerFxCompPanel::KnobSpec, SamplerFxCompPanel::numKnobs> SamplerFxCompPanel::knobSpecs { {
    { "Thresh", "_b0" },
    { "Ratio", "_c0" },
    { "Attack", "_d0" },
    { "Release", "_e0" },
    { "Out Gain", "_f0" },
    { "Mix", "_g0" },
} };

juce::String SamplerFxCompPanel::controlId (int track, int k)
{
    // Any index outside 0..5 takes the "_h" suffix, so controlId (0, 6) gives "X_A_B_h", the
    // Makeup switch's parameter.
    return SamplerFxIds::head (track, "_B", k >= 0 && k < numKnobs ? knobSpecs[(size_t) k].suffix : "_h");
}

SamplerFxCompPanel::SamplerFxCompPanel (int track, juce::AudioProcessorValueTreeState& state, MasterData& data)
    : display (data, track)
{
    for (size_t i = 0; i < (size_t) numKnobs; ++i)
    {
        TrackFxSetup::setupLabel (captions[i], knobSpecs[i].caption, juce::Colour (captionColour), captionSize, "Medium",
                                  juce::Justification::centredLeft, *this);
        captions[i].setLookAndFeel (baseLaf);
    }
    for (size_t i = 0; i < (size_t) numKnobs; ++i)
    {
        auto& k = knobs[i];
        TrackFxSetup::setupKnob (k, knobSpecs[i].caption, colorTheme->knobThumbColor, colorTheme->knobOutlineColor, knobFontSize, *this);
        k.setLookAndFeel (numboxLaf);
        // Unbound, a slider keeps 0..10; the curve reads threshold and ratio as fractions 0..1.
        if (i <= (size_t) ratio)
            k.setRange (0.0, 1.0);
        knobAttachments[i] = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, controlId (track, (int) i), k);
        // i is captured by value, so each callback knows which knob changed and only Thresh and
        // Ratio (0 and 1) redraw the curve.
        k.onValueChange = [this, i] {
            startTimer (refreshTimer, refreshMs);
            if (i <= (size_t) ratio)
                updateDisp();
        };
    }

    TrackFxSetup::setupMakeupButton (makeupButton, *colorTheme, 0.68f, *this);
    makeupButton.setLookAndFeel (buttonLaf);
    makeupAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, controlId (track, numKnobs),
                                                                                               makeupButton);
    addAndMakeVisible (display);

    startTimer (refreshTimer, firstRefreshMs);
    // The SafePointer turns into nullptr if the panel is deleted within the 500 ms, so the delayed
    // redraw is then skipped.
    juce::Timer::callAfterDelay (startUpMs, [safe = juce::Component::SafePointer<SamplerFxCompPanel> (this)] {
        if (safe != nullptr)
            safe->updateDisp();
    });
}

SamplerFxCompPanel::~SamplerFxCompPanel()
{
    stopTimer (refreshTimer);
    makeupAttachment.reset();
    // The attachments are released in reverse order of creation, while the knobs they are bound to
    // still exist.
    for (auto a = knobAttachments.rbegin(); a != knobAttachments.rend(); ++a)
        a->reset();
    makeupButton.setLookAndFeel (nullptr);
    for (size_t i = 0; i < (size_t) numKnobs; ++i)
    {
        knobs[i].setLookAndFeel (nullptr);
        captions[i].setLookAndFeel (nullptr);
    }
}

void SamplerFxCompPanel::updateDisp()
{
    display.setThreshAndRatio ((float) knobs[thresh].getValue(), (float) knobs[ratio].getValue());
}

void SamplerFxCompPanel::timerCallback (int timerID)
{
    // Only stops the timer: it marks a pending refresh and triggers no work of its own.
    stopTimer (timerID);
}

void SamplerFxCompPanel::resized()
{
    const auto b = getLocalBounds().toFloat();
    const float x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    const float m = juce::jmax (0.03f * h, 1.0f);
    const float B = juce::jmax (w - 2.0f * m, 0.0f), X = x + m;

    const float s = juce::jmin (0.32f * h, h);
    const float a = juce::jmax (h - 2.0f - s, 0.0f);
    const float d = a - juce::jmin (juce::jmax (0.05f * a, 1.0f), a);
    const float f = 0.02f * d;

    // The left column is 28.2 % of the inner width, and the right column is at most as wide, so
    // the display gets the middle. With B = 300, k ≈ 84.6 and the display is about 123 wide.
    const float k = juce::jmin (0.282f * B, B);
    const float v = juce::jmax (k - 2.0f * f, 0.0f);
    const float vr = juce::jmin (v, B - k);
    const float leftX = X + f, rightX = X + B + f - vr, rightW = juce::jmax (vr - 2.0f * f, 0.0f);

    const float r0 = y + 1.0f + 2.5f * f, t = juce::jmax (d - 5.0f * f, 0.0f);
    const float p = juce::jmin (0.46f * t, t), q = juce::jmin (t - p, p);
    // Each column holds two rows in the height t: the first caption at the top with its knob in
    // the lower 54 % of p, and the second pair aligned to the bottom of t.
    auto placeRows = [&] (Knob first, Knob second, float cx, float width) {
        captions[(size_t) first].setBounds (RectF (cx, r0, width, 0.4f * p).toNearestInt());
        knobs[(size_t) first].setBounds (RectF (cx, r0 + 0.46f * p, width, 0.54f * p).toNearestInt());
        captions[(size_t) second].setBounds (RectF (cx, r0 + t - q, width, 0.4f * q).toNearestInt());
        knobs[(size_t) second].setBounds (RectF (cx, r0 + t - 0.54f * q, width, 0.54f * q).toNearestInt());
    };
    placeRows (thresh, ratio, leftX, v);
    placeRows (outGain, mix, rightX, rightW);

    const float g = 0.03f * (B - k - vr);
    display.setBounds (RectF (X + k + g, y + 2.0f, juce::jmax (B - k - vr - 2.0f * g, 0.0f), d - 2.0f).toNearestInt());

    const float N = juce::jmax (s - 2.0f, 0.0f);
    const float O = juce::jmin (juce::jmax (0.03f * N, 1.0f), N);
    const float T = y + 1.0f + h - s + O;
    // The lower strip has three cells of 32.5 % width, centred (bx = X + 3.75 for B = 300). Attack
    // and Release fill cells 0 and 1, and the switch sits inside cell 2 starting at 2.09 × Q.
    const float Q = 0.325f * B, bx = X + (B - 3.0f * Q) / 2.0f;
    const float R = 0.1f * Q, W = juce::jmax (Q - 2.0f * R, 0.0f);
    const float M = N - O, M2 = M - juce::jmin (juce::jmax (0.045f * M, 1.0f), M);
    const float U = juce::jmax (M2 - 1.0f, 0.0f), V = juce::jmin (0.38f * U, U);
    for (int cell = 0; cell < 2; ++cell)
    {
        const auto kk = (size_t) (cell == 0 ? attack : release);
        const float cx = bx + (float) cell * Q + R;
        captions[kk].setBounds (RectF (cx, T + 0.5f, W, V).toNearestInt());
        // The caption takes the top 38 % of the cell height; the knob fills the remainder after a
        // 9 % gap.
        knobs[kk].setBounds (RectF (cx, T + 0.5f + V + 0.09f * (U - V), W, 0.91f * (U - V)).toNearestInt());
    }
    makeupButton.setBounds (RectF (bx + 2.09f * Q, T + 0.24f * M2, 0.82f * Q, 0.52f * M2).toNearestInt());
}
