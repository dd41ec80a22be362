/*
 * Builds and lays out the pitch section of a track's main page: one modulatable knob and caption
 * per knob definition, the choke group menu, and a toggle button that opens the slice start/end
 * editor in a callout. The knob attachments, the choke attachment and the slice frame all use the
 * clamped track index. setValueTree rebinds the knobs, and stepPrmStateChanged disables each knob
 * whose step lane is on. A closed command from the callout unticks the edit button after a short
 * timer, and the destructor dismisses a callout that is still open.
 */
#include "gui/grid/SamplerPitchPanel.h"

#include "gui/base/VxWidgetHosts.h"
#include "gui/laf/VxFonts.h"

namespace
{
// The slice frame's size as shares of the editor's size; for a 1000 x 600 editor the frame is 800
// x 108.
constexpr float editorWidthShare = 0.8f, editorHeightShare = 0.18f;
const juce::Colour calloutFill (0xff101010), calloutOutline (0xff757575);
// The colour ids under which the callout box keeps its fill and outline colours.
constexpr int calloutFillId = 0x1000af0, calloutOutlineId = 0x1000af1;

/** One line of text as a filled path, left and vertically centred in `area`. */
juce::Path textPath (const juce::String& text, juce::Rectangle<float> area, float height)
{
    juce::GlyphArrangement glyphs;
    // The height is at least 1 so that a collapsed area still gives a valid font.
    const juce::Font font (juce::Font (getMedFont()).withHeight (juce::jmax (height, 1.0f)).boldened());
    // This allows a single line only; the text may be squeezed to 80% of its width before it is
    // cut.
    glyphs.addFittedText (font, text, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                          juce::Justification::centredLeft, 1, 0.8f);
    juce::Path p;
    glyphs.createPath (p);
    return p;
}
} // namespace

SamplerPitchPanel::SamplerPitchPanel (int track, juce::AudioProcessorValueTreeState& state,
                                      juce::OwnedArray<MyAudioThumbnail>& thumbs, MasterData& d)
    : trackIndex (samplerkit::clampTrack (track)), thumbnails (thumbs), data (d)
{
    // Every definition gets a caption, including the unattached "----" one, so that captions,
    // knobs and knobDefs share one index.
    for (size_t k = 0; k < knobDefs.size(); ++k)
        samplerkit::setupCaption (captions[k], knobDefs[k].caption, *baseLaf, *this);

    for (size_t k = 0; k < knobDefs.size(); ++k)
    {
        knobs[k] = std::make_unique<VxModulatableKnob> (2);
        samplerkit::setupKnob (*knobs[k], knobDefs[k].caption, *colorTheme, *this);
        // A definition without a suffix gets a knob but no parameter; resized gives it empty
        // bounds.
        if (knobDefs[k].suffix != nullptr)
            knobs[k]->setAttachments (state, emptyTree, samplerkit::head (trackIndex, knobDefs[k].suffix), trackIndex);
    }
    // The bipolar flag and value text are set only after the knobs are built and attached.
    applyKnobRules();

    for (auto* caption : { &chokeCaption, &startEndCaption })
    {
        caption->setFill (juce::Colour (captionColour));
        caption->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*caption);
    }

    addAndMakeVisible (chokeMenu);
    chokeMenu.setTooltip ("Selects the choke group");
    chokeMenu.getProperties().set (VxProps::fontsize, 0.71);
    chokeMenu.getProperties().set (VxProps::arrowsize, 0.2);
    chokeMenu.setLookAndFeel (menuLaf);
    chokeMenu.setColour (juce::ComboBox::backgroundColourId, colorTheme->selOffBgColor);
    chokeMenu.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff4a4a4a));
    chokeMenu.setColour (juce::ComboBox::textColourId, juce::Colour (0xffe0e0e0));
    // Item ids start at 1 because id 0 means no selection in a ComboBox: "None" is id 1 and groups
    // 1..8 are ids 2..9.
    chokeMenu.addItem ("None", 1);
    for (int i = 1; i <= 8; ++i)
        chokeMenu.addItem (juce::String (i), i + 1);
    chokeMenu.baseColor = colorTheme->selOffBgColor;
    chokeMenu.amount = 0.09f;
    chokeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        state, samplerkit::head (trackIndex, "s"), chokeMenu);

    addAndMakeVisible (editButton);
    editButton.setButtonText ("EDIT");
    editButton.getProperties().set (VxProps::fontsize, 0.68);
    editButton.getProperties().set (VxProps::cornerfactor, 2.0);
    editButton.getProperties().set (VxProps::fontface, "Medium");
    samplerkit::setupSelectorColours (editButton, *colorTheme);
    editButton.setLookAndFeel (buttonLaf);
    editButton.setClickingTogglesState (true);
    // Only the click that turns the toggle on opens the editor. The click that turns it off does
    // nothing, and the timer unticks it without notification, so onClick does not run again.
    editButton.onClick = [this]
    {
        if (editButton.getToggleState())
            strtEndEditButtonClicked();
    };

    // From here on, a closed command may start the untick timer.
    isLive = true;
}

