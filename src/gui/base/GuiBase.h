#pragma once

// The panel foundation: theme, panel base, property contract and shared shapes.
#include "gui/base/KnobPathHelper.h"
#include "gui/base/LfoWavePath.h"
#include "gui/base/Tromblet2_ColorTheme.h"
#include "gui/base/VxComponentProps.h"
#include "gui/base/VxGuiBase.h"
