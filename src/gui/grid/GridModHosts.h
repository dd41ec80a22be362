#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the modulator panels ask of the panels above them. A child walks up its parent chain to
    the first ancestor offering the service and calls it; with none the call is skipped. */

/** A modulator unit panel: its display should redraw its shape shortly (the selector of
    waveforms or figures calls it after the choice changed). */
struct GridModDisplayHost
{
    virtual ~GridModDisplayHost() = default;
    virtual void dispParamsChanged() = 0;
};

/** The options of an LFO that shape its drawn cycle, read from the unit's widgets. */
struct LfoDrawState
{
    bool isBipolar = false;
    bool isPhaseInverted = false;
    bool isExponential = false;
    bool isSaturated = false;
    float phaseValue = 0.0f;
    float offsetValue = 0.0f;
    float levelValue = 0.0f;
    int waveformIndex = 0;
};

/** The owner of an LFO display: hands it the settings to draw. */
struct LfoDrawStateSource
{
    virtual ~LfoDrawStateSource() = default;
    virtual LfoDrawState getPramStatesForDrawPath() const = 0;
};

/** A track's modulation page: its header chose another sub-page. */
struct GridModTabHost
{
    virtual ~GridModTabHost() = default;
    virtual void tabIndexChanged() = 0;
};
