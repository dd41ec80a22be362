#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** What the step-mode panels ask of the panels above them. A panel walks up its parent chain
    to the first ancestor offering the service; with none the step is skipped. */

/** The lane frame, as its lane list and rows use it. */
struct StepLaneFrameHost
{
    virtual ~StepLaneFrameHost() = default;
    /** Shows (select) and refreshes the page of a lane: 12 "Main", 0..10 the parameter lanes. */
    virtual void tabButtonClicked (int lane, bool select) = 0;
    /** A row's Step Control button changed: the quick panel re-reads the eleven flags. */
    virtual void stepControlChanged() = 0;
    /** Passes a lane-menu code to the editor of a lane, if that page is one. */
    virtual void laneMenuAction (int lane, int code) = 0;
};

/** The lane list, as its rows use it. */
struct StepLaneListHost
{
    virtual ~StepLaneListHost() = default;
    virtual void prmButtonClicked (int lane) = 0;
    virtual void setPrmButtonState (int position) = 0;
};

/** A page of the lane frame that edits one parameter lane. */
struct StepLaneEditorPage
{
    virtual ~StepLaneEditorPage() = default;
    virtual void setValueTree (juce::ValueTree tree) = 0;
    /** 0 randomise, 1 reset, 2 and 3 shift left and right. */
    virtual void rndRstNudge (int code) = 0;
    virtual void setConnectState (const std::array<bool, 15>& connected) = 0;
};

/** The lane frame's page 0, the unit's quick panel. */
struct StepQuickPage
{
    virtual ~StepQuickPage() = default;
    virtual void setValueTree (juce::ValueTree tree) = 0;
};

/** The lane frame's page 12, the unit's track effects. */
struct StepTrackFxPage
{
    virtual ~StepTrackFxPage() = default;
    virtual void setValueTree (juce::ValueTree tree) = 0;
};
