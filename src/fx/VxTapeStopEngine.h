#pragma once

#include "dsp/VxDryWetMixer.h"
#include "dsp/VxTptOnePole.h"
#include "fx/VxFxEngineBase.h"

/** Slot type 15: when a step switches the slot on, playback slows linearly to a standstill
    over the stop time, darkening and fading at the end, and stays silent until the slot's
    step changes. The step flag drives the engine directly (no step gate). */
class VxTapeStopEngine : public VxFxEngineBase
{
public:
    VxTapeStopEngine (int slotIndex, int fxId, MasterData& data);
    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    void reset() override;
    void process (const Context& context) override;
    void setDryBlk (Block& blk) override { mixer.setDryBlock (blk); }
    void updateParams (Block&, bool newBlock, bool stepOn, int changePos, int n);
    void bpmChanged() noexcept;

    /** Stop time of the current settings: the note value of the knob when synced, else
        0.005 s to 4 s along the time curve. */
    float stopSeconds (const StepFxSlotData& r) const noexcept;
    float getStopSeconds() const noexcept { return stopTime; }
    bool isRunning() const noexcept { return running; }
    bool isCooling() const noexcept { return cooling; }

    static constexpr float minMaxStop = 2.0f, maxMaxStop = 5.0f, lineExtraSamples = 512.0f;
    static constexpr int followerLength = 4000, cutoffInterval = 32;
    static constexpr double coolSeconds = 0.05;

private:
    struct Follower
    {
        float current = 0.0f, target = 0.0f, step = 0.0f;
        int countdown = 0, length = 0;
        float next (float p) noexcept;
        bool finished() const noexcept { return countdown <= 0; }
    };

    VxFracDelayLine delayLine;
    std::array<VxTptOnePole<float>, 2> lowPass;
    VxDryWetMixer<float> mixer;
    bool running = false, cooling = false;
    int coolCounter = 0;
    float stopTime = 0.005f, maxStopTime = maxMaxStop;
    Ramp stopRamp { 0.0f };
    std::array<Follower, 2> followers;
};
