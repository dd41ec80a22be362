#pragma once

#include "gui/shell/VxPanelPlaceholder.h"
#include "model/MasterData.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The FX page's six panels. Until the effect pages are on this branch each slot holds a
    placeholder with the page's constructor and the calls the FX page makes; the integrator
    includes the real headers here and points the six aliases at FxOrderPanel2,
    SamplerFxTiltPanel, SamplerFxCompPanel, SamplerFxLofiPanel, SamplerFxRmPanel and
    SamplerFxSendPanel. */
namespace samplerfx
{
enum Page { order = 0, tilt, comp, lofi, rm, send };
inline constexpr const char* pageNames[] = { "FxOrderPanel2", "SamplerFxTiltPanel", "SamplerFxCompPanel",
                                              "SamplerFxLofiPanel", "SamplerFxRmPanel", "SamplerFxSendPanel" };

template <int PageIndex>
class PagePlaceholder : public VxPanelPlaceholder
{
public:
    PagePlaceholder (int track, juce::AudioProcessorValueTreeState&, MasterData&)
        : VxPanelPlaceholder (pageNames[PageIndex]), trackIndex (track)
    {
    }
    explicit PagePlaceholder (int track) : VxPanelPlaceholder (pageNames[PageIndex]), trackIndex (track) {}

    void setValueTree (juce::ValueTree root) { tree = root; }
    void stepPrmStateChanged() { ++stepPrmStateCalls; }

    const int trackIndex;
    juce::ValueTree tree;
    int stepPrmStateCalls = 0;
};
} // namespace samplerfx

using FxOrderSlot = samplerfx::PagePlaceholder<samplerfx::order>;
using SamplerFxTiltSlot = samplerfx::PagePlaceholder<samplerfx::tilt>;
using SamplerFxCompSlot = samplerfx::PagePlaceholder<samplerfx::comp>;
using SamplerFxLofiSlot = samplerfx::PagePlaceholder<samplerfx::lofi>;
using SamplerFxRmSlot = samplerfx::PagePlaceholder<samplerfx::rm>;
using SamplerFxSendSlot = samplerfx::PagePlaceholder<samplerfx::send>;
