/*
 * Builds the grid-mode page. It places every child from fixed shares of its own size and computes
 * one set of 16 × 32 cell rectangles that the background, the playhead layer and the note grid all
 * draw from. It then hands the state tree down to the children. The children report to it through
 * the host interfaces, and it forwards each report to the panels concerned: it calls them
 * directly, or posts numbered commands to the sampler pages, which handle them later on the
 * message thread. Focus, pattern changes, renames and the modulation page all pass through here.
 */
#include "gui/grid/GridMainPanel.h"

#include "gui/grid/SamplerKit.h"
#include "gui/grid/SamplerPanel.h"
#include "params/VxStateTreeSchema.h"

namespace
{
// Shares of the hub's height and width that place its parts.
constexpr float bottomBandShare = 0.217283f, upperMarginShare = 0.01f, tabsShare = 0.199f, tabsSideShare = 0.007f;
constexpr float tabsBottomShare = 0.005f, patternShare = 0.043f, patternGapShare = 0.008f, leftColumnShare = 0.22f;
constexpr float gridBottomShare = 0.018f, stripGapShare = 0.012f, masterTopShare = 0.025f, masterInsetShare = 0.01f;
constexpr float modIndentShare = 0.013f;
constexpr float shadowAlpha = 0.8f;
constexpr int shadowRadius = 6, shadowOffsetY = 4;

// A track index is valid in 0..15; -1 and any other value mean no track.
bool isTrack (int track) { return track >= 0 && track < GridMainPanel::numTracks; }

// Each helper cuts at most the height there is, so a share larger than the rectangle leaves it
// empty rather than negative; it returns the height actually cut.
float removeTop (juce::Rectangle<float>& r, float a) { return r.removeFromTop (juce::jmin (a, r.getHeight())).getHeight(); }
float removeBottom (juce::Rectangle<float>& r, float a) { return r.removeFromBottom (juce::jmin (a, r.getHeight())).getHeight(); }

/** Both opposite edges move in; width and height stay 0 or more. */
juce::Rectangle<float> shrink (juce::Rectangle<float> r, float dx, float dy)
{
    return { r.getX() + dx, r.getY() + dy, juce::jmax (r.getWidth() - 2.0f * dx, 0.0f), juce::jmax (r.getHeight() - 2.0f * dy, 0.0f) };
}
} // namespace

GridMainPanel::GridMainPanel (juce::AudioProcessorValueTreeState& state, juce::OwnedArray<MyAudioThumbnail>& thumbnails,
                              MasterData& data)
    : gridLeds (data),
      masterPanel (state, thumbnails, data),
      modPanel (state, data),
      patternPanel (&data, false),
      trkPanel (&state, thumbnails)
{
    // The order of adding sets the stacking: the playhead layer lies over the note grid, which
    // lies over the background.
    addAndMakeVisible (gridBg);
    addAndMakeVisible (grid);
    addAndMakeVisible (gridLeds);
    // Clicks between the lights reach the grid beneath.
    gridLeds.setInterceptsMouseClicks (false, true);

    addAndMakeVisible (masterPanel);
    addAndMakeVisible (trkPanel);
    addAndMakeVisible (patternPanel);
    patternPanel.setAttachment (state);

    // Added hidden: modPanelButtonClicked shows it in place of the master panel, whose band it
    // shares.
    addChildComponent (modPanel);

    samplerTabs.setOutline (0);
    // The tab index equals the track index, and samplerPage and postToTab rely on this. The tabs
    // own and delete the pages.
    for (int t = 0; t < numTracks; ++t)
        samplerTabs.addTab ("Track" + juce::String (t + 1), juce::Colour (0x00000000),
                            new SamplerPanel (t, state, thumbnails, data), true);
    addAndMakeVisible (samplerTabs);
}

GridMainPanel::~GridMainPanel()
{
    // The shadow is released before the panel it follows, so it never tracks a deleted component.
    stepEditShadow.reset();
    stepEditPanel.reset();
}

