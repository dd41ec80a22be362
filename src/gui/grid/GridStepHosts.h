#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the step-parameter editor asks of the grid-mode hub above it. The editor walks up its
    parent chain to the first ancestor offering this; with none, the call is skipped. */
struct GridStepEditHost
{
    virtual ~GridStepEditHost() = default;
    /** The editor's close button: the hub takes the editor out of view. */
    virtual void closeStepEditPanel() = 0;
    /** A lane's power switch of the track changed; the hub refreshes its per-step markers. */
    virtual void stepPrmStateChanged (int track) = 0;
};

/** What the lane selector asks of the step-parameter editor that holds it. */
struct GridStepLaneHost
{
    virtual ~GridStepLaneHost() = default;
    /** Shows lane `lane` (0..10). */
    virtual void setPrmIndex (int lane) = 0;
    /** Applies the eleven power switches to the lane panels. */
    virtual void prmPwrButtonClicked() = 0;
};
