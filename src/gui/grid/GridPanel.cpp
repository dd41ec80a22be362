/*
 * Shows a grid of track rows and step cells, holding each block as a single-step GridComp and
 * saving them all to the value tree of the shown pattern. The cell rectangles come in through
 * setGridRectList, and resized turns them into pixel cells, per-track probes, the snap constrainer
 * and block bounds. A press seeds either newGridInfo (a new block) or movingBlock with dragMode 1
 * (a move). A drag stretches or moves the overlay preview, and the release commits through
 * addGridComp. Every edit restarts saveTimer, whose callback writes the blocks. savePendingEdit
 * flushes a save that is still due before the tree or pattern changes.
 */
#include "gui/grid/GridPanel.h"

#include "gui/grid/GridHosts.h"
#include "model/GridSeqData.h"
#include "params/VxStateTreeSchema.h"

namespace
{
// Corner radii in pixels, handed to rebuildFace for blocks and the preview overlay.
constexpr float blockCorner = 4.0f, overlayCorner = 2.0f;
constexpr float blockFillBrighten = 0.1f, blockOutlineDarken = 0.9f;
const juce::Colour overlayFill (0x60bbbbbb), overlayOutline (0xcceeeeee);
// Prefix of each block property written by saveBlocks, followed by a 1-based running count.
const juce::String blockPropertyHead ("Y_G_");

// Returns an empty rectangle when i is outside the row, so callers may ask for cells past the
// edges without checking first.
juce::Rectangle<float> cellOf (const juce::RectangleList<float>& row, int i)
{
    return juce::isPositiveAndBelow (i, row.getNumRectangles()) ? row.getRectangle (i) : juce::Rectangle<float>();
}

juce::Rectangle<int> cellOf (const juce::RectangleList<int>& row, int i)
{
    return juce::isPositiveAndBelow (i, row.getNumRectangles()) ? row.getRectangle (i) : juce::Rectangle<int>();
}

// Rounds each field on its own, so a width can differ by one from what rounding the right edge
// would give.
juce::Rectangle<int> roundedEach (juce::Rectangle<float> r)
{
    return { juce::roundToInt (r.getX()), juce::roundToInt (r.getY()), juce::roundToInt (r.getWidth()),
             juce::roundToInt (r.getHeight()) };
}

/** The rounded-rectangle path of a block or the preview, 1 unit inside its bounds. */
void rebuildFace (juce::Component& c, juce::DrawablePath& fill, juce::DrawablePath& outline, float corner,
                  juce::Colour fillColour, juce::Colour outlineColour)
{
    const auto b = c.getLocalBounds().toFloat();
    juce::Path p;
    // jmax keeps the rectangle from going negative when the component is 2 pixels or smaller.
    p.addRoundedRectangle (1.0f, 1.0f, juce::jmax (b.getWidth() - 2.0f, 0.0f), juce::jmax (b.getHeight() - 2.0f, 0.0f),
                           corner);
    fill.setPath (p);
    fill.setFill (fillColour);
    juce::Path stroked;
    // The 1-pixel outline is turned into a filled path, because DrawablePath here is coloured
    // through setFill.
    juce::PathStrokeType (1.0f).createStrokedPath (stroked, p);
    outline.setPath (stroked);
    outline.setFill (outlineColour);
}
} // namespace

//==============================================================================
GridComp::GridComp (int t, int s, int l, GridPanel& o) : trk (t), start (s), length (l), owner (o)
{
    addAndMakeVisible (fillPath);
    addAndMakeVisible (outlinePath);
}

bool GridComp::hitTest (int, int)
{
    // Reports the block under the pointer to the panel and then declines the hit, so every mouse
    // event falls through to GridPanel; refreshMouseCursor reads this focus.
    owner.setCurForcusGridInfo ({ trk, start, length });
    return false;
}

void GridComp::resized()
{
    rebuildFace (*this, fillPath, outlinePath, blockCorner, colorTheme->gridBlockColor.brighter (blockFillBrighten),
                 colorTheme->gridBlockColor.darker (blockOutlineDarken));
}

