/*
 * Draws one track's sample slot: an outlined frame, and inside it either "Empty" or the waveform
 * of the chosen slice of one of the shared thumbnails, with a speaker icon shown on hover.
 * setValueTree reads the slot and slice bounds from the track's settings node. A "slice" drag
 * dropped here is written back through assignNewSlice. When the track already holds a slot, the
 * drop first waits for a modal confirm window, and it takes effect only when that window returns
 * 1. A press triggers the track through the editor and moves the grid focus to it.
 */
#include "gui/grid/GridTrkUnitSamplePanel.h"

#include "gui/base/MyAudioThumbnail.h"
#include "gui/base/VxWidgetHosts.h"
#include "gui/grid/GridHosts.h"
#include "gui/grid/GridStepKit.h"
#include "gui/laf/VxComponentProps.h"
#include "gui/laf/VxFonts.h"
#include "params/VxStateTreeSchema.h"
#include "plugin/PluginProcessor.h"

namespace
{
const juce::Colour frameColour (0xff454545), frameDropColour (0xffffffff), iconColour (0x90ffffff),
    emptyTextColour (0xff4a4a4a);
constexpr float frameCorner = 2.0f, iconInset = 0.15f, waveInset = 0.05f, waveBrighten = 0.3f, textShare = 0.5f;
constexpr int confirmDrop = 35, confirmWidth = 292, confirmHeight = 100;

/** A loudspeaker with three sound rays, drawn in a 40 x 40 box. */
juce::Path auditionIcon()
{
    juce::Path p;
    p.addRectangle (4.0f, 15.0f, 7.0f, 10.0f);
    p.startNewSubPath (11.0f, 15.0f);
    p.lineTo (20.0f, 7.0f);
    p.lineTo (20.0f, 33.0f);
    p.lineTo (11.0f, 25.0f);
    p.closeSubPath();
    juce::Path rays;
    rays.addCentredArc (21.0f, 20.0f, 5.0f, 7.0f, 0.0f, 0.35f * juce::MathConstants<float>::pi,
                        0.65f * juce::MathConstants<float>::pi, true);
    rays.startNewSubPath (29.0f, 12.0f);
    rays.lineTo (34.0f, 8.0f);
    rays.startNewSubPath (30.0f, 20.0f);
    rays.lineTo (37.0f, 20.0f);
    rays.startNewSubPath (29.0f, 28.0f);
    rays.lineTo (34.0f, 32.0f);
    // The rays are stroked into outlines before they are added, so a single fill of iconPath shows
    // them as lines two units wide.
    juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (rays, rays);
    p.addPath (rays);
    return p;
}

float numberOf (const juce::ValueTree& t, const juce::Identifier& id)
{
    // A missing property reads as -1, and text that is not a number reads as 0 through
    // getFloatValue; callers treat a negative value as unset.
    return t.getProperty (id, -1).toString().getFloatValue();
}
} // namespace

GridTrkUnitSamplePanel::GridTrkUnitSamplePanel (int track, juce::OwnedArray<MyAudioThumbnail>& thumbnails)
    : trk (track),
      letter (vx::stateTree::trackLetter (track + 1)),
      thumbs (thumbnails),
      slicePrefix ("D_" + letter + "_"),
      rangePrefix ("F_" + letter + "_")
{
    addAndMakeVisible (framePath);
    framePath.setFill (frameColour);
    // The icon starts hidden, and like the frame it lets clicks pass through, so the panel's own
    // mouse handlers receive them.
    addChildComponent (iconPath);
    iconPath.toFront (false);
    iconPath.setFill (iconColour);
    iconPath.setInterceptsMouseClicks (false, false);
    framePath.setInterceptsMouseClicks (false, false);
}

GridTrkUnitSamplePanel::~GridTrkUnitSamplePanel()
{
    // Deleting a modal window ends its modal state: the callback then finds this slot gone.
    confirmWindow.reset();
}

juce::ValueTree GridTrkUnitSamplePanel::trackSettings() const
{
    namespace st = vx::stateTree;
    return gridkit::trackSettingChild (valueTree, st::trackTreeType (trk + 1));
}

juce::Colour GridTrkUnitSamplePanel::getFrameFill() const
{
    return framePath.getFill().colour;
}

void GridTrkUnitSamplePanel::setFrameFill (juce::Colour c)
{
    framePath.setFill (c);
}

