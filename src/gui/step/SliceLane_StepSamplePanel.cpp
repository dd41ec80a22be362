/*
 * Implements one step cell of a slice lane. It keeps an in-memory copy of the step's record (slot,
 * slice start and end, play range a and b), mirrored from the "stepmodetree" child of the state
 * tree, and uses it to draw the slot's waveform over the play region and to drive drag and drop,
 * the right-click menu, preview and the start/end editor. setValueTree must be called first: it
 * attaches the on/off button and, through loadStateFromVt, builds the key prefixes that treeRecord
 * and writeRecord depend on. Edits write the tree with writeRecord and copy the record into memory
 * with takeRecord. A move between cells writes the target, then posts cmdClearSource to the
 * source, which clears itself on a 100 ms timer.
 */
#include "gui/step/SliceLane_StepSamplePanel.h"

#include "gui/base/MyAudioThumbnail.h"
#include "gui/base/VxButtonSetup.h"
#include "gui/base/VxWidgetHosts.h"
#include "gui/grid/SampleEditMainPanel.h"
#include "gui/laf/VxComponentProps.h"

#include <cmath>

namespace
{
// Indexed only through unitPrefix, which clamps the unit, so unit 7 reads "E_".
const char* const unitPrefixes[] = { "A_", "B_", "C_", "D_", "E_" };
// Colour ids set on the start/end editor's callout box in strtEndEditButtonClicked.
constexpr int calloutFillId = 0x1000af0, calloutOutlineId = 0x1000af1;
constexpr juce::uint32 calloutFill = 0xff101010, calloutOutline = 0xff757575;
// Editor panel size as shares of the editor: a 1000 x 800 editor gives an 800 x 144 panel.
constexpr float editorWidthShare = 0.8f, editorHeightShare = 0.18f;
// For a 1000 x 800 editor the menu is at least 80 wide with 16-pixel items.
constexpr float menuWidthShare = 0.08f, menuItemHeightShare = 0.02f;
// Share of the control row given to the preview button. A 54-wide row gives b = 18; with the
// 3-pixel gap the preview is 15 wide and on/off is 36.
constexpr float previewShare = 0.35f;
constexpr float dragImageAlpha = 0.6f;
constexpr float emptyTextPointHeight = 10.0f;
// Keeps the drawn time range non-empty when the play region collapses to a point.
constexpr double minDrawnSeconds = 0.0001;
const juce::String tooltipText ("Left drag to move the step sample,  Left drag + ALT to duplicate,  Right-click to open the edit menu");

juce::String unitPrefix (int unit)
{
    return unitPrefixes[juce::jlimit (0, 4, unit)];
}

/** Every value of the record is read through its text; text that is no finite number reads as
    the fallback. */
float readFloat (const juce::var& v, float fallback)
{
    // A void var means the key is missing from the tree.
    if (v.isVoid())
        return fallback;
    const auto f = v.toString().getFloatValue();
    return std::isfinite (f) ? f : fallback;
}

// Only a missing value gets the fallback; text that is not a number reads as 0 through
// getIntValue.
int readInt (const juce::var& v, int fallback)
{
    return v.isVoid() ? fallback : v.toString().getIntValue();
}

// An array description is tagged by its first element and any other var by its text. An empty
// array gives an empty tag, which matches neither tag.
juce::String tagOf (const juce::var& description)
{
    if (const auto* list = description.getArray())
        return list->isEmpty() ? juce::String() : list->getReference (0).toString();
    return description.toString();
}
} // namespace

