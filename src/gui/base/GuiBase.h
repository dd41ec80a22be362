#pragma once

// The panel foundation: theme, panel base, property contract and shared shapes.
#include "gui/base/Tromblet2_ColorTheme.h"
#include "gui/base/VxGuiBase.h"
#include "gui/laf/KnobPathHelper.h"
#include "gui/laf/LfoWavePath.h"
#include "gui/laf/VxComponentProps.h"
