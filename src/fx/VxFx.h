#pragma once

// The switchable step-effect engines and their slot host.
#include "fx/StepMode_StepFx.h"
#include "fx/VxFxEngineBase.h"
