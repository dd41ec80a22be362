#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What a track's sampler hub asks of the grid-mode hub that holds the sixteen track tabs. */
struct SamplerGridHost
{
    virtual ~SamplerGridHost() = default;
    /** Track `track` now shows page `page` (0 MAIN, 1 FX): the other tabs follow. */
    virtual void trkPanelChanged (int track, int page) = 0;
    /** The MOD button of a track: show (true) or hide the grid modulation page. */
    virtual void modPanelButtonClicked (bool show, int track, int modulatorIndex) = 0;
};

/** What the page selector asks of its sampler hub. */
struct SamplerPageHost
{
    virtual ~SamplerPageHost() = default;
    virtual void panelSelButtonClicked() = 0;
};

/** What the FX page's power switches ask of the FX page. */
struct SamplerFxPowerHost
{
    virtual ~SamplerFxPowerHost() = default;
    /** Effect `index` (0 tilt, 1 compressor, 2 lo-fi, 3 ring modulator) was switched. */
    virtual void fxOnOffStateChanged (int index) = 0;
};

/** What the filter-type selector and the response display ask of their filter page. */
struct SamplerFilterHost
{
    virtual ~SamplerFilterHost() = default;
    /** Redraw the response `delayMs` after the last request. */
    virtual void scheduleDispRefresh (int delayMs) = 0;
    /** Set the Cutoff and Reso knobs (with notification). */
    virtual void setCfReso (std::pair<float, float> cutoffReso) = 0;
};

namespace SamplerHostLink
{
template <class Host>
Host* find (const juce::Component& c)
{
    return c.findParentComponentOfClass<Host>();
}
} // namespace SamplerHostLink
