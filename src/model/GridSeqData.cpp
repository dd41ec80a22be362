/*
 * Keeps a grid sequencer's pattern state in step with named parameter updates and a value tree.
 * setParamVal decodes each name by character position and writes lanes, clock settings, bank and
 * pattern choices or chainer entries. A change of pattern choice asks for the current pattern's
 * block lists to be reloaded on timer 0: directly on the owner thread, or from other threads
 * through a flag that serviceDeferred turns into that timer. Block lists are parsed from the tree
 * text and swapped in under a spin lock, and timer 1 recalls every pattern's step lanes; each
 * rebuild raises patternDataChanged.
 */
#include "model/GridSeqData.h"

using namespace vxmodel;

GridSeqData::GridSeqData (juce::UndoManager& um, juce::ValueTree& tree)
    : VxDataModelBase (um), cashedVt (tree)
{
    for (auto& p : trackPosition)
        p.store (-1, std::memory_order_relaxed);
}

GridSeqData::~GridSeqData()
{
    // All three timers are stopped first so that no callback can run during destruction.
    stopTimer (0);
    stopTimer (1);
    stopTimer (2);
}

void GridSeqData::requestBlockReload() noexcept
{
    // Off the owner thread the request is only flagged, and serviceDeferred starts the timer
    // later. Restarting a running timer resets its 5 ms countdown, so a burst of requests produces
    // one reload.
    if (ownerThread.isCurrent())
        startTimer (0, 5);
    else
        blockReloadPending.store (true);
}

bool GridSeqData::serviceDeferred()
{
    // exchange reads and clears the flag in one step, so any number of requests made before a call
    // lead to one timer start; the return value says whether a request was pending.
    if (! blockReloadPending.exchange (false))
        return false;
    startTimer (0, 5);
    return true;
}

void GridSeqData::setValueTreeToCashedVt (juce::ValueTree tree)
{
    // The handle is shared with the owner, which binds it; rebinding here would detach the
    // owner too, so this only keeps the hook.
    juce::ignoreUnused (tree);
}

