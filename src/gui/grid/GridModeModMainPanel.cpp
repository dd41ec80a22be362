/*
 * Builds the grid modulation page: one track page per track, each a bar-less tabbed set of five
 * sub-pages (track sources, LFO, 2D LFO, S&H, envelope) under a drawn header. ModBgPanel draws
 * that header, its page buttons, the frame joining the chosen cell to the content, and the drag
 * badges. A button click or a press on a header cell sets its selected page and then tells the
 * nearest GridModTabHost ancestor. GridTrkModPanel::tabIndexChanged then switches the tabs and
 * stores the page in the track's setting node. Commands posted with pageCommandBase + page take a
 * similar path, while setValueTree restores the stored page without writing it back.
 */
#include "gui/grid/GridModeModMainPanel.h"

#include "gui/grid/EnvelopePanel.h"
#include "gui/grid/GridModKit.h"
#include "gui/grid/LfoPanel.h"
#include "gui/grid/SahPanel.h"
#include "gui/grid/TrkModSrcPanel.h"
#include "gui/grid/TwoDLfoPanel.h"
#include "gui/laf/VxComponentProps.h"
#include "params/VxStateTreeSchema.h"

using namespace GridModKit;

namespace
{
// The index is the page number throughout: button j, tab j and each badge row's page all follow
// this order.
constexpr const char* pageTexts[] = { "TRACK", "LFO", "2D LFO", "S&H", "ENVELOPE" };
/** The share of a cell's inner width that its button leaves free on the right. */
constexpr float trackButtonSpare = 0.76f, pageButtonSpare = 0.68f;
// Each of the first four header cells takes this share of the width, rounded down; the last cell
// takes the rest.
constexpr float cellFraction = 0.2f;

const juce::Colour frameColour { 0xff909090 }, closedCellColour { 0xff141414 };
const juce::Colour pageOnColour { 0xffd0d0d0 }, pageOffColour { 0xff000000 };
constexpr float textOnBrighten = 0.1f, textOffDarken = 0.9f, hoverOnAmount = 0.8f, hoverOffAmount = 0.2f;

struct BadgeRow
{
    const char* dragId;
    const char* caption;
    int page;
};
// Sixteen draggable badges, each coloured after the page that holds its source; page 0 is the
// track sources.
constexpr BadgeRow badgeRows[] = {
    { "lfo1", "1", 1 },      { "lfo2", "2", 1 },      { "2dlfox1", "X1", 2 }, { "2dlfoy1", "Y1", 2 },
    { "2dlfox2", "X2", 2 },  { "2dlfoy2", "Y2", 2 },  { "sah1", "1", 3 },     { "sah2", "2", 3 },
    { "env1", "1", 4 },      { "env2", "2", 4 },      { "velo", "V", 0 },     { "ctrl1", "C1", 0 },
    { "ctrl2", "C2", 0 },    { "ctrl3", "R1", 0 },    { "ctrl4", "R2", 0 },   { "alt", "A", 0 }
};

juce::Colour groupColour (const Tromblet2_ColorTheme& t, int page)
{
    // Pointers to members pick the theme colour by page. The page is clamped, so 7 gives the
    // envelope colour and −1 the track-source colour.
    const juce::Colour Tromblet2_ColorTheme::* colours[] = { &Tromblet2_ColorTheme::modTrkSrcColor, &Tromblet2_ColorTheme::modLfoColor,
                                                             &Tromblet2_ColorTheme::modTwoDLfoColor, &Tromblet2_ColorTheme::modSahColor,
                                                             &Tromblet2_ColorTheme::modEnvColor };
    return t.*colours[juce::jlimit (0, 4, page)];
}

int clampPage (int page)
{
    return juce::jlimit (0, ModBgPanel::numPages - 1, page);
}
} // namespace