// identity is 10 * unit + step + 10, so unit 1 step 3 gives "23". isInterestedInDragSource uses it
// to turn away drags that carry the same identity.
SliceLane_StepSamplePanel::SliceLane_StepSamplePanel (int u, int s, juce::OwnedArray<MyAudioThumbnail>& thumbs)
    : unit (u), step (s), identity (juce::String (10 * u + s + 10)), led (s), thumbnails (thumbs)
{
    setTooltip (tooltipText);

    // Both buttons get the same look, toggling, font and colours. The preview button then
    // overrides its look, toggling and colours below.
    for (juce::TextButton* b : { (juce::TextButton*) &onOffButton, &previewButton })
    {
        addAndMakeVisible (b);
        b->setLookAndFeel (stepButtonLaf);
        b->setClickingTogglesState (true);
        b->getProperties().set (VxProps::fontsize, 1.05);
        b->getProperties().set (VxProps::fontface, "Medium");
        b->getProperties().set (VxProps::corner, 2);
        b->setColour (juce::TextButton::buttonOnColourId, colorTheme->selOnBgColor);
        b->setColour (juce::TextButton::buttonColourId, colorTheme->selOffBgColor);
        b->setColour (juce::TextButton::textColourOnId, colorTheme->selOnTextColor);
        b->setColour (juce::TextButton::textColourOffId, colorTheme->selOffTextColor);
    }

    onOffButton.onBaseColor = colorTheme->selOnBgColor;
    onOffButton.offBaseColor = colorTheme->selOffBgColor;
    onOffButton.onAmount = 0.2f;
    onOffButton.offAmount = 0.09f;
    onOffButton.setTooltip ("Step on/off");
    onOffButton.onClick = [this] { repaint(); };

    previewButton.setLookAndFeel (previewLaf);
    previewButton.setTooltip ("Previews the assigned sample");
    // The loop above made it toggle; the preview acts as a plain click.
    previewButton.setClickingTogglesState (false);
    previewButton.setColour (juce::TextButton::buttonOnColourId, colorTheme->selOnBgColor.darker (1.0f));
    previewButton.setColour (juce::TextButton::buttonColourId, colorTheme->selOnBgColor.brighter (0.1f));
    previewButton.onClick = [this] { previewButtonClicked(); };

    addAndMakeVisible (led);
    frame.setFill (colorTheme->stepCellColor);
    // The outline lets clicks through, so drags and the menu reach the cell underneath.
    frame.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (frame);
    // Back to front: LED, frame, on/off, preview.
    led.toBack();
    onOffButton.toFront (false);
    previewButton.toFront (false);

    // Set last; timerCallback checks it before touching state.
    alive = true;
}

SliceLane_StepSamplePanel::~SliceLane_StepSamplePanel()
{
    // Clears alive and stops both timers, so a pending reload or clear cannot run during teardown.
    alive = false;
    stopTimer (reloadTimer);
    stopTimer (clearTimer);
    if (auto* box = editorBox.getComponent())
        box->dismiss();
    // The shared look-and-feel members are declared after the buttons and so are destroyed first;
    // the buttons let go of them here.
    onOffButton.setLookAndFeel (nullptr);
    previewButton.setLookAndFeel (nullptr);
}

//==============================================================================
void SliceLane_StepSamplePanel::setValueTree (const juce::ValueTree& tree)
{
    // The on/off attachment is made only when the tree has the steps child. For unit 0, step 5 it
    // binds "B_C_A_S_a15".
    stateTree = tree;
    auto steps = stepsTree();
    if (steps.isValid())
        paramAttacher->attachToButton (steps, "B_C_" + unitPrefix (unit) + "S_a" + juce::String (10 + step), true, onOffButton,
                                       true);
    loadStateFromVt();
}

// Maps the play fractions into the slice. Slice 0.2..0.6 with play 0.25..0.5 gives span 0.4 and
// region 0.3..0.4. jmax keeps the end at or after the start.
juce::Range<float> SliceLane_StepSamplePanel::playRegion() const noexcept
{
    const auto span = sliceEnd - sliceStart;
    const auto start = sliceStart + playStart * span;
    return { start, juce::jmax (start, sliceStart + playEnd * span) };
}