void GridSeqData::setParamVal (const juce::String& name, float v)
{
    if (! isFiniteValue (v))
        return;

    // The third character picks the group; lane writes go to the current pattern, whose index is
    // clamped into range.
    const auto c2 = charAt (name, 2);
    auto& pat = patterns[(size_t) juce::jlimit (0, numPatterns - 1, (int) curPattern)];

    if (c2 == 'G')
    {
        requestBlockReload();
        return;
    }

    if (c2 >= 'M' && c2 <= 'Y')
    {
        // For "Y_M_C_13" the track is C, index 2, and the step is 13 - 10 = 3. An unknown track
        // drops the write, but an out-of-range step is clamped to the nearest end.
        const int t = letterIndex (charAt (name, 4), 'A', numGridTracks);
        if (t < 0)
            return;
        const int s = juce::jlimit (0, numGridSteps - 1, lastTwoNumber (name) - 10);
        const auto ti = (size_t) t;
        const auto si = (size_t) s;
        switch (c2)
        {
            case 'M': pat.velocityLane[ti][si] = v; break;
            case 'N': pat.chanceLane[ti][si] = v; break;
            case 'O': pat.reverseLane[ti][si] = v; break;
            case 'P': pat.rollLane[ti][si] = toInt (v); break;
            case 'Q': pat.tuneLane[ti][si] = v; break;
            case 'R': pat.panLane[ti][si] = v; break;
            case 'S': pat.cutoffLane[ti][si] = v; break;
            case 'T': pat.startPosLane[ti][si] = v; break;
            case 'U': pat.trigDelayLane[ti][si] = v; break;
            case 'V': pat.sendDelayLane[ti][si] = v; break;
            case 'W': pat.sendReverbLane[ti][si] = v; break;
            // The shape is stored one lower than the value sent, as the tree recall below also
            // does.
            case 'X': pat.stepShape[ti][si] = toInt (v) - 1; break;
            case 'Y': pat.stepReverseOn[ti][si] = toInt (v); break;
            default: break;
        }
        return;
    }

    switch (c2)
    {
        case 'Z':
        {
            const int t = letterIndex (charAt (name, 4), 'A', numGridTracks);
            const int j = lastTwoNumber (name) - 10;
            // Here an out-of-range lane index drops the write instead of being clamped.
            if (t >= 0 && inRange (j, numGridLaneSwitches))
                pat.stepLaneOn[(size_t) t][(size_t) j] = isOn (v);
            break;
        }
        case 'b': clockSync = isOn (v); break;
        case 'c': clockType = toInt (v); break;
        case 'd': clockSpeed = toInt (v); break;
        case 'e': clockFreeRate = v; break;
        case 'f': swingDepth = v; break;
        case 'h':
        {
            const int32_t last = toInt (v);
            if (inRange (last, numGridSteps))
                lastStep = last;
            break;
        }
        case 'i': patternDataChanged.store (true); break;
        case 'k':
        {
            const int32_t b = toInt (v);
            if (! inRange (b, numBanks))
                break;
            bank = b;
            // The current pattern is recomputed from the new bank before its blocks are reloaded.
            updateCurPattern();
            requestBlockReload();
            break;
        }
        case 'l': case 'm': case 'n': case 'o':
        {
            const int32_t p = toInt (v);
            if (! inRange (p, patternsPerBank))
                break;
            // 'l' to 'o' select slots 0 to 3 of the bank's pattern choices.
            bankPatterns[(size_t) (c2 - 'l')] = p;
            updateCurPattern();
            requestBlockReload();
            break;
        }
        case 'p': chainerOn = isOn (v); break;
        case 'q': chainerIncrement = toInt (v); break;
        case 'r':
        {
            const int32_t n = toInt (v);
            if (inRange (n, numChainEntries))
                chainerSteps = n;
            break;
        }
        case 's':
        {
            const int e = lastTwoNumber (name) - 10;
            const int32_t p = toInt (v);
            // Sent values run from 0 to numPatterns and are stored one lower, so 0 becomes -1 and
            // 3 becomes 2.
            if (inRange (e, numChainEntries) && p >= 0 && p <= numPatterns)
                chainPatterns[(size_t) e] = p - 1;
            break;
        }
        case 't':
        {
            const int e = lastTwoNumber (name) - 10;
            if (inRange (e, numChainEntries))
                chainRepeats[(size_t) e] = toInt (v);
            break;
        }
        default: break;
    }
}

void GridSeqData::parseBlockText (const juce::String& text, GridPatternData& pattern)
{
    juce::StringArray tokens;
    // Quote characters keep a quoted "_" inside a single token; any text that does not split into
    // exactly three tokens is ignored.
    tokens.addTokens (text, "_", "\"");
    if (tokens.size() != 3)
        return;
    const int track = leadingInt (tokens[0]);
    if (! inRange (track, numGridTracks))
        return;
    const int start = leadingInt (tokens[1]);
    // A damaged state must not place a block outside the pattern's steps.
    if (! inRange (start, numGridSteps))
        return;
    const int length = leadingInt (tokens[2]);
    // The sum is formed in 64 bits so start plus length cannot overflow, then clamped to
    // start..numGridSteps. "2_5_4" gives the track at index 2 a block from 5 to 9 when the pattern
    // has that many steps, and a negative length gives an empty block.
    const int64_t end = juce::jlimit<int64_t> (start, numGridSteps, (int64_t) start + length);
    pattern.blocks[(size_t) track].push_back ({ start, (int) end });
}

void GridSeqData::readPatternBlocks (int p, const juce::ValueTree& gridTree)
{
    // The lists are rebuilt aside and swapped in under the lock, so the audio thread's
    // try-lock never meets a list being rebuilt and never waits on the rebuild.
    GridPatternData fresh;
    const auto c = gridTree.getChildWithName ("gridptrnmaintree").getChildWithName (patternChildPrefix + juce::String (p + 1));
    if (c.isValid())
        for (int i = 0; i < c.getNumProperties(); ++i)
            parseBlockText (c.getProperty (c.getPropertyName (i)).toString(), fresh);
    // A missing child still swaps in empty lists, which clears the pattern's blocks.
    swapBlocks (p, fresh.blocks);
}