ModBgPanel::ModBgPanel()
{
    addAndMakeVisible (frameComposite);
    frameComposite.setInterceptsMouseClicks (false, false);

    for (int j = 0; j < numPages; ++j)
    {
        auto& b = pageButtons[(size_t) j];
        const auto colour = groupColour (*colorTheme, j);
        addAndMakeVisible (b);
        b.setButtonText (pageTexts[j]);
        b.setClickingTogglesState (true);
        b.getProperties().set (VxProps::fontsize, 0.58);
        b.getProperties().set (VxProps::cornerfactor, 4);
        // A shared radio group keeps one page button on.
        b.setRadioGroupId (1000, juce::sendNotification);
        b.setColour (juce::TextButton::buttonOnColourId, pageOnColour);
        b.setColour (juce::TextButton::buttonColourId, pageOffColour);
        b.setColour (juce::TextButton::textColourOnId, colour.brighter (textOnBrighten));
        b.setColour (juce::TextButton::textColourOffId, colour.darker (textOffDarken));
        b.onAmount = hoverOnAmount;
        b.offAmount = hoverOffAmount;
        b.setLookAndFeel (tabLaf);
        // A click only records the page and starts clickTimer. The switch and the host's notice
        // happen in timerCallback after clickDelayMs.
        b.onClick = [this, j]
        {
            selected = j;
            startTimer (clickTimer, clickDelayMs);
        };
    }
    // Page 0 starts selected without firing onClick.
    pageButtons[0].setToggleState (true, juce::dontSendNotification);

    for (const auto& row : badgeRows)
        addAndMakeVisible (badges.add (new DdItem (row.dragId, row.caption, groupColour (*colorTheme, row.page))));
}

ModBgPanel::~ModBgPanel()
{
    // Stopped first, so no callback runs on a panel being destroyed.
    stopTimer (clickTimer);
    // framePaths are members and are not owned by the composite, so they are detached from it
    // before both are destroyed.
    frameComposite.removeAllChildren();
    for (auto& b : pageButtons)
        b.setLookAndFeel (nullptr);
}

void ModBgPanel::showSelected (int page)
{
    // Out-of-range pages are clamped; resized then redraws the tab outline around the new cell.
    selected = clampPage (page);
    pageButtons[(size_t) selected].setToggleState (true, juce::dontSendNotification);
    resized();
}

void ModBgPanel::timerCallback (int timerID)
{
    if (timerID != clickTimer)
        return;
    // The timer is one-shot: it is stopped before acting.
    stopTimer (clickTimer);
    showSelected (selected);
    if (auto* host = findParentComponentOfClass<GridModTabHost>())
        host->tabIndexChanged();
}

void ModBgPanel::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.position;
    for (int j = 0; j < cells.size(); ++j)
    {
        const auto& c = cells.getReference (j);
        // The test is half-open, so a point on the edge shared by two cells belongs to the right
        // one. Presses below the header match no cell.
        if (p.x >= c.getX() && p.y >= c.getY() && p.x < c.getRight() && p.y < c.getBottom())
        {
            // Unlike a button click, this switches at once, without the timer.
            showSelected (j);
            if (auto* host = findParentComponentOfClass<GridModTabHost>())
                host->tabIndexChanged();
            return;
        }
    }
}

void ModBgPanel::resized()
{
    const auto a = innerArea (*this);
    const float W = a.getWidth(), H = a.getHeight();
    // The header height is headerFraction of the inner height; the content area below it is what
    // the frame outlines.
    const float s = juce::jmin (headerFraction * H, H);
    contentLeft = a.getX();
    contentTop = a.getY() + s;
    contentWidth = W;
    contentHeight = H - s;

    // Rebuilt on every resize; clearQuick keeps the storage.
    cells.clearQuick();
    float x = a.getX(), left = W;
    for (int j = 0; j < numPages; ++j)
    {
        // Example: an inner width of 503 gives four cells of 100 and a last cell of 103.
        const float w = j < numPages - 1 ? juce::jmin ((float) (int) (cellFraction * W), left) : left;
        const juce::Rectangle<float> cell { x, a.getY(), w, s };
        // Empty cells are left out, so cells may hold fewer than five entries; page buttons past
        // its end get empty bounds.
        if (! cell.isEmpty())
            cells.add (cell);
        x += w;
        left -= w;
    }

    for (int j = 0; j < numPages; ++j)
    {
        if (j >= cells.size())
        {
            pageButtons[(size_t) j].setBounds ({});
            continue;
        }
        const auto& c = cells.getReference (j);
        const float inner = juce::jmax (c.getWidth() - 2.0f, 0.0f);
        const float k = j == 0 ? trackButtonSpare : pageButtonSpare;
        // The button keeps 1 − k of the cell's inner width, from its left. A 100-wide cell has
        // inner width 98: the track button gets 98 − 74.48 = 23.52, rounded to 24, and the others
        // 98 − 66.64 = 31.36, rounded to 31.
        pageButtons[(size_t) j].setBounds (toPixels ({ c.getX() + 1.0f, c.getY() + 1.0f, inner - juce::jmin (k * inner, inner),
                                                       juce::jmax (c.getHeight() - 2.0f, 0.0f) }));
    }
    updatePath();
}