void GridTrkUnitSamplePanel::resized()
{
    const auto b = getLocalBounds().toFloat();
    dispArea = { b.getX() + 1.0f, b.getY() + 1.0f, juce::jmax (b.getWidth() - 2.0f, 0.0f), juce::jmax (b.getHeight() - 2.0f, 0.0f) };

    // The frame is a one-pixel stroke of a rounded rectangle inset one pixel on each side, so the
    // stroke, centred on that edge, stays inside the bounds.
    juce::Path frame;
    frame.addRoundedRectangle (dispArea, frameCorner);
    juce::Path stroked;
    juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt).createStrokedPath (stroked, frame);
    framePath.setPath (stroked);

    auto icon = auditionIcon();
    // The icon is fitted into the display area after an inset of 15% of its height: a 98 x 28 area
    // gives an 89.6 x 19.6 box, and the icon scales to fit that height and is centred in it.
    const auto iconArea = dispArea.reduced (iconInset * dispArea.getHeight());
    // An empty area is skipped, so the icon is never scaled down to nothing.
    if (! iconArea.isEmpty())
        icon.applyTransform (icon.getTransformToScaleToFit (iconArea, true));
    iconPath.setPath (icon);
}

void GridTrkUnitSamplePanel::setValueTree (juce::ValueTree tree)
{
    valueTree = tree;
    const auto settings = trackSettings();
    if (! settings.isValid())
        return;

    const float start = numberOf (settings, slicePrefix + "slp1");
    // end is raised to start when it is smaller: slp1 0.4 with slp2 0.2 shows 0.4..0.4. Both ends
    // are then capped at 1 below, so 1.3 shows as 1.
    const float end = juce::jmax (numberOf (settings, slicePrefix + "slp2"), start);
    const int slot = settings.getProperty (slicePrefix + "slu", -1).toString().getIntValue();
    // A slot beyond the eight thumbnails would index past them: such a state shows nothing new.
    if (start < 0.0f || end < 0.0f || ! juce::isPositiveAndBelow (slot, numSlots))
        return;
    shownSlot = slot;
    sliceStart = juce::jmin (start, 1.0f);
    sliceEnd = juce::jmin (end, 1.0f);
    repaint();
}

//==============================================================================
void GridTrkUnitSamplePanel::paint (juce::Graphics& g)
{
    const auto area = dispArea.toNearestInt();
    // "Empty" is painted only while both slice ends are negative.
    if (sliceStart < 0.0f && sliceEnd < 0.0f)
        paintIfNoFileLoaded (g, area);
    else
        paintIfFileLoaded (g, area);
}

void GridTrkUnitSamplePanel::paintIfNoFileLoaded (juce::Graphics& g, juce::Rectangle<int> area)
{
    g.setColour (emptyTextColour);
    g.setFont (juce::Font (VxFonts::forName ("Medium")).withHeight ((float) (int) (textShare * (float) area.getHeight())).boldened());
    g.drawFittedText ("Empty", area, juce::Justification::centred, 1);
}

void GridTrkUnitSamplePanel::paintIfFileLoaded (juce::Graphics& g, juce::Rectangle<int> area)
{
    // OwnedArray's operator[] returns null for an index out of range, so a missing thumbnail
    // paints nothing.
    auto* thumb = thumbs[shownSlot];
    if (thumb == nullptr)
        return;
    const double len = thumb->getTotalLength();
    g.setColour (colorTheme->sampleSlotColors[(size_t) shownSlot].brighter (waveBrighten));
    const auto wave = area.reduced ((int) (waveInset * (float) area.getWidth()), 0);
    // Slice ends are fractions of the file's length: for a 4-second file, a slice of 0.25..0.5
    // draws 1 s to 2 s of channel 0.
    thumb->drawChannel (g, wave, len * sliceStart, len * sliceEnd, 0, 1.0f);
}

//==============================================================================
void GridTrkUnitSamplePanel::mouseEnter (const juce::MouseEvent&)
{
    // The audition icon appears only once a slice start has been set.
    if (sliceStart >= 0.0f)
        iconPath.setVisible (true);
}

void GridTrkUnitSamplePanel::mouseExit (const juce::MouseEvent&) { iconPath.setVisible (false); }

void GridTrkUnitSamplePanel::mouseDown (const juce::MouseEvent&)
{
    if (auto* editor = VxEditorLink::findEditorHost (*this))
        editor->triggerGridTrack (trk);
    GridHostLink::focusTrack (*this, trk);
}