void GridSeqData::swapBlocks (int p, BlockLists& lists) noexcept
{
    const juce::SpinLock::ScopedLockType lock (blocksLock);
    // After the swap, lists holds the old blocks, which the caller frees after the lock is
    // released.
    std::swap (patterns[(size_t) p].blocks, lists);
}

void GridSeqData::reloadCurrentPatternBlocks()
{
    const auto g = cashedVt.getChildWithName ("gridtree");
    const int d = patternIndexFor (bank);
    if (g.isValid())
    {
        readPatternBlocks (d, g);
    }
    else
    {
        BlockLists empty;
        swapBlocks (d, empty);
    }
    patternDataChanged.store (true);
}

void GridSeqData::recallAllPatternData()
{
    const auto g = cashedVt.getChildWithName ("gridtree");
    const auto sp = g.getChildWithName ("gridsteptree");

    struct FloatLane
    {
        char letter;
        GridPatternData::TrackSteps<float> GridPatternData::* lane;
        float def;
    };
    // The letter, member pointer and default of each float lane, read in a single loop below.
    static constexpr FloatLane floatLanes[] = {
        { 'M', &GridPatternData::velocityLane, 0.79f },  { 'N', &GridPatternData::chanceLane, 1.0f },
        { 'O', &GridPatternData::reverseLane, 1.0f },    { 'Q', &GridPatternData::tuneLane, 0.0f },
        { 'R', &GridPatternData::panLane, 0.0f },        { 'S', &GridPatternData::cutoffLane, 1.0f },
        { 'T', &GridPatternData::startPosLane, 0.0f },   { 'U', &GridPatternData::trigDelayLane, 0.0f },
        { 'V', &GridPatternData::sendDelayLane, 0.0f },  { 'W', &GridPatternData::sendReverbLane, 0.0f },
    };

    for (int p = 1; p <= numPatterns; ++p)
    {
        // Without a grid tree nothing is recalled, but the change flag is still raised.
        if (! g.isValid())
            continue;
        auto& pat = patterns[(size_t) (p - 1)];
        readPatternBlocks (p - 1, g);

        for (int t = 0; t < numGridTracks; ++t)
        {
            const auto pt = sp.getChildWithName ("trktree" + juce::String (t + 1))
                              .getChildWithName ("ptrntree" + juce::String (p));
            if (! pt.isValid())
                continue;
            const auto L = trackLetter (t);
            const auto ti = (size_t) t;

            for (int j = 0; j < numGridLaneSwitches; ++j)
            {
                // A lane switch is on only when its text reads exactly 1.
                pat.stepLaneOn[ti][(size_t) j] = readTreeIntText (pt, "Y_Z_" + L + "_" + juce::String (10 + j), 0) == 1;
            }

            for (int s = 0; s < numGridSteps; ++s)
            {
                const auto nn = "_" + L + "_" + juce::String (10 + s);
                const auto si = (size_t) s;
                pat.stepReverseOn[ti][si] = readTreeIntText (pt, "Y_Y" + nn, 0);
                // The shape's default of 1 becomes 0 after the shift, and the result never goes
                // below 0.
                pat.stepShape[ti][si] = juce::jmax (readTreeIntText (pt, "Y_X" + nn, 1) - 1, 0);
                pat.rollLane[ti][si] = readTreeIntText (pt, "Y_P" + nn, 0);
                for (const auto& fl : floatLanes)
                    readTreeFloat (pt, juce::String ("Y_") + fl.letter + nn, fl.def, (pat.*(fl.lane))[ti][si]);
            }
        }
    }
    patternDataChanged.store (true);
}

void GridSeqData::timerCallback (int id)
{
    // Stopping the timer first makes every timer one-shot; ids other than 0 and 1 do nothing here.
    stopTimer (id);
    if (id == 0)
        reloadCurrentPatternBlocks();
    else if (id == 1)
        recallAllPatternData();
}