void ModBgPanel::updatePath()
{
    // An index outside cells gives an empty rectangle at the origin, so the paths still build when
    // there are no cells.
    const auto cellAt = [this] (int j) { return juce::isPositiveAndBelow (j, cells.size()) ? cells[j] : juce::Rectangle<float>(); };
    const float right = contentLeft + contentWidth, bottom = contentTop + contentHeight;
    const juce::PathStrokeType stroke (1.0f);

    juce::Path frame;
    // The frame covers the left, bottom and right sides of the content; its top is drawn by the
    // tab path.
    frame.startNewSubPath (contentLeft, contentTop);
    frame.lineTo (contentLeft, bottom);
    frame.lineTo (right, bottom);
    frame.lineTo (right, contentTop);
    juce::Path frameOutline;
    stroke.createStrokedPath (frameOutline, frame);

    const auto first = cellAt (0), sel = cellAt (selected);
    // The tab path runs along the header's bottom to the selected cell, up around its top and down
    // again, then on to the content's top right, so the selected cell opens into the content.
    juce::Path tab;
    tab.startNewSubPath (first.getX(), first.getBottom());
    tab.lineTo (sel.getX(), sel.getBottom());
    tab.lineTo (sel.getX(), sel.getY());
    tab.lineTo (sel.getRight(), sel.getY());
    tab.lineTo (sel.getRight(), sel.getBottom());
    tab.lineTo (right, contentTop);
    juce::Path tabOutline;
    stroke.createStrokedPath (tabOutline, tab);

    // Every unselected cell is filled dark, inset by one unit.
    juce::Path closed;
    for (int j = 0; j < cells.size(); ++j)
        if (j != selected)
        {
            const auto c = cells[j];
            closed.addRectangle (c.getX() + 1.0f, c.getY() + 1.0f, juce::jmax (c.getWidth() - 2.0f, 0.0f), juce::jmax (c.getHeight() - 2.0f, 0.0f));
        }

    // Children are removed before being re-added on each rebuild.
    frameComposite.removeAllChildren();
    framePaths[0].setPath (frameOutline);
    framePaths[0].setFill (frameColour);
    framePaths[1].setPath (tabOutline);
    framePaths[1].setFill (frameColour);
    framePaths[2].setPath (closed);
    framePaths[2].setFill (closedCellColour);
    for (auto& p : framePaths)
        frameComposite.addAndMakeVisible (p);
}

//==============================================================================
GridTrkModPanel::GridTrkModPanel (juce::AudioProcessorValueTreeState& state, MasterData& data, int t)
    : track (juce::jlimit (0, numTracks - 1, t))
{
    tabs.setOutline (0);
    tabs.setTabBarDepth (0);
    const auto clear = juce::Colour (0x00000000);
    // The tabs take ownership of the pages (last argument true); the raw pointers are kept for
    // setValueTree.
    trackSources = new TrkModSrcPanel (state, data, track);
    lfoPanel = new LfoPanel (state, data, track);
    twoDLfoPanel = new TwoDLfoPanel (state, data, track);
    sahPanel = new SahPanel (state, data, track);
    envelopePanel = new EnvelopePanel (state, data, track);
    juce::Component* pages[] = { trackSources, lfoPanel, twoDLfoPanel, sahPanel, envelopePanel };
    for (int j = 0; j < ModBgPanel::numPages; ++j)
        tabs.addTab (pageTexts[j], clear, pages[j], true);
    addAndMakeVisible (tabs);
    addAndMakeVisible (bgPanel);
    // Sent behind the tabs, so the pages draw over the background.
    bgPanel.toBack();
}

