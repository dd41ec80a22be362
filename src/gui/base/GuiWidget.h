#pragma once

// The widget library the panels are built from.
#include "gui/base/AniWidgets.h"
#include "gui/base/TooltipPanel.h"
#include "gui/base/VxParamAttacher.h"
