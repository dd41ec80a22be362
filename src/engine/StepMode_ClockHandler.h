#pragma once

#include "engine/GridMode_Chainer.h"
#include "engine/MidiNoteHandler.h"
#include <juce_dsp/juce_dsp.h>
#include <array>
#include <vector>

class MasterData;
struct StepUnitData;

/** The step sequencer's clock: turns the clock ramp (240 ticks per step, 16 steps per ramp)
    into unit A's step position and one trigger per new step, runs the pattern chainer and
    the step-effect lane. Audio thread only; allocates nothing. */
class StepMode_ClockHandler : public juce::dsp::ProcessorBase
{
public:
    explicit StepMode_ClockHandler (MasterData&);

    void prepare (const juce::dsp::ProcessSpec&) override;
    void reset() override;
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}

    void processBlock (bool active, juce::dsp::AudioBlock<float>& clock, std::vector<NoteInfo>& triggers,
                       bool flag, int numSamples);

    /** The step a running count lands on for a unit (0..4) or, for any higher unit, the
        step-effect lane. */
    int handleTrkStepPos (int ptrn, int64_t count, int unit);

    /** The step a count lands on for a direction (stored value - 1) and a step count. */
    static int stepForDirection (int direction, int64_t count, int numSteps, juce::Random& rnd) noexcept;

    /** Stored step size (1..4) to its factor index, clamped. */
    static int stepSizeIndex (int storedSize) noexcept { return juce::jlimit (1, 4, storedSize) - 1; }
    /** Stored last step index to a step count 1..16, clamped. */
    static int numStepsFor (int storedLastStep) noexcept { return juce::jlimit (0, 15, storedLastStep) + 1; }

    bool checkCanTrig() const noexcept;

    /** The lane values a trigger of step s carries, in controller-slot order. */
    static void fillControllerValues (const StepUnitData&, int step, NoteInfo& note) noexcept;

    static constexpr float ticksPerStep = 240.0f;
    static constexpr std::array<float, 4> stepSizeFactors { 1.0f, 2.0f, 4.0f, 8.0f };

    GridMode_Chainer chainer { true };
    int gateLen = 0;
    int lastPtrn = -1;
    int lastUnitStep = -1;
    int lastFxStep = -1;
    int lastMasterStep = -1;
    /** The steps last found for unit A and the step-effect lane, -1 before any. */
    int unitStep = -1;
    int fxStep = -1;

private:
    MasterData& md;
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    juce::Random rnd;
};
