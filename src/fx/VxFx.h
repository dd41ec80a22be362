#pragma once

// The switchable step-effect engines and their slot host: one include per engine family.
#include "fx/VxFxEngineBase.h"
#include "fx/VxDlEngine.h"
#include "fx/VxModFxEngines.h"
#include "fx/VxCombTrePanEngines.h"
#include "fx/VxRingShiftEngines.h"
#include "fx/VxSvfEngine.h"
#include "fx/VxLadderEngine.h"
#include "fx/VxVowelLofiEngines.h"
#include "fx/VxFoldPulseEngines.h"
#include "fx/VxReverbEngine.h"
#include "fx/VxTapeStopEngine.h"
#include "fx/VxLoopEngines.h"
#include "fx/StepMode_StepFx.h"