//==============================================================================
bool GridTrkUnitSamplePanel::isInterestedInDragSource (const SourceDetails& details)
{
    return details.description.toString() == "slice";
}

void GridTrkUnitSamplePanel::itemDragEnter (const SourceDetails&) { setFrameFill (frameDropColour); }

void GridTrkUnitSamplePanel::itemDragExit (const SourceDetails&) { setFrameFill (frameColour); }

bool GridTrkUnitSamplePanel::readSlice (const SourceDetails& details, DroppedSlice& slice)
{
    const auto* source = details.sourceComponent.get();
    if (source == nullptr || details.description.toString() != "slice")
        return false;
    // Slot, start and end are read from properties on the dragged component. Start and end are
    // clamped to 0..1, so 1.2 becomes 1, and a missing end means the whole file. A slot outside
    // 0..numSlots-1 rejects the drop.
    slice.slot = VxProps::getInt (*source, VxProps::slu, 0);
    if (! juce::isPositiveAndBelow (slice.slot, numSlots))
        return false;
    slice.start = juce::jlimit (0.0f, 1.0f, VxProps::getFloat (*source, VxProps::slp1, 0.0f));
    slice.end = juce::jlimit (0.0f, 1.0f, VxProps::getFloat (*source, VxProps::slp2, 1.0f));
    return true;
}

void GridTrkUnitSamplePanel::itemDropped (const SourceDetails& details)
{
    // Everything the drop needs is taken now: the source may be gone before the user answers.
    DroppedSlice slice;
    if (! readSlice (details, slice))
    {
        // A rejected drop puts the frame back to its normal colour, since itemDragEnter had
        // switched it to the drop colour.
        setFrameFill (frameColour);
        return;
    }
    const auto settings = trackSettings();
    if (! settings.isValid())
        return;

    // A missing or negative stored slot means the track is free, so the slice is assigned without
    // asking.
    if (settings.getProperty (slicePrefix + "slu", -1).toString().getIntValue() < 0)
    {
        assignNewSlice (slice);
        return;
    }

    confirmWindow = std::make_unique<ConfirmWindow>();
    confirmWindow->setOpaque (false);
    const auto framePos = framePath.getScreenPosition();
    confirmWindow->setBounds (framePos.x, framePos.y + confirmDrop, confirmWidth, confirmHeight);
    // The framework calls back after the window (and maybe this slot) is gone.
    juce::Component::SafePointer<GridTrkUnitSamplePanel> safeThis (this);
    // The window is modal but not deleted when it is dismissed; this panel owns it through
    // confirmWindow and releases it in the callback. A result of 1 accepts the drop, and any other
    // result only restores the frame colour.
    confirmWindow->enterModalState (true,
                                    juce::ModalCallbackFunction::create (
                                        [safeThis, slice] (int result)
                                        {
                                            auto* self = safeThis.getComponent();
                                            if (self == nullptr)
                                                return;
                                            if (result == 1)
                                                self->assignNewSlice (slice);
                                            else
                                                self->setFrameFill (frameColour);
                                            if (auto* w = self->confirmWindow.get())
                                                w->setVisible (false);
                                            self->confirmWindow.reset();
                                        }),
                                    false);
}

void GridTrkUnitSamplePanel::assignNewSlice (const DroppedSlice& slice)
{
    shownSlot = slice.slot;
    // The display changes only for a non-negative start, with end raised to start, while the
    // stored values keep the slice exactly as it was read.
    if (juce::jmax (slice.start, slice.end) >= 0.0f && slice.start >= 0.0f)
    {
        sliceStart = slice.start;
        sliceEnd = juce::jmax (slice.start, slice.end);
        repaint();
    }

    auto settings = trackSettings();
    if (settings.isValid())
    {
        settings.setProperty (slicePrefix + "slu", slice.slot, nullptr);
        settings.setProperty (slicePrefix + "slp1", slice.start, nullptr);
        settings.setProperty (slicePrefix + "slp2", slice.end, nullptr);
        // Each new slice also resets this track's F_ range to the full 0..1.
        settings.setProperty (rangePrefix + "a", 0.0f, nullptr);
        settings.setProperty (rangePrefix + "b", 1.0f, nullptr);
    }

    // Focus moves to this track before the host hears of the drop, and the frame colour is
    // restored last.
    GridHostLink::focusTrack (*this, trk);
    if (auto* host = GridHostLink::find<GridTrackHost> (*this))
        host->sliceDropped (trk);
    setFrameFill (frameColour);
}
