#pragma once

#include "dsp/LofiFx.h"
#include "dsp/VxCompressor.h"
#include "dsp/VxEq.h"
#include "dsp/VxOdDist.h"

#include <array>

class MasterData;

/** The effect chain of one step unit: tilt EQ, compressor, lo-fi and drive, in the order the
    playing step pattern sets, each only while switched on. Order, switches and values are
    read from the unit's record of the playing pattern at the top of every block.

    Owner per block (audio thread): process with the unit's stereo block, in place. */
class StepMode_UnitFx : public juce::dsp::ProcessorBase
{
public:
    /** The block argument is not used: the chain keeps its dry samples in its own scratch. */
    StepMode_UnitFx (int unit, MasterData& data, juce::dsp::AudioBlock<float>& dryBlock);
    ~StepMode_UnitFx() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    /** Resets the tilt EQ; the other stages reset in their own prepare. */
    void reset() override;
    void updateParams();

    enum StageType { tiltStage = 0, compStage = 1, lofiStage = 2, driveStage = 3, numStageTypes = 4 };

    const std::array<int32_t, 4>& getOrder() const noexcept { return fxOrder; }
    TiltEq& getTiltEq() noexcept { return tiltEq; }
    CompressorFx& getComp() noexcept { return comp; }
    LofiFx& getLofi() noexcept { return lofi; }
    VxOdDist& getDrive() noexcept { return drive; }

private:
    juce::dsp::ProcessSpec spec { 0.0, 0, 0 };
    int unit;
    std::array<int32_t, 4> fxOrder { 0, 1, 2, 3 };
    bool tiltOn = false;
    TiltEq tiltEq;
    bool compOn = false;
    CompressorFx comp;
    bool lofiOn = false;
    LofiFx lofi;
    bool driveOn = false;
    VxOdDist drive;
    MasterData& data;
    juce::HeapBlock<char> scratchMemory;
    juce::dsp::AudioBlock<float> scratch;
};
