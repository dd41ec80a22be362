#pragma once

// Umbrella header of the DSP building blocks: one include per class family.

#include "dsp/VxDryWetMixer.h"
#include "dsp/VxCompressor.h"
#include "dsp/VxClip.h"
#include "dsp/VxEq.h"
#include "dsp/LofiFx.h"
#include "dsp/VxOverDrive.h"
#include "dsp/VxOdDist.h"

// Control-rate pieces, onset detection, panner, morph filter and waveshapers.
#include "dsp/BiPhasor.h"
#include "dsp/ModWaveformGenerator.h"
#include "dsp/OnsetDetector.h"
#include "dsp/Scurve.h"
#include "dsp/SinDrive.h"
#include "dsp/VxLookupTable.h"
#include "dsp/VxMorphSvf.h"
#include "dsp/VxPanner.h"
#include "dsp/VxPhasor.h"
#include "dsp/VxSlide.h"
#include "dsp/VxSmoother.h"
#include "dsp/VxSimdPhasor.h"
#include "dsp/VxStereoPhasor.h"
#include "dsp/VxSwinger.h"
#include "dsp/VxWavefolder.h"

// Filters, resonators and modulators of the switchable step effects and the grid voice.
#include "dsp/HilbertEngine.h"
#include "dsp/VxDualComb.h"
#include "dsp/VxFreqShifter.h"
#include "dsp/VxLadderFilter.h"
#include "dsp/VxPluckResonator.h"
#include "dsp/VxPulseMod.h"
#include "dsp/VxRingMod.h"
#include "dsp/VxTrePan.h"
#include "dsp/VxVowelFilter.h"

// Reverb, modulated delays, ducking and reverse playback of the send buses.
#include "dsp/DattoroDiffuser.h"
#include "dsp/DattoroTank.h"
#include "dsp/VxChorus.h"
#include "dsp/VxDucker_Engine.h"
#include "dsp/VxReverbAllpass.h"
#include "dsp/VxReverse.h"
#include "dsp/VxSendFxMapping.h"
#include "dsp/VxTptOnePole.h"
