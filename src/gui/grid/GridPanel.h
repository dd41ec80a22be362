#pragma once

#include "gui/base/VxGuiBase.h"

#include <array>
#include <memory>
#include <tuple>
#include <vector>

class GridPanel;

/** One note block of one step. It takes no mouse events itself: its hit test only tells the
    grid which block the pointer passes over. */
class GridComp : public juce::Component
{
public:
    GridComp (int trk, int start, int length, GridPanel& owner);

    bool hitTest (int x, int y) override;
    void resized() override;
    void paint (juce::Graphics&) override {}

    juce::SharedResourcePointer<Tromblet2_ColorTheme> colorTheme;
    int trk, start, length;
    juce::DrawablePath fillPath, outlinePath;
    GridPanel& owner;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridComp)
};

/** Snaps a moved block's preview to the cell whose centre lies at or beyond its corner. */
class GridConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;

    juce::Rectangle<int> gridArea;
    std::array<std::vector<juce::Rectangle<int>>, 16> gridRows;
};

/** The translucent preview shown while a span is drawn or a block is moved. */
class GridOverlayComp : public juce::Component
{
public:
    GridOverlayComp();
    void resized() override;

    juce::SharedResourcePointer<Tromblet2_ColorTheme> colorTheme;
    juce::DrawablePath fillPath, outlinePath;
    GridConstrainer constrainer;
};

/** The note-block canvas of grid mode: sixteen track rows of 32 step cells. It draws, moves and
    deletes one-step blocks and keeps them per grid pattern in "gridtree" / "gridptrnmaintree" /
    "gridptrn" + (pattern + 1) as "Y_G_" + k = "track_start_length". */
class GridPanel : public VxGuiBase,
                  public juce::MultiTimer
{
public:
    using GridInfo = std::tuple<int, int, int>; // track, start, length
    static constexpr int numTracks = 16, numSteps = 32;
    static constexpr int saveTimer = 0, saveDelayMs = 10;
    enum TrackOp { opRandomize = 0, opReset = 1, opNudgeLeft = 2, opNudgeRight = 3 };

    GridPanel();
    ~GridPanel() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void resized() override;
    void timerCallback (int id) override;

    // Called by the hub.
    /** Binds to `root` and shows its blocks; a save still due goes to the tree bound so far. */
    void setValueTree (juce::ValueTree root);
    void setGridRectList (const std::array<juce::RectangleList<float>, numTracks>& rows);
    /** Rebuilds the blocks from the current pattern's node. A save still due for the pattern
        shown so far is written there first. */
    void loadGridStateFromTree();

    /** The track menu: randomise, reset or nudge track `trk` within steps 0..lastStep. */
    void trigRndRst (int mode, int lastStep, int trk);

    void addGridComp();
    void deleteGridComp (int trk, int start);
    void renewGridComp (std::tuple<int, int, int, int> info);
    int findTrkFromMousePos (juce::Point<int> pos) const;
    int findStepFromMousePos (juce::Point<int> pos, int trk) const;
    void updateGridData();
    void setCurForcusGridInfo (GridInfo info) { curForcusGridInfo = info; }

    // Read access for the hub and the tests.
    const std::vector<std::unique_ptr<GridComp>>& blocksOf (int trk) const { return gridComps[(size_t) trk]; }
    const GridOverlayComp& getOverlay() const noexcept { return overlayComp; }
    int getCurTrk() const noexcept { return curTrk; }
    /** The pattern whose blocks the grid shows, and which a due save writes. */
    int getShownPattern() const noexcept { return shownPattern; }

    std::array<juce::RectangleList<float>, numTracks> gridRectList;
    std::array<juce::RectangleList<int>, numTracks> gridRectListInt;
    juce::RectangleList<float> trkRectList;
    float gridMinX = 0.0f, gridMaxX = 0.0f;
    GridInfo newGridInfo { -1, -1, -1 };
    GridInfo curForcusGridInfo { -1, -1, -1 };

private:
    void saveBlocks (bool reportFocus);
    /** Writes a save the timer still holds, at once, to the tree and pattern it belongs to. */
    void savePendingEdit (bool reportFocus);
    void refreshMouseCursor();
    void showOverlay (juce::Rectangle<int> bounds);
    juce::Rectangle<int> cellBoundsInset (int trk, int step) const;
    void removeBlocksStartingAt (int trk, int start);

    GridOverlayComp overlayComp;
    int curTrk = 0;
    int dragMode = 0;
    juce::Point<int> lastMousePos;
    std::array<std::vector<std::unique_ptr<GridComp>>, numTracks> gridComps;
    juce::ComponentDragger dragger;
    juce::String ptrnNodePrefix { "gridptrn" };
    juce::ValueTree gridPtrnMainTree;
    juce::Random random;
    /** The block a move started on: a release moves this one, whatever the pointer passed
        over since. */
    GridInfo movingBlock { -1, -1, -1 };
    int shownPattern = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridPanel)
};