SamplerPitchPanel::~SamplerPitchPanel()
{
    // Cleared first so that a closed command arriving during teardown cannot restart the timer.
    isLive = false;
    stopTimer();
    // The box goes with the page; freeing it on its next turn destroys the frame, which
    // stores a range still waiting to be written and tells nobody (its owner pointer is safe).
    if (auto* box = editorBox.getComponent())
    {
        box->setVisible (false);
        box->exitModalState (0);
    }
    // The attachment is released while the menu it drives still exists.
    chokeAttachment.reset();
    chokeMenu.setLookAndFeel (nullptr);
    editButton.setLookAndFeel (nullptr);
    for (auto& c : captions)
        c.setLookAndFeel (nullptr);
}

void SamplerPitchPanel::applyKnobRules()
{
    for (size_t k = 0; k < knobDefs.size(); ++k)
    {
        if (knobDefs[k].suffix == nullptr)
            continue;
        // Skips unattached definitions, which have no parameter to format.
        if (knobDefs[k].bipolar)
            knobs[k]->mainKnob.getProperties().set (VxProps::biflag, 1);
        samplerkit::applyValueText (knobs[k]->mainKnob, knobDefs[k].text);
    }
}

void SamplerPitchPanel::setValueTree (juce::ValueTree root)
{
    // Kept for the slice frame that strtEndEditButtonClicked builds.
    tree = root;
    const auto prm = samplerkit::paramTree (root, trackIndex);
    for (size_t k = 0; k < knobDefs.size(); ++k)
        if (knobDefs[k].suffix != nullptr)
            knobs[k]->setValueTree (prm, samplerkit::head (trackIndex, knobDefs[k].suffix), trackIndex);
    // Applied again because the knobs have just been rebound to the new tree.
    applyKnobRules();
}

void SamplerPitchPanel::stepPrmStateChanged()
{
    for (size_t k = 0; k < knobDefs.size(); ++k)
    {
        // A definition with lockLane -1, such as Fine, is never locked.
        if (knobDefs[k].lockLane < 0)
            continue;
        const bool locked = samplerkit::stepLaneOn (data, trackIndex, knobDefs[k].lockLane);
        captions[k].setEnabled (! locked);
        knobs[k]->setEnabled (! locked);
    }
}

void SamplerPitchPanel::strtEndEditButtonClicked()
{
    auto* editor = VxEditorLink::findEditor (*this);
    // Without an editor no callout opens, and the button is left toggled on.
    if (editor == nullptr)
        return;

    auto frame = std::make_unique<SamplerSliceFrame> (*this, trackIndex, tree, thumbnails, false, 0);
    const auto editorSize = VxEditorLink::editorSizeIn (*this, *editor);
    frame->setSize ((int) (editorWidthShare * editorSize.x), (int) (editorHeightShare * editorSize.y));
    // The callout is anchored to the edit button's bounds inside the editor.
    auto& box = VxEditorLink::launchCallOut (std::move (frame), editButton, editButton.getLocalBounds(), *editor);
    box.setColour (calloutFillId, calloutFill);
    box.setColour (calloutOutlineId, calloutOutline);
    // Held as a SafePointer, so it reads null once the box is gone.
    editorBox = &box;
}