// The play range is always taken. The slice is taken only for slots 0..7 with a non-negative
// start, and sliceEnd is raised to at least sliceStart. Slot 9, for example, leaves the cell
// empty.
void SliceLane_StepSamplePanel::takeRecord (int newSlot, float start, float end, float a, float b)
{
    playStart = a;
    playEnd = juce::jmax (a, b);
    // A damaged state may hold any slot: only the eight slots have a sample to draw or play.
    if (newSlot >= 0 && newSlot < numSlots && start >= 0.0f && juce::jmax (start, end) >= 0.0f)
    {
        slot = newSlot;
        sliceStart = start;
        sliceEnd = juce::jmax (start, end);
    }
    else
    {
        slot = -1;
        sliceStart = sliceEnd = -1.0f;
    }
    // Keeps the preview button's enablement in step with hasSlice.
    refreshPreviewButton();
}

// SliceRecord fields run start, end, a, b, slot, while takeRecord takes the slot first. Missing
// keys read as slot -1, start -1, end -1, a 0 and b 1.
SliceRecord SliceLane_StepSamplePanel::treeRecord() const
{
    const auto steps = stepsTree();
    const auto key = [] (const juce::String& prefix, const char* name) { return juce::Identifier (prefix + name); };
    return { readFloat (steps[key (slicePrefix, "slp1")], -1.0f), readFloat (steps[key (slicePrefix, "slp2")], -1.0f),
             readFloat (steps[key (rangePrefix, "a")], 0.0f), readFloat (steps[key (rangePrefix, "b")], 1.0f),
             readInt (steps[key (slicePrefix, "slu")], -1) };
}

void SliceLane_StepSamplePanel::loadStateFromVt()
{
    // Builds the prefixes that every tree read and write uses. Unit 1, step 5 gives "B_A_B_105_"
    // and "B_B_B_105_". Until this runs, both prefixes are empty.
    const auto nnn = juce::String (100 + step);
    slicePrefix = "B_A_" + unitPrefix (unit) + nnn + "_";
    rangePrefix = "B_B_" + unitPrefix (unit) + nnn + "_";

    // Without the steps child, the cell falls back to empty with the full play range.
    if (stepsTree().isValid())
    {
        const auto [s, e, a, b, u] = treeRecord();
        takeRecord (u, s, e, a, b);
    }
    else
        takeRecord (-1, -1.0f, -1.0f, 0.0f, 1.0f);
    repaint();
}

// Values are stored as numbers; readFloat and readInt later read them back through their text.
void SliceLane_StepSamplePanel::writeRecord (juce::ValueTree& steps, int newSlot, double start, double end, double a, double b)
{
    steps.setProperty (slicePrefix + "slu", newSlot, nullptr);
    steps.setProperty (slicePrefix + "slp1", start, nullptr);
    steps.setProperty (slicePrefix + "slp2", end, nullptr);
    steps.setProperty (rangePrefix + "a", a, nullptr);
    steps.setProperty (rangePrefix + "b", b, nullptr);
}

// Re-reads a and b after a write, so the in-memory play range matches the tree; playEnd is raised
// to at least playStart.
void SliceLane_StepSamplePanel::readBackPlayRange (const juce::ValueTree& steps)
{
    const auto a = readFloat (steps[juce::Identifier (rangePrefix + "a")], 0.0f);
    const auto b = readFloat (steps[juce::Identifier (rangePrefix + "b")], 1.0f);
    playStart = a;
    playEnd = juce::jmax (a, b);
}

// Writes the empty record. With reload false, only the tree changes and the drawn cell keeps its
// old record.
void SliceLane_StepSamplePanel::clearAssignedSlice (bool reload)
{
    auto steps = stepsTree();
    if (! steps.isValid())
        return;
    writeRecord (steps, -1, -1.0, -1.0, 0.0, 1.0);
    if (reload)
        loadStateFromVt();
}

// Copies the tree's record, not the in-memory one, into the lane's shared buffer.
void SliceLane_StepSamplePanel::copyAssignedStates()
{
    auto* lane = findParentComponentOfClass<SliceLaneCopyHost>();
    if (lane == nullptr || ! stepsTree().isValid())
        return;
    lane->copyBuffer() = treeRecord();
}