//==============================================================================
void GridConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>&,
                                   const juce::Rectangle<int>&, bool, bool, bool, bool)
{
    if (bounds.getWidth() <= 0 || bounds.getHeight() <= 0)
        return;

    // Clamps the proposed top-left into gridArea first, so the snap below works on a position that
    // lies inside the grid.
    const int cx = juce::jmax (gridArea.getX(), juce::jmin (bounds.getX(), gridArea.getRight() - bounds.getWidth()));
    const int cy = juce::jmax (gridArea.getY(), juce::jmin (bounds.getY(), gridArea.getBottom() - bounds.getHeight()));

    for (const auto& row : gridRows)
    {
        const auto first = row.empty() ? juce::Rectangle<int>() : row.front();
        // Picks the first row whose vertical midpoint is at or below cy. An empty row counts as a
        // rectangle at y 0 and is normally skipped.
        if (cy > first.getY() + first.getHeight() / 2)
            continue;
        // Snaps to the first cell whose horizontal midpoint is at or right of cx. With 20-pixel
        // cells from x 0, cx 25 passes cell 0 (midpoint 10) and snaps to cell 1 at x 20.
        for (const auto& cell : row)
            if (cx <= cell.getX() + cell.getWidth() / 2)
            {
                bounds.setPosition (cell.getPosition());
                return;
            }
        // If no cell in the chosen row qualifies, or no row does, bounds keep the position the
        // dragger proposed.
        return;
    }
}

//==============================================================================
GridOverlayComp::GridOverlayComp()
{
    addAndMakeVisible (fillPath);
    addAndMakeVisible (outlinePath);
}

void GridOverlayComp::resized()
{
    rebuildFace (*this, fillPath, outlinePath, overlayCorner, overlayFill, overlayOutline);
}

//==============================================================================
GridPanel::GridPanel() = default;

GridPanel::~GridPanel()
{
    // An edit made in the last 10 ms still belongs in its pattern; the hub is going, so no focus.
    savePendingEdit (false);
    for (auto& list : gridComps)
        list.clear();
}

void GridPanel::setValueTree (juce::ValueTree root)
{
    namespace st = vx::stateTree;
    // A save still due belongs to the tree the edit was made in. Written after the switch it
    // would overwrite the blocks of a state loaded within those 10 ms, whether the load brings
    // a new tree or copies its nodes into the live one (which leaves the old ones detached).
    savePendingEdit (true);
    gridPtrnMainTree = GridHostLink::getOrCreateChain (root, { st::gridTreeType, st::gridPatternMainTreeType });
    loadGridStateFromTree();
}

void GridPanel::setGridRectList (const std::array<juce::RectangleList<float>, numTracks>& rows)
{
    gridRectList = rows;
}

//==============================================================================
void GridPanel::resized()
{
    // Moves all rows so that cell 0 of track 0 sits at the origin, which puts the cells in this
    // panel's coordinates. This only happens when row 0 holds a full set of numSteps cells.
    if (gridRectList[0].getNumRectangles() == numSteps)
    {
        const auto origin = gridRectList[0].getRectangle (0).getPosition();
        for (auto& row : gridRectList)
            row.offsetAll (-origin);
    }

    for (size_t t = 0; t < gridRectList.size(); ++t)
    {
        auto& rowInt = gridRectListInt[t];
        rowInt.clear();
        for (const auto& cell : gridRectList[t])
        {
            const auto r = roundedEach (cell);
            // Cells that round below one pixel are dropped, so indices in gridRectListInt can
            // differ from those in gridRectList.
            if (r.getWidth() >= 1 && r.getHeight() >= 1)
                rowInt.add (r);
        }
    }

    // The first cell of each non-empty row serves as that track's probe for findTrkFromMousePos.
    trkRectList.clear();
    for (const auto& row : gridRectList)
        if (! row.isEmpty())
            trkRectList.addWithoutMerging (row.getRectangle (0));

    const auto& row0 = gridRectList[0];
    // The x range of row 0 bounds the pointer in mouseDrag. gridMaxX never falls below gridMinX.
    gridMinX = row0.isEmpty() ? 0.0f : row0.getRectangle (0).getX();
    gridMaxX = row0.isEmpty() ? gridMinX : juce::jmax (row0.getRectangle (row0.getNumRectangles() - 1).getRight(), gridMinX);

    const auto topLeft = cellOf (gridRectList[0], 0).getTopLeft();
    const auto bottomRight = cellOf (gridRectList[numTracks - 1], numSteps - 1).getBottomRight();
    // The constrainer's area runs from the first cell of track 0 to the last step of the last
    // track. A missing corner cell yields an empty point.
    overlayComp.constrainer.gridArea = roundedEach (juce::Rectangle<float> (topLeft, bottomRight));
    for (size_t t = 0; t < gridRectListInt.size(); ++t)
    {
        auto& rows = overlayComp.constrainer.gridRows[t];
        rows.clear();
        for (const auto& cell : gridRectListInt[t])
            rows.push_back (cell);
    }

    for (size_t t = 0; t < gridComps.size(); ++t)
        for (auto& block : gridComps[t])
        {
            // Spans each block from its first to its last step cell. The jmin keeps x on the left
            // should a cell have a negative width.
            const auto first = cellOf (gridRectListInt[t], block->start);
            const auto last = cellOf (gridRectListInt[t], block->start + block->length - 1);
            const int x = juce::jmin (first.getX(), last.getRight());
            block->setBounds (x, first.getY(), last.getRight() - x, first.getHeight());
        }
}

