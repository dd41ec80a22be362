#pragma once

#include "engine/MidiNoteHandler.h"
#include "engine/StepMode_ClockHandler.h"
#include "engine/StepMode_SamplerEngine.h"
#include "engine/shared/VxSharedData.h"
#include "fx/StepMode_StepFx.h"
#include <juce_dsp/juce_dsp.h>
#include <juce_events/juce_events.h>
#include <atomic>
#include <memory>

#include "engine/shared/MasterFxEngine.h"
#include "engine/shared/SendFX_Delay.h"
#include "engine/shared/SendFX_Reverb.h"
#include "engine/shared/StepMode_UnitFx.h"

/** The step-mode audio engine: per block the step clock makes triggers, the note handler
    writes them as MIDI, the sampler renders, then the unit chain, the unit level, the two
    send buses and the master chain. Silent for 500 ms after each prepare. Audio thread except
    construction, prepare and the timer; processBlock allocates nothing. */
class StepMode_Engine : public juce::dsp::ProcessorBase,
                        private juce::Timer
{
public:
    StepMode_Engine (MasterData&, SlotBlocks& slots, juce::dsp::AudioBlock<float>& workBlock);
    ~StepMode_Engine() override;

    void prepare (const juce::dsp::ProcessSpec&) override;
    void reset() override;
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}

    /** `output` is the host buffer, already cleared; `clock` holds this block's ticks. */
    void processBlock (juce::AudioBuffer<float>& output, juce::dsp::AudioBlock<float>& clock,
                       juce::MidiBuffer& midi, bool loopEndFlag);
    void updateParams() noexcept;

    /** Message thread: the slot buffers were (re)linked. */
    void setSliceSourceAudioData (SlotBlocks blocks);
    /** The main engine's six-channel send block (delay 0-1, reverb 2-3, scratch 4-5). */
    void setSendBlock (juce::dsp::AudioBlock<float> blk);

    bool checkCanTrigClk (bool) const noexcept;

    /** Transport start: the step-effect slots and both sends restart their modulation phases. */
    void resetPhasors();

    /** Enables processing at once, as the 500 ms timer would (tests and offline renders). */
    void enableNow() noexcept { isEnabled.store (true); }
    bool getIsEnabled() const noexcept { return isEnabled.load(); }

    std::atomic<bool> voiceSampsChanged { false };
    std::atomic<bool> forceNoteOffReq { false };

    StepMode_SamplerEngine sampler;
    StepMode_ClockHandler clockHandler;
    /** The four step-effect slots: prepared and reset, never processed in this edition. */
    StepMode_StepFx stepFx;
    NoteHandler noteHandler;
    std::vector<NoteInfo> trigList;

    static constexpr int numRenderChannels = 10;
    static constexpr int enableDelayMs = 500;
    static constexpr float levelRampSeconds = 0.0008f;
    static constexpr double loopGuardPpq = 0.085;

    float getLevelTarget() const noexcept { return levelTarget; }
    float getLevelCurrent() const noexcept { return levelCurrent; }

private:
    void timerCallback() override { isEnabled.store (true); }

    juce::SharedResourcePointer<SharedTable> sharedTbl;
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    std::atomic<bool> isEnabled { false };
    MasterData& md;
    juce::dsp::AudioBlock<float>& dwBlk;
    SendFX_Delay sendDelay;
    SendFX_Reverb sendReverb;
    MasterFxChain masterChain;
    StepMode_UnitFx unitFx;
    float levelCurrent = 0.0f, levelTarget = 0.0f, levelStep = 0.0f;
    int levelCountdown = 0, levelLength = 0;
    juce::AudioBuffer<float> sampBuf;
    juce::dsp::AudioBlock<float> sendBlk;
};
