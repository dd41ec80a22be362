#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <tuple>

/** One step's slice record as the cells copy and paste it: slice start, slice end, play start,
    play end (fractions) and the sample slot. */
using SliceRecord = std::tuple<float, float, float, float, int>;

/** What the slice lane asks of the panels above it. A cell or the unit walks up its parent
    chain to the first ancestor that offers the service; with none the step is skipped. */

/** The editor window: the parent of the lane's pop-ups, and its road to the processor. */
struct SliceLaneEditorHost
{
    virtual ~SliceLaneEditorHost() = default;
    virtual juce::Component& popupParent() = 0;
    /** Plays a region of a slot, in fractions of its sample; an empty region plays nothing. */
    virtual void previewSlice (int slot, juce::Range<float> region) = 0;
    /** Moves the unit's per-step values by one step (0 left, 1 right); the processor then
        posts its "nudge done" command to the editor. */
    virtual void stepModeStepNudge (int unit, int direction) = 0;
    /** Empties the unlocked steps of the unit's current pattern in the sampler's data. */
    virtual void clearStepSliceLane (int unit, const std::array<bool, 16>& locks) = 0;
};

/** The step-mode main panel: the lanes with per-step menus follow a nudge. */
struct SliceLaneMainHost
{
    virtual ~SliceLaneMainHost() = default;
    virtual void trigStepNudgeForStepMenus (int unit, int direction) = 0;
};

/** The slice-lane holder: the copy buffer every cell shares, and the notice of an assignment. */
struct SliceLaneCopyHost
{
    virtual ~SliceLaneCopyHost() = default;
    virtual SliceRecord& copyBuffer() = 0;
    virtual void sliceSampAssigned (int unit) = 0;
};

/** The slice-lane unit: a cell's release commits the step-length overlay when it is shown. */
struct SliceLaneOverlayHost
{
    virtual ~SliceLaneOverlayHost() = default;
    virtual void stepLengChanged() = 0;
};

/** A grid-mode hub enclosing a cell: a drop focuses the track. */
struct SliceLaneGridHost
{
    virtual ~SliceLaneGridHost() = default;
    virtual void trkFocusChanged (int track) = 0;
    virtual void sliceDropped (int track) = 0;
};