//==============================================================================
int GridPanel::findTrkFromMousePos (juce::Point<int> pos) const
{
    if (trkRectList.isEmpty())
        return -1;
    // Probes at the centre x of the first track cell, so only the y position decides the track.
    const juce::Point<float> probe (trkRectList.getRectangle (0).getCentreX(), (float) pos.y);
    for (int i = 0; i < trkRectList.getNumRectangles(); ++i)
        if (trkRectList.getRectangle (i).contains (probe))
            return i;
    return -1;
}

int GridPanel::findStepFromMousePos (juce::Point<int> pos, int trk) const
{
    if (! juce::isPositiveAndBelow (trk, numTracks))
        return -1;
    const auto& row = gridRectList[(size_t) trk];
    for (int i = 0; i < juce::jmin (numSteps, row.getNumRectangles()); ++i)
        if (row.getRectangle (i).contains (pos.toFloat()))
            return i;
    return -1;
}

juce::Rectangle<int> GridPanel::cellBoundsInset (int trk, int step) const
{
    const auto c = cellOf (gridRectList[(size_t) trk], step);
    const int x = juce::roundToInt (juce::jmin (c.getX(), c.getRight()));
    const int y = juce::roundToInt (c.getY());
    const int w = juce::roundToInt (juce::jmax (c.getWidth(), 0.0f));
    const int h = juce::roundToInt (c.getHeight());
    // Shrinks the rounded cell by one pixel on each side. The cell (10,20,30,40) becomes
    // (11,21,28,38).
    return { x + 1, y + 1, juce::jmax (w - 2, 0), juce::jmax (h - 2, 0) };
}

void GridPanel::removeBlocksStartingAt (int trk, int start)
{
    auto& list = gridComps[(size_t) trk];
    list.erase (std::remove_if (list.begin(), list.end(), [start] (const auto& b) { return b->start == start; }),
                list.end());
}

void GridPanel::deleteGridComp (int trk, int start)
{
    if (juce::isPositiveAndBelow (trk, numTracks))
        removeBlocksStartingAt (trk, start);
}

