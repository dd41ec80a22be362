#pragma once

#include <array>
#include <cstdint>

/** Chain settings as the owner reads them from the data model once per block. */
struct ChainSettings
{
    static constexpr int numEntries = 16;

    bool chainOn = false;
    int lengthExp = 0;                      // entry length 2^(q + 4) pulses
    int lastEntry = 0;                      // entries 0..lastEntry
    std::array<int, numEntries> patterns {}; // -1 = no pattern
    std::array<int, numEntries> repeats {};  // the entry plays repeats + 1 times
};

/** Chain settings from a data record with the chainer fields (step-mode or grid data). */
template <typename ChainData>
ChainSettings readChainSettings (const ChainData& d) noexcept
{
    ChainSettings s;
    s.chainOn = d.chainerOn;
    s.lengthExp = d.chainerIncrement;
    s.lastEntry = d.chainerSteps;
    s.patterns = d.chainPatterns;
    s.repeats = d.chainRepeats;
    return s;
}

/** The transport values the chainer reads (published by the host clock). */
struct ChainTransport
{
    double hostPpq = 0.0;
    bool isLooping = false;
    double loopEndPpq = 0.0;
    float pulseFactor = 1.0f;
};

/** What the chainer publishes for the editor. */
struct ChainPublished
{
    int entryIdx = 0;
    bool ptrnIsCur = true;
    bool entryChanged = false;
};

/** Plays a chain of up to sixteen pattern entries, each held for a fixed number of clock
    pulses and repeated a set number of times. Re-synchronises to the host position after
    every reset. Audio thread only; allocates nothing. */
class GridMode_Chainer
{
public:
    explicit GridMode_Chainer (bool stepMode) : isStepMode (stepMode) {}

    void reset() noexcept;
    void incPulseCounter() noexcept { ++pulseCnt; }

    /** Once per block, after the block's pulse. Replaces `ptrn` while the chain is on. */
    bool process (int& ptrn, bool flag, const ChainSettings&, const ChainTransport&, ChainPublished&) noexcept;

    /** Finds the entry, its repeats left and the pulse count the host position implies. */
    void syncToHostPos (int& entry, int& repeatsLeftOut, int& ptrn,
                        const ChainSettings&, const ChainTransport&, ChainPublished&) noexcept;

    /** Loop guard: clears `canTrig` when the host loop is about to wrap. */
    static void checkHostLoopThing (bool& canTrig, const ChainTransport&) noexcept;

    static constexpr double loopGuardPpq = 0.085;
    static constexpr int maxLengthExp = 8;
    static constexpr int maxRepeats = 127;

    /** Settings limited to what the chain can play: at least one entry, no negative repeat,
        patterns -1..31, an entry length that cannot overflow. */
    static ChainSettings sanitised (const ChainSettings&) noexcept;
    static int entryLength (const ChainSettings& s) noexcept { return 1 << (s.lengthExp + 4); }

    const bool isStepMode;
    bool needSync = false;
    int entryIdx = -1;
    int pulseCnt = 0;
    int repeatsLeft = 0;
    int chainPtrn = 0;
};