SamplerPanel* GridMainPanel::samplerPage (int track) const
{
    if (! isTrack (track))
        return nullptr;
    // Also nullptr when the tab content is not a SamplerPanel.
    return dynamic_cast<SamplerPanel*> (samplerTabs.getTabContentComponent (track));
}

void GridMainPanel::postToTab (int track, int command) const
{
    // postCommandMessage only queues the command; the page's handleCommandMessage runs later,
    // after this call returns.
    if (auto* page = samplerPage (track))
        page->postCommandMessage (command);
}

void GridMainPanel::resized()
{
    // The layout peels bands off the full size in turn: first the bottom band for master or
    // modulation, then the sampler tabs at the bottom of the rest, then the pattern selector on
    // top, with the track strips and grid between them.
    const float W = (float) getWidth(), H = (float) getHeight();

    auto upper = juce::Rectangle<float> (0.0f, 0.0f, W, H);
    const float b = juce::jmin (bottomBandShare * H, H);
    auto bottomBand = upper.removeFromBottom (b);

    // The margin is a share of the upper part's height, applied on all four sides, and is never
    // below half a unit.
    upper = shrink (upper, juce::jmax (upperMarginShare * upper.getHeight(), 0.5f), juce::jmax (upperMarginShare * upper.getHeight(), 0.5f));
    const float X1 = upper.getX(), W1 = upper.getWidth();

    auto tabsArea = upper.removeFromBottom (juce::jmin (tabsShare * upper.getHeight(), upper.getHeight()));
    tabsArea = shrink (tabsArea, tabsSideShare * W1, 1.0f);
    removeBottom (tabsArea, juce::jmax (tabsBottomShare * tabsArea.getHeight(), 1.0f));
    removeTop (tabsArea, 1.0f);
    // Depth 0 hides the tab bar, so the visible page is chosen only through applyFocus and
    // setTrkForus.
    samplerTabs.setTabBarDepth (0);
    samplerTabs.setBounds (samplerkit::toPixels (tabsArea));

    const auto patternArea = upper.removeFromTop (juce::jmin (patternShare * upper.getHeight(), upper.getHeight()));
    patternPanel.setBounds (samplerkit::toPixels (patternArea));

    removeTop (upper, juce::jmax (patternGapShare * upper.getHeight(), 1.0f));
    const float y0 = upper.getY(), R2 = upper.getHeight();
    const float s = juce::jmin (leftColumnShare * W1, W1);
    const float gridCut = juce::jmin (juce::jmax (gridBottomShare * R2, 1.0f), R2);
    // The grid sits one unit inside the part to the right of the left column; both its sizes are
    // kept at 0 or more.
    gridArea = { X1 + s + 1.0f, y0 + 1.0f, juce::jmax (W1 - s - 2.0f, 0.0f), juce::jmax (R2 - gridCut - 2.0f, 0.0f) };

    // The strips share the grid's top and height, so each track strip lines up with its grid row.
    // Their width is the left column less a gap of at least one unit.
    trkPanel.setBounds (samplerkit::toPixels ({ X1, gridArea.getY(), s - juce::jmin (juce::jmax (stripGapShare * s, 1.0f), s),
                                               gridArea.getHeight() }));

    // Worked example: a grid area of 800 × 480 gives rows of 30 and cells of 25, so the cell for
    // track 3, step 0 sits at the area's left edge, 90 below its top.
    const float rowH = gridArea.getHeight() / (float) numTracks, cellW = gridArea.getWidth() / (float) numSteps;
    // addWithoutMerging appends, so the rows are emptied first; otherwise each resize would stack
    // another set of cells.
    for (auto& row : gridRects)
        row.clear();
    auto rest = gridArea.withHeight (rowH);
    // Row 0 is cut step by step. The last cut takes at most the width that is left, which absorbs
    // float rounding.
    for (int i = 0; i < numSteps; ++i)
        gridRects[0].addWithoutMerging (rest.removeFromLeft (juce::jmin (cellW, rest.getWidth())));
    for (int r = 1; r < numTracks; ++r)
    {
        // The other rows copy row 0 and shift it down by whole rows, so all rows share the same x
        // edges.
        gridRects[(size_t) r] = gridRects[0];
        gridRects[(size_t) r].offsetAll (0.0f, (float) r * rowH);
    }

    // The panels get rounded pixel bounds, but drawGridBg and setRectList take the float area so
    // they can move the hub-space cells into their own coordinates.
    const auto gridPixels = samplerkit::toPixels (gridArea);
    gridBg.setBounds (gridPixels);
    gridBg.drawGridBg (gridArea, gridRects);
    gridLeds.setBounds (gridPixels);
    gridLeds.setRectList (gridArea, gridRects);
    grid.setGridRectList (gridRects);
    grid.setBounds (gridPixels);

    bottomBand = shrink (bottomBand, 1.0f, 0.0f);
    // The master area starts below a top gap of at least one unit and never more than the band.
    const float k = juce::jmin (juce::jmax (masterTopShare * b, 1.0f), b);
    removeTop (bottomBand, k);
    const auto masterArea = shrink (bottomBand, 0.0f, juce::jmax (masterInsetShare * (b - k), 1.0f));
    masterPanel.setBounds (samplerkit::toPixels (masterArea));
    auto modArea = masterArea;
    // The modulation page takes the same area with its left edge indented by at least one unit,
    // clamped to the right edge.
    modArea.setLeft (juce::jmin (masterArea.getX() + juce::jmax (1.0f, modIndentShare * (b - k)), masterArea.getRight()));
    modPanel.setBounds (samplerkit::toPixels (modArea));
}