void GridPanel::addGridComp()
{
    const auto [trk, start, length] = newGridInfo;
    // The request is consumed before validation, so a stale one is never committed twice.
    newGridInfo = { -1, -1, -1 };
    if (! juce::isPositiveAndBelow (trk, numTracks) || start < 0 || length == 0)
        return;

    // A negative length means the block was drawn leftward from start. start 5, length -3 gives
    // steps 3 to 5 (lo 3, hi 6), and length 3 gives steps 5 to 7 (lo 5, hi 8).
    const int lo = length > 0 ? start : start + length + 1;
    const int hi = length > 0 ? start + length : start + 1;
    auto& list = gridComps[(size_t) trk];

    // On a plain click or stretch, a range already fully covered by one block is left unchanged.
    // During a move (dragMode 1) the covering blocks are replaced.
    if (dragMode == 0)
        for (const auto& b : list)
            if (b->start <= lo && juce::jmax (b->start, b->start + b->length) >= hi)
                return;

    // Removes every block that overlaps [lo, hi), so the new steps never stack on old ones.
    list.erase (std::remove_if (list.begin(), list.end(),
                                [lo, hi] (const auto& b)
                                { return b->start < hi && lo < juce::jmax (b->start, b->start + b->length); }),
                list.end());

    // Fills the range with one-step blocks walking from start in the drag direction, so a block of
    // length 3 becomes three blocks.
    for (int m = 0; m < std::abs (length); ++m)
    {
        const int s = length > 0 ? start + m : start - m;
        auto block = std::make_unique<GridComp> (trk, s, 1, *this);
        addAndMakeVisible (*block);
        block->setBounds (cellBoundsInset (trk, s));
        list.push_back (std::move (block));
    }
}

void GridPanel::renewGridComp (std::tuple<int, int, int, int> info)
{
    const auto [trk, start, length, index] = info;
    // An invalid tuple or an index past the track's list is ignored. The bounds cover only the
    // start cell, whatever the length.
    if (! juce::isPositiveAndBelow (trk, numTracks) || start < 0 || length < 1 || index < 0)
        return;
    auto& list = gridComps[(size_t) trk];
    if ((size_t) index >= list.size())
        return;
    auto& b = *list[(size_t) index];
    b.trk = trk;
    b.start = start;
    b.length = length;
    b.setBounds (cellBoundsInset (trk, start));
}

//==============================================================================
void GridPanel::refreshMouseCursor()
{
    const auto [trk, start, length] = curForcusGridInfo;
    juce::ignoreUnused (length);
    bool overBlock = false;
    if (juce::isPositiveAndBelow (trk, numTracks))
        for (const auto& b : gridComps[(size_t) trk])
            if (b->start == start)
            {
                // Only the block recorded by GridComp::hitTest is tested, and only at the last
                // known pointer position.
                overBlock = b->getBounds().contains (lastMousePos);
                break;
            }
    setMouseCursor (overBlock ? juce::MouseCursor::UpDownLeftRightResizeCursor : juce::MouseCursor::NormalCursor);
}

void GridPanel::mouseMove (const juce::MouseEvent& e)
{
    lastMousePos = e.getPosition();
    refreshMouseCursor();
}

void GridPanel::mouseEnter (const juce::MouseEvent& e) { mouseMove (e); }

void GridPanel::mouseExit (const juce::MouseEvent&)
{
    // A position off the panel makes refreshMouseCursor fall back to the normal cursor.
    lastMousePos = { -1, -1 };
    refreshMouseCursor();
}

void GridPanel::showOverlay (juce::Rectangle<int> bounds)
{
    overlayComp.setBounds (bounds);
    addAndMakeVisible (overlayComp);
    // Raises the preview above the blocks without giving it keyboard focus.
    overlayComp.toFront (false);
}

void GridPanel::mouseDown (const juce::MouseEvent& e)
{
    // Each press starts as a new-block gesture until a block is found under the pointer.
    dragMode = 0;
    const int trk = findTrkFromMousePos (e.getPosition());
    curTrk = trk;
    if (trk < 0)
        return;

    const int step = findStepFromMousePos (e.getPosition(), trk);
    GridComp* pressed = nullptr;
    for (const auto& b : gridComps[(size_t) trk])
        if (b->start <= step && step < juce::jmax (b->start, b->start + b->length))
        {
            pressed = b.get();
            break;
        }

    const bool rightButton = e.mods.isRightButtonDown();
    if (pressed == nullptr)
    {
        if (rightButton)
            return;
        // On an empty cell a left press previews that cell and seeds a one-step request. A step of
        // -1 leaves an empty preview and a request that addGridComp rejects.
        showOverlay (step < 0 ? juce::Rectangle<int>() : roundedEach (cellOf (gridRectList[(size_t) trk], step)));
        newGridInfo = { trk, step, 1 };
        return;
    }

    if (rightButton)
    {
        // A right click removes every block starting where the pressed one starts, then schedules
        // a save.
        removeBlocksStartingAt (trk, pressed->start);
        startTimer (saveTimer, saveDelayMs);
        return;
    }
    if (pressed->getWidth() <= 0 || pressed->getHeight() <= 0)
        return;

    // Remembers the original block, so mouseUp can delete it once the overlay lands on a valid
    // cell.
    movingBlock = { pressed->trk, pressed->start, pressed->length };
    showOverlay (pressed->getBounds());
    dragMode = 1;
    dragger.startDraggingComponent (&overlayComp, e);
}