void SamplerPitchPanel::handleCommandMessage (int commandId)
{
    if (commandId == SamplerSliceFrame::cmdClosed && isLive)
        startTimer (editorClosedMs);
}

void SamplerPitchPanel::timerCallback()
{
    stopTimer();
    editButton.setToggleState (false, juce::dontSendNotification);
}

void SamplerPitchPanel::resized()
{
    const auto bounds = getLocalBounds().toFloat();
    const float x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    // An outer margin of 3% of the height, at least 1 px. Four equal columns share the remaining
    // width, and the two rows each take half the height. For h = 100, Hs is 48.
    const float m1 = juce::jmax (0.03f * h, 1.0f);
    const float X0 = x + m1, Wi = juce::jmax (w - 2.0f * m1, 0.0f), cW = Wi / 4.0f;
    const float Y1 = y + 1.0f, H = juce::jmax (h, 0.0f), Hs = juce::jmax (H / 2.0f - 2.0f, 0.0f);
    const float rowTop[2] = { Y1, Y1 + H / 2.0f };
    auto columnLeft = [&] (int column) { return X0 + (float) column * cW; };

    // For Hs = 48: l = 1.92, rH = 44.16 and kH = 30.9, so the knob fills the lower 70% of its cell
    // and the caption sits above it.
    const float l = juce::jmax (0.04f * Hs, 1.0f), rH = juce::jmax (Hs - 2.0f * l, 0.0f), kH = 0.7f * rH;
    const float m2 = juce::jmax (0.05f * cW, 1.0f), cw = juce::jmax (cW - 2.0f * m2, 0.0f);
    for (size_t k = 0; k < knobDefs.size(); ++k)
    {
        const auto& def = knobDefs[k];
        // An unplaced definition is given empty bounds so that it stays hidden.
        if (def.row < 0)
        {
            captions[k].setBounds ({});
            knobs[k]->setBounds ({});
            continue;
        }
        const float left = columnLeft (def.column), top = rowTop[def.row] + l;
        samplerkit::place (captions[k], left + m2 + 1.0f, top + 1.0f, juce::jmax (cw - 2.0f, 0.0f), juce::jmax (rH - 2.0f - kH, 0.0f));
        samplerkit::place (*knobs[k], left + m2 + 0.05f * cw, top + rH - kH, 0.9f * cw, kH);
    }

    // Lower row, columns 3 and 4: caption over control.
    const float V = juce::jmax (cW - 2.0f, 0.0f), U = juce::jmax (Hs - 0.22f * Hs, 0.0f), t = 0.41f * U;
    const float boxTop = rowTop[1] + 0.11f * Hs;
    const float Z = juce::jmin (0.1f * V, V), b = juce::jmax (1.0f, 0.1f * (U - t));
    const float textH = t - juce::jmin (juce::jmax (1.0f, 0.1f * t), t);

    const float editLeft = columnLeft (2) + 1.0f;
    startEndCaption.setPath (textPath ("Start/End", { editLeft + Z, boxTop, V - Z, textH }, 0.75f * textH));
    samplerkit::place (editButton, editLeft + Z, boxTop + t + b, juce::jmax (V - 2.0f * Z, 0.0f), juce::jmax (U - t - 2.0f * b, 0.0f));

    const float chokeLeft = columnLeft (3) + 1.0f;
    chokeCaption.setPath (textPath ("Choke", { chokeLeft + Z, boxTop, V - Z, textH }, 0.86f * textH));
    // The menu copies the edit button's y and height so both controls line up, so the edit button
    // must be placed first.
    chokeMenu.setBounds (samplerkit::toPixels ({ chokeLeft + 0.13f * V, 0.0f, juce::jmax (V - 0.26f * V, 0.0f), 0.0f })
                             .withY (editButton.getY())
                             .withHeight (editButton.getHeight()));
}