void GridMainPanel::setValueTree (juce::ValueTree tree)
{
    // Kept so that step editors opened later in stepEditButtonCLicked read the same tree.
    valueTree = tree;
    grid.setValueTree (valueTree);
    masterPanel.setValueTree (valueTree);
    modPanel.setValueTree (valueTree);
    trkPanel.setValueTree (valueTree);

    // A missing grid or setting node gives an invalid tree, whose property reads the default 0.
    // Going through toString and getIntValue also accepts a number held as text.
    const auto focus = valueTree.getChildWithName (vx::stateTree::gridTreeType)
                           .getChildWithName (vx::stateTree::gridTrackSettingTreeType)
                           .getProperty (vx::stateTree::focusTrackProp, 0)
                           .toString()
                           .getIntValue();
    // A damaged state may hold any number: a track that does not exist focuses the first one.
    applyFocus (isTrack (focus) ? focus : 0);

    for (int t = 0; t < numTracks; ++t)
        if (auto* page = samplerPage (t))
            page->setValueTree (valueTree);
}

// Passing -1 leaves no sampler tab shown and turns every mixer track button off, since no strip
// index equals it.
void GridMainPanel::applyFocus (int track)
{
    trkPanel.trkFocusChanged (track);
    samplerTabs.setCurrentTabIndex (isTrack (track) ? track : -1, true);
    // The loop is bounded by the mixer's own strip count, not by numTracks.
    for (int j = 0; j < masterPanel.mixer.strips.size(); ++j)
        masterPanel.mixer.strips[j]->setTrkButtonStateWithoutNotify (j == track);
    modPanel.setTrkIndex (track);
}

// The grid reloads from the tree first, then an open step editor moves to the new pattern, and
// finally every sampler page is told its step parameters changed.
void GridMainPanel::gridPatternChanged()
{
    grid.loadGridStateFromTree();
    if (stepEditPanel != nullptr)
        stepEditPanel->setCurPtrnIndex (patternPanel.getCurActivePatternIndex());
    trkPanel.gridPatternChanged();
    for (int t = 0; t < numTracks; ++t)
        postToTab (t, cmdStepPrmState);
}

void GridMainPanel::gridModeCopyPasteSnapDone()
{
    grid.loadGridStateFromTree();
}

