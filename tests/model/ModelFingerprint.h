/*
 * Builds a snapshot of the model as a flat vector of doubles, so a test can compare two snapshots
 * with ==. Fields are appended in a fixed order: step-mode settings and units, step effects, both
 * send and master effect sets, grid samplers, and grid sequencer patterns. Booleans and enums
 * enter as numbers, atomics through load(), and strings through their hash. Two snapshots are
 * equal only when every appended value matches position by position, so a field left out here can
 * never register as a change.
 */
#pragma once

#include "model/VxData.h"
#include <vector>

/** Every plain setting of the model flattened into numbers, so a test can tell whether an
    operation changed anything at all. */
inline std::vector<double> fingerprint (MasterData& md)
{
    std::vector<double> f;
    auto add = [&f] (double v) { f.push_back (v); };
    /* Each parameter contributes six numbers: its value, both modulation depths, both sources and
       the modulation-active flag. */
    auto addParam = [&] (const MyParam<float>& p) { add (p.value); add (p.depth1); add (p.depth2); add (p.src1); add (p.src2); add (p.modActive); };
    auto addFx = [&] (const SamplerFxData& x)
    {
        /* The parsed order and the hash of its text are both added, because the tree tests show
           the two can differ until the parse timer runs. */
        for (auto o : x.fxOrder.get()) add (o);
        add (x.fxOrderText.hashCode());
        add (x.tiltOn); addParam (x.tiltCenter); addParam (x.tiltAmount); addParam (x.tiltQ);
        add (x.compOn); add (x.compMakeup); addParam (x.compThreshold); addParam (x.compRatio); addParam (x.compAttack);
        addParam (x.compRelease); addParam (x.compGain); addParam (x.compMix);
        add (x.lofiOn); add (x.lofiType); addParam (x.lofiRate); addParam (x.lofiBits); addParam (x.lofiQuality);
        addParam (x.lofiMix); addParam (x.lofiHighpass); addParam (x.lofiLowpass);
        add (x.ringOn); addParam (x.ringFreq); addParam (x.ringLrOffset); addParam (x.ringDrive); addParam (x.ringMix);
        add (x.driveOn); add (x.driveMode); addParam (x.driveAmount); addParam (x.driveGain); addParam (x.driveMix);
        addParam (x.sendDelay); addParam (x.sendReverb);
    };

    add (md.masterVolume);
    auto& sm = md.stepModeData;
    /* Bank and pattern are atomics, so they are read with load() and not converted implicitly. */
    add (sm.clockOn); add (sm.clockSpeed); add (sm.clockType); add (sm.shuffle); add (sm.previousPattern);
    add (sm.bank.load()); add (sm.pattern.load()); add (sm.chainerOn); add (sm.chainerIncrement); add (sm.chainerSteps);
    for (auto v : sm.chainPatterns) add (v);
    for (auto v : sm.chainRepeats) add (v);
    for (auto v : sm.samplerData.stepLocks) add (v);

    for (auto& unitRow : sm.samplerData.units)
        for (auto& u : unitRow)
        {
            /* Each slice adds five numbers, which covers the sliceUnit of -1 that marks a step
               with no slice. */
            for (auto& s : u.slices) { add (s.sliceUnit); add (s.sliceStart); add (s.sliceEnd); add (s.rangeStart); add (s.rangeEnd); }
            for (auto v : u.stepOn) add (v);
            add (u.mute); add (u.solo); add (u.mono); add (u.direction); add (u.lastStep); add (u.clockDivide);
            add (u.levelBase); add (u.chanceBase); add (u.reverseOn); add (u.reverseChance); add (u.tuneBase);
            add (u.fineTune); add (u.panBase); add (u.filterType); add (u.cutoffBase); add (u.resonance);
            add (u.filterDrive); add (u.attack); add (u.hold); add (u.decay); add (u.sendDelayBase);
            add (u.sendReverbBase); add (u.unitVolume);
            /* forEachLane receives a generic lambda, so every lane type that exposes on,
               stepValues and stepChoices is covered by this one body. */
            u.lanes.forEachLane ([&] (auto& lane)
            {
                add (lane.on);
                for (auto v : lane.stepValues) add (v);
                for (auto v : lane.stepChoices) add (v);
            });
            addFx (u.fx);
        }

    auto& fx = sm.stepFxData;
    for (auto& slotRow : fx.slots)
        for (auto& s : slotRow)
        {
            for (auto v : s.knobs) add (v);
            for (auto v : s.switches) add (v);
            add (s.mix);
            for (auto v : s.stepOn) add (v);
        }
    for (auto& l : fx.lanes)
    {
        add (l.direction); add (l.lastStep); add (l.clockDivide);
        for (auto v : l.unitOn) add (v);
    }
    for (auto v : fx.fxTypes) add (v);

    /* The step-mode and grid send effects share one type, so a single loop flattens both in the
       same field order. */
    for (auto* s : { &sm.sendFx, &md.gridSendFx })
    {
        add (s->delaySync); add (s->delayClockType); add (s->delayPingPong); add (s->delayReverse); add (s->delayTime);
        add (s->delaySyncTime); add (s->delayLrOffset); add (s->delayFeedback); add (s->delayHighpass); add (s->delayLowpass);
        add (s->delayModRate); add (s->delayModDepth); add (s->delayDrive); add (s->delayDuckSens); add (s->delayDuckRelease);
        add (s->reverbPreDelay); add (s->reverbDamp); add (s->reverbDecay); add (s->reverbHighpass); add (s->reverbLowpass);
        add (s->reverbModRate); add (s->reverbModDepth); add (s->reverbGain); add (s->reverbDuckSens); add (s->reverbDuckRelease);
    }
    /* The step-mode and global master effects also share one type and are flattened by a single
       loop. */
    for (auto* m : { &sm.masterFx, &md.masterFx })
    {
        add (m->eqOn); add (m->eqLowFreq); add (m->eqLowGain); add (m->eqMidFreq); add (m->eqMidGain); add (m->eqHighFreq);
        add (m->eqHighGain); add (m->compOn); add (m->compAutoMakeup); add (m->compThreshold); add (m->compRatio);
        add (m->compAttack); add (m->compRelease); add (m->compOutGain); add (m->compMix); add (m->clipOn);
        add (m->clipType); add (m->clipDrive); add (m->clipLowpass); add (m->clipMix);
    }

    for (auto& g : md.gridSamplers)
    {
        add (g.sampleStart); add (g.sampleEnd);
        /* Fourteen grid parameters are listed by address so that each goes through addParam and
           adds its six numbers. */
        for (auto* p : { &g.tune, &g.fineTune, &g.trigDelay, &g.startPos, &g.cutoff, &g.resonance, &g.filterDrive,
                         &g.randomPan, &g.pan, &g.volume, &g.attack, &g.hold, &g.decay, &g.velocityAmount })
            addParam (*p);
        add (g.filterType); add (g.chokeGroup); add (g.filterDriveOn); add (g.reverse); add (g.phaseInvert);
        addFx (g.fx);
        /* LFOs, 2D LFOs, sample-and-holds and envelopes each add their own fields for every
           instance the sampler holds. */
        for (auto& l : g.lfos)
        {
            add (l.on); add (l.waveform); add (l.sync); add (l.syncType); add (l.bipolar); add (l.invert); add (l.exponential);
            add (l.saturate); add (l.syncedRate); add (l.freeRate); add (l.phase); add (l.offset); add (l.smooth); add (l.level);
        }
        for (auto& l : g.lfos2d)
        {
            add (l.on); add (l.figure); add (l.sync); add (l.syncType); add (l.syncedRate); add (l.freeRate); add (l.shape); add (l.size);
        }
        for (auto& s : g.sahs)
        {
            add (s.on); add (s.sync); add (s.syncType); add (s.bipolar); add (s.glide); add (s.syncedRate); add (s.freeRate);
            add (s.smooth); add (s.level);
        }
        for (auto& e : g.envs) { add (e.on); add (e.attack); add (e.hold); add (e.decay); }
    }

    auto& gs = md.gridSeqData;
    /* Grid sequencer globals come first, and the per-pattern contents follow. */
    add (gs.curPattern.load()); add (gs.bank.load()); add (gs.clockSync); add (gs.clockType); add (gs.clockSpeed);
    add (gs.clockFreeRate); add (gs.swingDepth); add (gs.lastStep); add (gs.chainerOn); add (gs.chainerIncrement);
    add (gs.chainerSteps);
    for (auto v : gs.bankPatterns) add (v);
    for (auto v : gs.chainPatterns) add (v);
    for (auto v : gs.chainRepeats) add (v);
    for (auto& p : gs.patterns)
    {
        /* Each block's size is added before its ranges, so moving a range from one block to the
           next still changes the vector even when the flat list of starts and ends stays the same. */
        for (auto& b : p.blocks) { add ((double) b.size()); for (auto r : b) { add (r.getStart()); add (r.getEnd()); } }
        for (auto& row : p.stepLaneOn) for (auto v : row) add (v);
        for (auto* lane : { &p.velocityLane, &p.chanceLane, &p.reverseLane, &p.tuneLane, &p.panLane, &p.cutoffLane,
                            &p.startPosLane, &p.trigDelayLane, &p.sendDelayLane, &p.sendReverbLane })
            for (auto& row : *lane) for (auto v : row) add (v);
        /* The boolean and choice lanes are flattened the same way as the value lanes above. */
        for (auto* lane : { &p.stepReverseOn, &p.rollLane, &p.stepShape })
            for (auto& row : *lane) for (auto v : row) add (v);
        for (auto v : p.trackLength) add (v);
        for (auto v : p.trackDirection) add (v);
        for (auto v : p.trackFlagC) add (v);
        add (p.selectedTrack);
    }
    /* The vector is only meaningful when compared with another snapshot taken by this same
       function. */
    return f;
}
