#pragma once

/** What the slice start/end editor and its zoom bar ask of the frame that shows them, found by
    walking up the parent chain; without a frame zoom gestures are ignored. */
struct SampleEditFrameHost
{
    virtual ~SampleEditFrameHost() = default;
    /** The frame's width in its own units. */
    virtual float getFrameWidth() const = 0;
    /** Stores a zoom factor and a view position (0..1 of the scroll range) and lays the view out
        5 ms later, so a burst of gestures costs one layout. */
    virtual void setZoomAndView (float zoomFactor, float viewPosition) = 0;
    /** The panel width that a zoom factor gives. */
    virtual int panelWidthFor (float zoomFactor) const = 0;
    /** The play range was written: the owner reloads its step. */
    virtual void strtEndChanged() = 0;
};
