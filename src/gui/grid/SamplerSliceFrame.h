#pragma once

#include "gui/grid/SampleEditMainPanel.h"

/** The slice start/end editor frame the pitch page opens; it tells its opener 1000 when it
    closes, and holds the opener only as a safe pointer. */
using SamplerSliceFrame = SampleEditMainPanel;
