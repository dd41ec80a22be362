#pragma once

// The shared data model: one header per class family.
#include "model/ModelNames.h"
#include "dsp/CompMeter.h"
#include "model/MyParam.h"
#include "model/VxDataModelBase.h"
#include "model/FxSettings.h"
#include "model/SamplerFxData.h"
#include "model/GridSamplerData.h"
#include "model/GridSeqData.h"
#include "model/StepModeData.h"
#include "model/MasterDataHost.h"
#include "model/MasterData.h"
