#pragma once

#include <juce_dsp/juce_dsp.h>

#include "dsp/VxSimdPhasor.h"
#include "engine/shared/VxSharedData.h"
#include "model/GridSamplerData.h"

class MasterData;

/** Common base of a grid voice's modulation engines: bound to one grid track (0..15) and one
    slot (0 or 1) of its kind, it reads that settings record once per block and writes a
    control signal. Also holds the rate and host-sync rules that the phasor-driven engines
    share. Audio thread for processing; nothing allocates after prepare. */
class VxModEngineBase : public juce::dsp::ProcessorBase
{
public:
    VxModEngineBase (int track, int slot, MasterData& data);
    ~VxModEngineBase() override = default;

    void prepare (const juce::dsp::ProcessSpec& newSpec) override  { spec = newSpec; }
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override {}

    /** Fills the block; the flag is the owning voice's note-held state. */
    virtual void processBlock (juce::dsp::AudioBlock<float>, bool) {}
    virtual void updateDispSig() {}
    virtual void syncToHost (float, bool) {}
    virtual void loopBackToStart() {}

    /** The one sample of the next blocks that the owner reads (-1: every sample). Engines whose
        shaping is stateless then shape that sample and the last (for the display) only, and
        leave the other samples of their block unspecified. */
    void setReadIndex (int index) noexcept  { readIndex = index; }

    int getTrack() const noexcept   { return track; }
    int getSlot() const noexcept    { return slot; }
    bool isResyncPending() const noexcept { return resyncPending; }

    /** Cycle length of synced rate i in whole-note units of four beats: 30720 / bpm s at i = 0. */
    static constexpr float syncedCycles[15] = { 30720.0f, 15360.0f, 7680.0f, 3840.0f, 1920.0f, 960.0f, 480.0f,
                                                240.0f, 120.0f, 60.0f, 30.0f, 15.0f, 7.5f, 3.75f, 1.875f };
    static constexpr float tripletFactor = 0.666667f;
    static constexpr float dottedFactor = 1.5f;
    static constexpr float minSyncedHz = 0.001f;
    static constexpr float minFreeHz = 0.01f;
    static constexpr float maxRateHz = 20.0f;
    static constexpr float freeStartLead = 0.05f;   // beats added when a free phasor aligns once

    /** Rate in Hz of a synced or free setting, limited as the engines limit it. */
    static float rateHz (bool sync, int syncType, int syncedRate, float freeRate, float bpm, const SharedTable& table) noexcept;

protected:
    /** Sync state, host tempo and rate of a record into the phasor (its target increment). */
    void applyRate (VxSimdPhasor& phasor, bool sync, int syncType, int syncedRate, float freeRate) noexcept;
    /** The same without limits or tempo, for the host-sync step. */
    void applyRateWithoutMod (VxSimdPhasor& phasor, bool sync, int syncType, int syncedRate, float freeRate) noexcept;
    /** Aligns the phasor with the host position (synced: every call; free: once). */
    void alignToHost (VxSimdPhasor& phasor, float ppq, bool force, bool sync, int syncType, int syncedRate, float freeRate) noexcept;
    /** The host-sync step of a block: when synced and the host plays, or once after construction. */
    bool wantsHostSync (bool sync) const noexcept;
    float hostPosition() const noexcept;

    static float frac (float x) noexcept;
    /** Multiplies every channel by the output level, per sample while the ramp moves. */
    static void applyLevel (juce::dsp::AudioBlock<float>& block, juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>& level) noexcept;

    /** The settings record of this engine's track and slot for each kind of modulator. */
    LfoSettings& record (const LfoSettings*) const noexcept;
    TdLfoSettings& record (const TdLfoSettings*) const noexcept;
    SahSettings& record (const SahSettings*) const noexcept;
    EnvSettings& record (const EnvSettings*) const noexcept;

    juce::SharedResourcePointer<SharedTable> sharedTable;
    int track = 0;
    int slot = 0;
    juce::dsp::ProcessSpec spec { 44100.0, 512, 1 };
    bool resyncPending = true;
    int readIndex = -1;
    MasterData& data;
};

/** Base of the engines driven by a tempo phasor (LFO, 2D LFO, sample-and-hold): the rate and
    host-sync steps read the engine's own record (its sync, sync type, synced and free rate). */
template <typename Settings>
class VxPhasorModEngine : public VxModEngineBase
{
public:
    using VxModEngineBase::VxModEngineBase;

    void updatePhasorRate()
    {
        const auto& r = settings();
        applyRate (phasor, r.sync, r.syncType, r.syncedRate, r.freeRate);
    }

    void updatePhasorRateWithoutMod (bool)
    {
        const auto& r = settings();
        applyRateWithoutMod (phasor, r.sync, r.syncType, r.syncedRate, r.freeRate);
    }

    void syncToHost (float ppq, bool force) override
    {
        const auto& r = settings();
        alignToHost (phasor, ppq, force, r.sync, r.syncType, r.syncedRate, r.freeRate);
    }

    VxSimdPhasor& getPhasor() noexcept              { return phasor; }
    const VxSimdPhasor& getPhasor() const noexcept  { return phasor; }

protected:
    Settings& settings() const noexcept             { return record (static_cast<const Settings*> (nullptr)); }

    VxSimdPhasor phasor;
};
