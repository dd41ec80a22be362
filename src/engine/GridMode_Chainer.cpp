/*
 * Steps through a chain of pattern entries on clock pulses. The owner counts pulses with
 * incPulseCounter and calls process once per block, and process first limits the settings with
 * sanitised. After reset, the next process call runs syncToHostPos, which derives the entry, its
 * remaining repeats and the pulse count from the host position. Each time the pulse count reaches
 * one entry length, the chain advances and, unless the host loop is about to wrap, hands the
 * entry's pattern to the caller.
 */
#include "engine/GridMode_Chainer.h"

#include <juce_core/juce_core.h>
#include <cmath>

namespace
{
bool loopAboutToWrap (const ChainTransport& t) noexcept
{
    // True also when the host is already past the loop end, since the difference is then negative.
    return t.isLooping && t.loopEndPpq - t.hostPpq < GridMode_Chainer::loopGuardPpq;
}
} // namespace

ChainSettings GridMode_Chainer::sanitised (const ChainSettings& in) noexcept
{
    ChainSettings s = in;
    // lengthExp 0..8 keeps entryLength between 2^4 = 16 and 2^12 = 4096 pulses.
    s.lengthExp = juce::jlimit (0, maxLengthExp, s.lengthExp);
    s.lastEntry = juce::jlimit (0, ChainSettings::numEntries - 1, s.lastEntry);
    for (auto& p : s.patterns)
        p = juce::jlimit (-1, 31, p);
    for (auto& r : s.repeats)
        r = juce::jlimit (0, maxRepeats, r);
    return s;
}

void GridMode_Chainer::reset() noexcept
{
    needSync = true;
    entryIdx = -1;
    pulseCnt = 1;
    repeatsLeft = 0;
}

void GridMode_Chainer::checkHostLoopThing (bool& canTrig, const ChainTransport& t) noexcept
{
    if (loopAboutToWrap (t))
        canTrig = false;
}

bool GridMode_Chainer::process (int& ptrn, bool, const ChainSettings& raw, const ChainTransport& transport,
                                ChainPublished& out) noexcept
{
    const auto s = sanitised (raw);
    // lengthExp 2, for example, gives 64 pulses per entry.
    const int E = entryLength (s);
    const int N = s.lastEntry + 1;
    const int e0 = entryIdx;

    if (needSync)
        syncToHostPos (entryIdx, repeatsLeft, ptrn, s, transport, out);

    if (pulseCnt >= E)
    {
        pulseCnt = 0;
        // e starts from the entry held before this call (0 after reset) and keeps counting past N;
        // the entry used is always e % N.
        int e = juce::jmax (e0, 0);
        if (repeatsLeft > 0)
        {
            --repeatsLeft;
            if (repeatsLeft == 0)
                ++e;
        }
        else
        {
            ++e;
        }
        if (e != entryIdx)
            repeatsLeft = s.repeats[(size_t) (e % N)] + 1;
        entryIdx = e;

        // Near a loop wrap the entry still advances, but the pattern is left unchanged and false
        // is returned.
        if (! loopAboutToWrap (transport))
        {
            if (s.chainOn)
            {
                const int k = juce::jmin (e % N, ChainSettings::numEntries - 1);
                chainPtrn = s.patterns[(size_t) k];
                out.ptrnIsCur = ptrn == chainPtrn;
                ptrn = chainPtrn;
                out.entryIdx = e % N;
                out.entryChanged = true;
            }
            else
            {
                out.ptrnIsCur = true;
            }
            needSync = false;
            return true;
        }
    }

    // Between boundaries a running chain keeps forcing its pattern onto ptrn.
    if (s.chainOn)
        ptrn = chainPtrn;
    else
        out.ptrnIsCur = true;
    needSync = false;
    return false;
}

void GridMode_Chainer::syncToHostPos (int& entry, int& repeatsLeftOut, int& ptrn, const ChainSettings& s,
                                      const ChainTransport& transport, ChainPublished& out) noexcept
{
    // The expanded chain holds, per entry j, the pairs (j, R), (j, R - 1), ..., (j, 1) with
    // R = repeats + 1; it is walked in place instead of being built.
    const int E = entryLength (s);
    const int N = s.lastEntry + 1;
    uint32_t numPairs = 0;
    for (int j = 0; j < N; ++j)
        numPairs += (uint32_t) (s.repeats[(size_t) j] + 1);
    const uint64_t total = (uint64_t) numPairs * (uint64_t) E;

    // Example: two entries with repeats 1 and 0 and E = 16 give R = 2 and 1, so numPairs 3 and a
    // 48-pulse cycle. Host ppq 5 with pulseFactor 1 gives floor(5.099 × 4) = 20 pulses, so slot 1
    // and pulseCnt 4, and the walk below lands on entry 0 with 1 repeat left.
    const float pulses = std::floor (((float) transport.hostPpq + 0.099f) * 4.0f * transport.pulseFactor);
    const uint32_t x = pulses <= 0.0f ? 0u : pulses >= 4294967040.0f ? 4294967040u : (uint32_t) pulses;
    // With sanitised settings numPairs is at least 1 and E at least 16, so neither modulo divides
    // by zero.
    const uint64_t pos = (uint64_t) x % total;
    uint32_t slot = (uint32_t) ((pos / (uint64_t) E) % numPairs);
    pulseCnt = (int) (pos % (uint64_t) E);

    int j = 0;
    int left = 1;
    for (; j < N; ++j)
    {
        const uint32_t R = (uint32_t) (s.repeats[(size_t) j] + 1);
        if (slot < R)
        {
            // left counts the plays still due for this entry, including the current one.
            left = (int) (R - slot);
            break;
        }
        slot -= R;
    }

    entry = juce::jlimit (0, ChainSettings::numEntries - 1, j);
    repeatsLeftOut = left;
    const int p = s.patterns[(size_t) entry];
    out.entryIdx = entry;
    out.ptrnIsCur = ptrn == p;
    out.entryChanged = true;
    if (s.chainOn)
        ptrn = p;
    // chainPtrn is updated even while the chain is off, so turning it on later starts from the
    // synced pattern.
    chainPtrn = p;
}