void GridMainPanel::stepPrmStateChanged (int track)
{
    postToTab (track, cmdStepPrmState);
}

void GridMainPanel::trkFocusChanged (int track)
{
    applyFocus (track);
}

// Unlike applyFocus, this leaves the mixer track buttons and the modulation page as they are.
void GridMainPanel::setTrkForus (int track)
{
    trkPanel.trkFocusChanged (track);
    samplerTabs.setCurrentTabIndex (isTrack (track) ? track : -1, true);
}

// Every other track's page is told to show the same page (page 2 posts 3002, for example); the
// reporting track is skipped.
void GridMainPanel::trkPanelChanged (int track, int page)
{
    for (int j = 0; j < numTracks; ++j)
        if (j != track)
            postToTab (j, cmdShowPage + page);
}

void GridMainPanel::modPanelButtonClicked (bool show, int track, int modIndex)
{
    // Every sampler page reports its MOD button once after start-up; with the modulation page
    // closed such a report must not move its track nor overwrite the track's stored sub-page.
    const bool wasShown = modPanel.isVisible();
    modPanel.setVisible (show);
    // The track is set before the sub-page because setModIndex posts to the current track page, so
    // the track must already be switched.
    if (show || wasShown)
    {
        modPanel.setTrkIndex (track);
        modPanel.setModIndex (modIndex);
    }
    if (show)
        postToTab (samplerTabs.getCurrentTabIndex(), cmdModOpened);
    // The master panel shows exactly when the modulation page is hidden.
    masterPanel.setVisible (! show);
}

void GridMainPanel::trkLabelChanged (const juce::String& name, int track)
{
    // Only the sixteen tracks have a strip, a send knob and a tab to rename.
    if (! isTrack (track))
        return;
    if (track < masterPanel.mixer.strips.size())
        masterPanel.mixer.strips[track]->focusButton.setButtonText (name);
    masterPanel.sendDelay.column.updateTrkNameDisp();
    masterPanel.sendReverb.column.updateTrkNameDisp();
    if (auto* page = samplerPage (track))
    {
        // The name is stored on the page before the command is posted, so the page finds it when
        // it handles cmdTrackName.
        page->getProperties().set (vx::stateTree::trackNameProp, name);
        postToTab (track, cmdTrackName);
    }
}

void GridMainPanel::stepEditButtonCLicked (int track, juce::Rectangle<int> stripArea)
{
    const int pattern = patternPanel.getCurActivePatternIndex();
    // Releasing the shadow first detaches it before the assignment below deletes any earlier
    // editor.
    stepEditShadow.reset();
    stepEditPanel = std::make_unique<GridStepEditPanel> (track, pattern, valueTree);
    addAndMakeVisible (*stepEditPanel);
    const int W = getWidth(), w = juce::jmin (W, stepEditMaxWidth);
    // The editor is right-aligned, at most 1020 wide, 4 short of the right edge and 2 below the
    // strip. With a width of 1200 it spans x 180..1196; with 800 it spans x 0..796.
    stepEditPanel->setBounds (W - w, stripArea.getBottom() + stepEditGapBelow, w - juce::jmin (w, stepEditRightGap), stepEditHeight);
    stepEditShadow = std::make_unique<juce::DropShadower> (
        juce::DropShadow (juce::Colours::black.withAlpha (shadowAlpha), shadowRadius, { 0, shadowOffsetY }));
    stepEditShadow->setOwner (stepEditPanel.get());
}

void GridMainPanel::closeStepEditPanel()
{
    // The editor leaves the hierarchy but stays allocated, so gridPatternChanged still updates it
    // until the next step-edit click replaces it.
    if (stepEditPanel != nullptr)
        removeChildComponent (stepEditPanel.get());
}

void GridMainPanel::newSampleFileLoaded()
{
    // Only the track strips hear of a new sample file here.
    trkPanel.newSampleFileLoaded();
}