// Memory is updated even without a tree. The tree is written only when the steps child exists, and
// the play range is then read back from it.
void SliceLane_StepSamplePanel::setCopiedStates (SliceRecord record)
{
    const auto [s, e, a, b, u] = record;
    takeRecord (u, s, e, a, b);
    auto steps = stepsTree();
    if (steps.isValid())
    {
        writeRecord (steps, u, s, e, a, b);
        readBackPlayRange (steps);
    }
    repaint();
}

//==============================================================================
bool SliceLane_StepSamplePanel::isInterestedInDragSource (const SourceDetails& details)
{
    // A cell never takes its own drag, enabled or not: the move would clear what it just took.
    if (details.sourceComponent.get() == this)
        return false;
    // Turns away a cell drag whose identity, element 1, equals this cell's.
    if (const auto* list = details.description.getArray(); list != nullptr && list->size() > 1
                                                           && list->getReference (1).toString() == identity)
        return false;
    // A disabled cell answers true for any tag; itemDropped still writes only for the two known
    // tags.
    if (! isEnabled())
        return true;
    const auto tag = tagOf (details.description);
    return tag == sliceTag || tag == cellTag;
}

void SliceLane_StepSamplePanel::itemDragEnter (const SourceDetails& details)
{
    // Lights the frame white only for a drop this cell would take.
    if (isInterestedInDragSource (details))
        setFrameColour (juce::Colours::white);
}

void SliceLane_StepSamplePanel::itemDragExit (const SourceDetails&)
{
    setFrameColour (frameColour());
}

void SliceLane_StepSamplePanel::itemDropped (const SourceDetails& details)
{
    // The modifiers are read at drop time; ALT turns a move into a copy.
    const auto mods = juce::ModifierKeys::getCurrentModifiers();
    auto* source = details.sourceComponent.get();
    if (source == nullptr || ! isInterestedInDragSource (details))
        return;

    const auto tag = tagOf (details.description);
    bool written = false;
    if (tag == sliceTag)
    {
        // A slicer drop without a tree restores the frame and stops. The cell path instead reaches
        // afterAssignment, which restores it.
        if (! stepsTree().isValid())
        {
            setFrameColour (frameColour());
            return;
        }
        written = assignNewSlice (details, false);
    }
    else if (tag == cellTag)
        written = assignNewSlice (details, true);

    // A move empties its source only once this step really holds the slice.
    if (written && ! mods.isAltDown())
        source->postCommandMessage (cmdClearSource);
}

bool SliceLane_StepSamplePanel::assignNewSlice (const SourceDetails& details, bool fromCell)
{
    auto steps = stepsTree();
    bool written = false;
    if (! fromCell)
    {
        auto* source = details.sourceComponent.get();
        if (source != nullptr && steps.isValid())
        {
            const auto& props = source->getProperties();
            const auto u = readInt (props.getWithDefault (VxProps::slu, 0), 0);
            const auto s = props.getWithDefault (VxProps::slp1, 0.0).toString().getDoubleValue();
            const auto e = props.getWithDefault (VxProps::slp2, 1.0).toString().getDoubleValue();
            writeRecord (steps, u, s, e, 0.0, 1.0);
            takeRecord (u, (float) s, (float) e, 0.0f, 1.0f);
            readBackPlayRange (steps);
            written = true;
        }
    }
    else if (const auto* list = details.description.getArray(); steps.isValid() && list != nullptr && list->size() == descriptionSize)
    {
        // Elements 2 to 6 are the slot, slice start, slice end, a and b.
        const auto text = [list] (int i) { return list->getReference (i).toString(); };
        const auto u = text (2).getIntValue();
        const auto s = text (3).getDoubleValue(), e = text (4).getDoubleValue();
        const auto a = text (5).getDoubleValue(), b = text (6).getDoubleValue();
        writeRecord (steps, u, s, e, a, b);
        takeRecord (u, (float) s, (float) e, (float) a, (float) b);
        readBackPlayRange (steps);
        written = true;
    }

    // Runs whether or not anything was written, so the frame colour is restored and the hosts are
    // notified either way.
    afterAssignment();
    return written;
}