void GridPanel::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mouseWasDraggedSinceMouseDown())
        return;

    if (dragMode == 1)
    {
        dragger.dragComponent (&overlayComp, e, &overlayComp.constrainer);
        return;
    }

    const auto [trk, s, oldLength] = newGridInfo;
    juce::ignoreUnused (oldLength);
    if (trk < 0 || s < 0)
        return;

    const auto& row0 = gridRectList[0];
    // The step is looked up on row 0 at its centre y, with x held inside the grid, so the stretch
    // follows x alone, even past either edge.
    const float x = juce::jlimit (gridMinX, gridMaxX, (float) e.x);
    const float y = row0.isEmpty() ? 0.0f : row0.getRectangle (0).getCentreY();
    int d = -1;
    for (int i = 0; i < juce::jmin (numSteps, row0.getNumRectangles()); ++i)
        if (row0.getRectangle (i).contains (x, y))
        {
            d = i;
            break;
        }
    if (d < 0)
        return;

    // The length counts both end cells. s 5 with d 7 gives 3, and s 5 with d 3 gives -3, the same
    // three steps that addGridComp reads.
    const int length = d > s ? d - s + 1 : (d == s ? 1 : d - s - 1);
    newGridInfo = { trk, s, length };

    const auto& row = gridRectList[(size_t) trk];
    const auto lowCell = cellOf (row, juce::jmin (s, d));
    const float left = lowCell.getX();
    const float right = cellOf (row, juce::jmax (s, d)).getRight();
    const juce::Rectangle<int> preview (juce::roundToInt (juce::jmin (left, right)), juce::roundToInt (lowCell.getY()),
                                        juce::roundToInt (juce::jmax (right - left, 0.0f)),
                                        juce::roundToInt (lowCell.getHeight()));
    // The preview spans from the lower cell's left edge to the higher cell's right edge, and its
    // bounds are set only when they change.
    if (preview != overlayComp.getBounds())
        overlayComp.setBounds (preview);
}

void GridPanel::mouseUp (const juce::MouseEvent&)
{
    removeChildComponent (&overlayComp);

    if (dragMode == 1)
    {
        const auto ob = overlayComp.getBounds();
        // Probes 1.5 pixels inside the snapped overlay's left edge at half its height, so the cell
        // found is the one the constrainer snapped to.
        const juce::Point<int> probe ((int) ((float) ob.getX() + 1.5f), (int) ((float) ob.getY() + 0.5f * (float) ob.getHeight()));
        const int d = findTrkFromMousePos (probe);
        const int f = findStepFromMousePos (probe, d);
        const auto [fromTrk, fromStart, fromLength] = movingBlock;
        if (d >= 0 && f >= 0 && juce::isPositiveAndBelow (fromTrk, numTracks))
        {
            removeBlocksStartingAt (fromTrk, fromStart);
            newGridInfo = { d, f, fromLength };
            // Re-adds the block at the target with its original length. dragMode is still 1 here,
            // so blocks under the target are replaced.
            addGridComp();
            curTrk = d;
        }
        movingBlock = { -1, -1, -1 };
    }
    else
    {
        addGridComp();
    }

    dragMode = 0;
    // Each gesture, even one that changed nothing, restarts the save delay. Several quick edits
    // therefore end in a single write.
    startTimer (saveTimer, saveDelayMs);
}