GridTrkModPanel::~GridTrkModPanel() = default;

void GridTrkModPanel::resized()
{
    bgPanel.setBounds (getLocalBounds());
    const auto a = innerArea (*this);
    const float W = a.getWidth(), H = a.getHeight();
    const float s = juce::jmin (ModBgPanel::headerFraction * H, H);
    // The tabs sit in the content area below the header, inset on every side by 1.5% of the
    // content height, and at least one unit.
    const float d = juce::jmax (1.0f, 0.015f * (H - s));
    tabs.setBounds (toPixels ({ 0.5f + d, 0.5f + s + d, juce::jmax (W - 2.0f * d, 0.0f), juce::jmax (H - s - 2.0f * d, 0.0f) }));
}

void GridTrkModPanel::showPage (int page)
{
    bgPanel.showSelected (page);
    // Uses the clamped selected page, not the raw argument.
    tabs.setCurrentTabIndex (bgPanel.selected, true);
}

void GridTrkModPanel::storeModTab (int page)
{
    // Track setting nodes are numbered from 1. Nothing is created, so without a node the page is
    // not stored; there is no undo manager.
    auto settings = trackSettingChild (root, vx::stateTree::trackTreeType (track + 1));
    if (settings.isValid())
        settings.setProperty (vx::stateTree::modTabProp, clampPage (page), nullptr);
}

void GridTrkModPanel::handleCommandMessage (int id)
{
    // Any id maps to a page: pageCommandBase + 3 gives S&H, ids below the base give page 0, and
    // ids far above give the envelope.
    const int page = clampPage (id - pageCommandBase);
    showPage (page);
    storeModTab (page);
}

void GridTrkModPanel::tabIndexChanged()
{
    // Called by bgPanel after its selected page changed.
    const int page = clampPage (bgPanel.selected);
    tabs.setCurrentTabIndex (page, true);
    storeModTab (page);
}

void GridTrkModPanel::setValueTree (juce::ValueTree newRoot)
{
    root = newRoot;
    const auto settings = trackSettingChild (root, vx::stateTree::trackTreeType (track + 1));
    // Restoring shows the stored page but does not call storeModTab, so loading writes nothing
    // back.
    if (settings.isValid())
    {
        // A damaged state may hold any number: show the nearest page there is.
        showPage (clampPage (settings.getProperty (vx::stateTree::modTabProp).toString().getIntValue()));
    }
    lfoPanel->setValueTree (root);
    twoDLfoPanel->setValueTree (root);
    sahPanel->setValueTree (root);
    envelopePanel->setValueTree (root);
}

//==============================================================================
GridModeModMainPanel::GridModeModMainPanel (juce::AudioProcessorValueTreeState& state, MasterData& data)
{
    tabs.setOutline (0);
    tabs.setTabBarDepth (0);
    // One track page per track, owned by the tabs; the tab index equals the track index.
    for (int n = 0; n < numTracks; ++n)
        tabs.addTab ("Track" + juce::String (n + 1), juce::Colour (0x00000000), new GridTrkModPanel (state, data, n), true);
    addAndMakeVisible (tabs);
}

GridTrkModPanel* GridModeModMainPanel::trackPage (int track) const
{
    // nullptr when the tab holds no GridTrkModPanel.
    return dynamic_cast<GridTrkModPanel*> (tabs.getTabContentComponent (track));
}

void GridModeModMainPanel::setTrkIndex (int track)
{
    tabs.setCurrentTabIndex (track, true);
}

void GridModeModMainPanel::setModIndex (int page)
{
    // Posted to the current track page only and handled later in its handleCommandMessage; with no
    // current tab, nothing is sent.
    if (auto* current = tabs.getCurrentContentComponent())
        current->postCommandMessage (GridTrkModPanel::pageCommandBase + page);
}

void GridModeModMainPanel::setValueTree (juce::ValueTree root)
{
    for (int n = 0; n < tabs.getNumTabs(); ++n)
        if (auto* page = trackPage (n))
            page->setValueTree (root);
}

void GridModeModMainPanel::resized()
{
    tabs.setBounds (getLocalBounds());
}