void SliceLane_StepSamplePanel::afterAssignment()
{
    // The grid is told about the focus change before the drop itself, then the lane is told the
    // sample was assigned.
    if (auto* grid = findParentComponentOfClass<SliceLaneGridHost>())
    {
        grid->trkFocusChanged (unit);
        grid->sliceDropped (unit);
    }
    setFrameColour (frameColour());
    if (auto* lane = findParentComponentOfClass<SliceLaneCopyHost>())
        lane->sliceSampAssigned (unit);
    repaint();
}

// Built from the tree rather than memory: tag, identity, slot, start, end, a, b, which is seven
// elements, matching descriptionSize.
juce::var SliceLane_StepSamplePanel::dragDescription() const
{
    const auto [s, e, a, b, u] = treeRecord();
    juce::Array<juce::var> list { cellTag, identity, juce::String (u), juce::String (s), juce::String (e), juce::String (a),
                                  juce::String (b) };
    return list;
}

//==============================================================================
void SliceLane_StepSamplePanel::mouseEnter (const juce::MouseEvent&)
{
    if (hasSlice())
        setMouseCursor (juce::MouseCursor::UpDownLeftRightResizeCursor);
}

void SliceLane_StepSamplePanel::mouseDown (const juce::MouseEvent& e)
{
    // A right click opens the menu and sets no drag cursor.
    if (e.mods.isRightButtonDown())
    {
        openMenu();
        return;
    }
    if (e.mods.isLeftButtonDown() && hasSlice())
        setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

void SliceLane_StepSamplePanel::mouseDrag (const juce::MouseEvent& e)
{
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    // Starts no drag while one is active, so later drag events of the same gesture don't restart
    // it.
    if (! hasSlice() || e.mods.isRightButtonDown() || container == nullptr || container->isDragAndDropActive())
        return;

    // Snapshots the waveform area, shrunk by 2 pixels and clipped to the cell, for a faded drag
    // image.
    const auto area = waveArea.toNearestInt().reduced (2).getIntersection (getLocalBounds());
    auto image = createComponentSnapshot (area.withWidth (juce::jmax (0, area.getWidth())), true, 1.0f);
    if (image.isValid())
        image.multiplyAllAlphas (dragImageAlpha);
    container->startDragging (dragDescription(), this, juce::ScaledImage (image), true, nullptr, &e.source);
}

void SliceLane_StepSamplePanel::mouseUp (const juce::MouseEvent&)
{
    // Lets the unit host re-check step lengths after each click or drag ends.
    if (auto* unitHost = findParentComponentOfClass<SliceLaneOverlayHost>())
        unitHost->stepLengChanged();
    setMouseCursor (juce::MouseCursor::NormalCursor);
}

//==============================================================================
void SliceLane_StepSamplePanel::openMenu()
{
    // Menu size and placement come from the editor host's popup parent; without a host there is no
    // menu.
    auto* host = findParentComponentOfClass<SliceLaneEditorHost>();
    if (host == nullptr)
        return;
    auto& editor = host->popupParent();

    juce::PopupMenu menu;
    menu.addItem (menuCut, "Cut");
    menu.addItem (menuCopy, "Copy");
    menu.addItem (menuPaste, "Paste");
    menu.addItem (menuClear, "Clear");
    menu.addItem (menuEditStartEnd, "Edit Start/End");

    const auto mouse = juce::Desktop::getMousePosition();
    const auto options = juce::PopupMenu::Options()
                             .withMinimumWidth ((int) ((float) editor.getWidth() * menuWidthShare))
                             .withStandardItemHeight ((int) ((float) editor.getHeight() * menuItemHeightShare))
                             .withMaximumNumColumns (16)
                             .withParentComponent (&editor)
                             .withTargetScreenArea ({ mouse.x, mouse.y, 0, 0 })
                             .withTargetComponent (this);
    // The menu answers asynchronously, so the cell may be gone by then. A dismissed menu returns 0
    // and falls to the default case.
    juce::Component::SafePointer<SliceLane_StepSamplePanel> safe (this);
    menu.showMenuAsync (options, [safe] (int id)
    {
        if (safe != nullptr)
            safe->handleMenu (id);
    });
}

void SliceLane_StepSamplePanel::handleMenu (int itemId)
{
    switch (itemId)
    {
        // Cut is a copy followed by a clear with reload.
        case menuCut:
            copyAssignedStates();
            clearAssignedSlice (true);
            break;
        case menuCopy: copyAssignedStates(); break;
        // Paste writes the lane's buffer into this step and tells the lane a sample was assigned.
        case menuPaste:
            if (auto* lane = findParentComponentOfClass<SliceLaneCopyHost>())
            {
                setCopiedStates (lane->copyBuffer());
                lane->sliceSampAssigned (unit);
            }
            break;
        case menuClear: clearAssignedSlice (true); break;
        case menuEditStartEnd: strtEndEditButtonClicked(); break;
        default: break;
    }
}

void SliceLane_StepSamplePanel::strtEndEditButtonClicked()
{
    auto* host = findParentComponentOfClass<SliceLaneEditorHost>();
    if (host == nullptr)
        return;
    auto& editor = host->popupParent();
    // The editor panel is built over this cell's unit, step, state tree and thumbnails.
    auto frameComp = std::make_unique<SampleEditMainPanel> (*this, unit, stateTree, thumbnails, true, step);
    const auto editorSize = VxEditorLink::editorSizeIn (*this, editor);
    frameComp->setSize ((int) (editorSize.x * editorWidthShare), (int) (editorSize.y * editorHeightShare));
    // Any earlier box of this cell is dismissed first, so one cell has at most one editor open.
    if (auto* old = editorBox.getComponent())
        old->dismiss();
    auto& box = VxEditorLink::launchCallOut (std::move (frameComp), *this, getLocalBounds(), editor);
    box.setColour (calloutFillId, juce::Colour (calloutFill));
    box.setColour (calloutOutlineId, juce::Colour (calloutOutline));
    editorBox = &box;
}

void SliceLane_StepSamplePanel::previewButtonClicked()
{
    auto* host = findParentComponentOfClass<SliceLaneEditorHost>();
    if (host == nullptr || ! hasSlice())
        return;
    // Passes the slot and the play region as fractions of the slot's sample.
    host->previewSlice (slot, playRegion());
}

//==============================================================================
MyAudioThumbnail* SliceLane_StepSamplePanel::thumbnailOf (int slotIndex) const
{
    // Slots outside 0..7 give no thumbnail.
    return slotIndex >= 0 && slotIndex < numSlots ? thumbnails[slotIndex] : nullptr;
}

juce::Colour SliceLane_StepSamplePanel::frameColour() const
{
    // A disabled cell's frame is drawn at 35% alpha.
    return colorTheme->stepCellColor.withAlpha (isEnabled() ? 1.0f : 0.35f);
}

void SliceLane_StepSamplePanel::refreshPreviewButton()
{
    previewButton.setEnabled (hasSlice());
}

void SliceLane_StepSamplePanel::paint (juce::Graphics& g)
{
    // An empty cell shows "Empty". A slice whose slot has no thumbnail draws nothing.
    auto* thumb = hasSlice() ? thumbnailOf (slot) : nullptr;
    if (! hasSlice() || thumb == nullptr)
    {
        if (! hasSlice())
        {
            g.setColour (colorTheme->cellBgColor.brighter (0.25f).withAlpha (isEnabled() ? 1.0f : 0.4f));
            g.setFont (juce::Font ("SemiBold", emptyTextPointHeight, juce::Font::bold).withPointHeight (emptyTextPointHeight));
            g.drawFittedText ("Empty", waveArea.toNearestInt(), juce::Justification::centred, 1);
        }
        return;
    }

    // Fractions become seconds: a 2 s sample with region 0.3..0.4 draws 0.6 s to 0.8 s.
    const auto len = thumb->getTotalLength();
    const auto region = playRegion();
    const auto from = len * (double) region.getStart();
    // The slot colour, brightened, when the step is on; grey when off; faded to 25% when disabled.
    const auto colour = onOffButton.getToggleState() ? colorTheme->sampleSlotColors[(size_t) slot].brighter (0.3f)
                                                     : juce::Colour (0xff404040);
    g.setColour (colour.withAlpha (isEnabled() ? 1.0f : 0.25f));
    const auto area = waveArea.toNearestInt();
    thumb->drawChannel2 (g, area.withSize (juce::jmax (0, area.getWidth()), juce::jmax (0, area.getHeight())), from,
                         juce::jmax (len * (double) region.getEnd(), from + minDrawnSeconds), 0, 1.0f);
}

void SliceLane_StepSamplePanel::resized()
{
    // Leaves a top margin of 2 pixels, or less on a shorter cell, 2 pixels each side, and a bottom
    // control row of up to 15 pixels. A 58 x 100 cell gets a 54 x 83 waveform area.
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto top = juce::jmin (h, 2.0f);
    juce::Rectangle<float> inner (2.0f, top, juce::jmax (w - 4.0f, 0.0f), h - top);
    const auto rowF = inner.removeFromBottom (juce::jmin ((float) controlRowHeight, inner.getHeight()));
    waveArea = inner;

    auto row = rowF.toNearestInt();
    // The LED takes up to three rows of the control row, minus its top pixel; the buttons share
    // what is left.
    const auto ledRows = juce::jmin (row.getHeight(), 3);
    const auto ledBand = row.removeFromTop (ledRows);
    led.setBounds (ledBand.withTrimmedTop (juce::jmin (1, ledBand.getHeight())));
    const auto rw = row.getWidth();
    const auto b = juce::jmin ((int) ((float) rw * previewShare), rw);
    const auto gap = juce::jmin (b, 3);
    previewButton.setBounds (row.getRight() - b + gap, row.getY(), b - gap, row.getHeight());
    onOffButton.setBounds (row.getX(), row.getY(), rw - b, row.getHeight());

    juce::Path outline;
    // Insets the outline by half a pixel and rounds only its top corners, then strokes it at 1.5
    // into the frame path.
    outline.addRoundedRectangle (waveArea.getX() + 0.5f, waveArea.getY() + 0.5f, juce::jmax (0.0f, waveArea.getWidth() - 1.0f),
                                 juce::jmax (0.0f, waveArea.getHeight() - 1.0f), 2.0f, 2.0f, true, true, false, false);
    juce::Path stroke;
    juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::butt).createStrokedPath (stroke, outline);
    frame.setPath (stroke);
}

void SliceLane_StepSamplePanel::enablementChanged()
{
    repaint();
    // The preview colour and the frame follow enablement; paint reads isEnabled itself.
    previewButton.setColour (juce::TextButton::buttonColourId,
                             colorTheme->selOnBgColor.brighter (0.1f).withAlpha (isEnabled() ? 1.0f : 0.25f));
    setFrameColour (frameColour());
}

void SliceLane_StepSamplePanel::handleCommandMessage (int commandId)
{
    // Reload and clear are both deferred, by 10 ms and 100 ms, and run from timerCallback; other
    // ids are ignored here.
    if (commandId == cmdReload)
        startTimer (reloadTimer, reloadMs);
    else if (commandId == cmdClearSource)
        startTimer (clearTimer, clearMs);
}

void SliceLane_StepSamplePanel::timerCallback (int timerID)
{
    // Each timer fires once, and nothing runs after the destructor has cleared alive.
    stopTimer (timerID);
    if (! alive)
        return;
    if (timerID == reloadTimer)
        loadStateFromVt();
    else if (timerID == clearTimer)
        clearAssignedSlice (true);
}