//==============================================================================
void GridPanel::trigRndRst (int mode, int lastStep, int trk)
{
    if (! juce::isPositiveAndBelow (trk, numTracks))
        return;
    // A step count from a damaged state must not empty the range (or divide by zero below).
    lastStep = juce::jlimit (0, numSteps - 1, lastStep);
    curTrk = trk;

    // Starts are copied before the track is cleared, because nudging rebuilds from them.
    std::vector<int> starts;
    for (const auto& b : gridComps[(size_t) trk])
        starts.push_back (b->start);

    const auto addOne = [this, trk] (int step)
    {
        newGridInfo = { trk, step, 1 };
        addGridComp();
    };

    if (mode == opRandomize || mode == opReset)
    {
        gridComps[(size_t) trk].clear();
        if (mode == opRandomize)
        {
            random.setSeedRandomly();
            std::vector<int> taken;
            // Each step from 0 to lastStep gets a block when the random draw exceeds 0.5. opReset
            // clears the track and adds nothing.
            for (int s = 0; s <= lastStep; ++s)
                if (random.nextFloat() > 0.5f)
                    taken.push_back (s);
            for (int s : taken)
                addOne (s);
        }
    }
    else if (mode == opNudgeLeft || mode == opNudgeRight)
    {
        gridComps[(size_t) trk].clear();
        // Shifting left by lastStep wraps like -1: with lastStep 15, start 0 moves to 15, and a
        // right shift moves 15 to 0.
        const int shift = mode == opNudgeRight ? 1 : lastStep;
        for (int s : starts)
            addOne ((s + shift) % (lastStep + 1));
    }

    // Operations save at once instead of through the timer. Any other mode leaves the blocks as
    // they are but still saves them.
    updateGridData();
}

//==============================================================================
void GridPanel::timerCallback (int id)
{
    if (id != saveTimer)
        return;
    // The timer is one-shot: it is stopped before the save, so each gesture writes once.
    stopTimer (saveTimer);
    updateGridData();
}

void GridPanel::updateGridData() { saveBlocks (true); }

void GridPanel::saveBlocks (bool reportFocus)
{
    if (! gridPtrnMainTree.isValid())
        return;

    // Pattern nodes are numbered from 1, so shownPattern 0 writes to the prefix followed by "1".
    auto node = gridPtrnMainTree.getOrCreateChildWithName (ptrnNodePrefix + juce::String (shownPattern + 1), nullptr);
    // Clearing all properties first makes deleted blocks disappear from the node. The remaining
    // blocks are then numbered again from 1.
    node.removeAllProperties (nullptr);
    int k = 0;
    for (const auto& list : gridComps)
        for (const auto& b : list)
            node.setProperty (blockPropertyHead + juce::String (++k),
                              juce::String (b->trk) + "_" + juce::String (b->start) + "_" + juce::String (b->length),
                              nullptr);

    if (reportFocus)
        GridHostLink::focusTrack (*this, curTrk);
}

void GridPanel::savePendingEdit (bool reportFocus)
{
    // Only a save that is still due is written, so a call with no edit pending leaves the tree
    // untouched.
    if (! isTimerRunning (saveTimer))
        return;
    stopTimer (saveTimer);
    saveBlocks (reportFocus);
}

void GridPanel::loadGridStateFromTree()
{
    // The flush runs before shownPattern changes, so a pending edit lands in the pattern it was
    // made in.
    savePendingEdit (true);

    shownPattern = GridHostLink::currentPattern (*this);
    const auto node = gridPtrnMainTree.getChildWithName (ptrnNodePrefix + juce::String (shownPattern + 1));

    for (auto& list : gridComps)
        list.clear();
    // With no node for the pattern, the grid stays empty, and no node is created until the next
    // save.
    if (! node.isValid())
        return;

    // The grid shows exactly what the grid engine will play: the model's own reading of a value.
    auto scratch = std::make_unique<GridPatternData>();
    // Each property is parsed on its own into cleared scratch blocks, so only that property's
    // ranges are added. Ranges longer than one step are split by addGridComp.
    for (int i = 0; i < node.getNumProperties(); ++i)
    {
        for (auto& list : scratch->blocks)
            list.clear();
        GridSeqData::parseBlockText (node.getProperty (node.getPropertyName (i)).toString(), *scratch);
        for (int t = 0; t < numTracks; ++t)
            for (const auto& range : scratch->blocks[(size_t) t])
            {
                newGridInfo = { t, range.getStart(), range.getLength() };
                addGridComp();
            }
    }
    newGridInfo = { -1, -1, -1 };
}
