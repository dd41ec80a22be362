#pragma once

#include "gui/grid/FxOrderPanel2.h"
#include "gui/grid/SamplerFxCompPanel.h"
#include "gui/grid/SamplerFxLofiPanel.h"
#include "gui/grid/SamplerFxRmPanel.h"
#include "gui/grid/SamplerFxSendPanel.h"
#include "gui/grid/SamplerFxTiltPanel.h"

/** The FX page's six panels: the effect order list and the five effect editors. */
namespace samplerfx
{
enum Page { order = 0, tilt, comp, lofi, rm, send };
}

using FxOrderSlot = FxOrderPanel2;
using SamplerFxTiltSlot = SamplerFxTiltPanel;
using SamplerFxCompSlot = SamplerFxCompPanel;
using SamplerFxLofiSlot = SamplerFxLofiPanel;
using SamplerFxRmSlot = SamplerFxRmPanel;
using SamplerFxSendSlot = SamplerFxSendPanel;
