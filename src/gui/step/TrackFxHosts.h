#pragma once

#include <utility>

/** What the track-effect displays ask of the panels above them, found by walking up the
    parent chain; with no such ancestor the request is dropped. */
struct VxTiltDragHost
{
    virtual ~VxTiltDragHost() = default;
    /** The tilt display was dragged to (centre, tilt), each 0..1: move the owner's knobs,
        which write the tree and push the values back into the display. */
    virtual void setCentTilt (std::pair<float, float> centreAndTilt) = 0;
};
