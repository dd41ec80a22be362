/*
 * Converts sequencer triggers into MIDI note-ons with per-slot controller events and keeps the
 * list of notes it started. handleNoteOn first ends or re-gates held notes against the block's
 * triggers, then drops merged triggers and replaced entries, then emits note-ons and controllers
 * and stores each played trigger as active. processGate counts gates down every block and forgets
 * expired notes, and allActiveNotesOff flushes the whole list. The active list is the only state
 * carried between calls.
 */
#include "engine/MidiNoteHandler.h"

#include <algorithm>
#include <cmath>

int TriggerProtocol::encodeSlot (int slot, float v) noexcept
{
    int value = 0;
    switch (slotEncoding[(size_t) juce::jlimit (0, NoteInfo::numCtrlSlots - 1, slot)])
    {
        // times127 rounds and clamps, while times100 and plain truncate. The mask then keeps seven
        // bits, so plain 130 sends 2 and 0.5 under times100 sends 50.
        case Encoding::times127: value = juce::jlimit (0, 127, (int) std::lround (v * 127.0f)); break;
        case Encoding::times100: value = (int) (v * 100.0f); break;
        case Encoding::plain:    value = (int) v; break;
    }
    return value & 0x7f;
}

void NoteHandler::handleNoteOn (juce::MidiBuffer& midi, std::vector<NoteInfo>& triggers, int numSamples)
{
    // 1. Endings of the notes still held.
    for (size_t ai = 0; ai < activeNotes.size();)
    {
        auto& a = activeNotes[ai];
        bool remove = false;
        for (auto& t : triggers)
        {
            if (! a.isTie)
            {
                // A held non-tie note gets a note-off one sample before each trigger, but no later
                // than its remaining gate (gate 100 with a trigger at 300 ends at 100). A trigger
                // at offset 0 moves to 1 so its note-on follows that note-off.
                const int p = juce::jmax (0, t.sampOffset - 1);
                if (t.sampOffset == 0)
                    t.sampOffset = 1;
                const int pos = juce::jmax (0, juce::jmin (a.gateSamps, p));
                midi.addEvent (juce::MidiMessage::noteOff (juce::jlimit (1, 16, a.midiCh),
                                                           juce::jlimit (0, 127, a.noteNum), (juce::uint8) 0),
                               pos);
                remove = true;
                continue;
            }
            // A tie on the same note absorbs the trigger. A non-tie trigger releases the tie with
            // the trigger's own gate, while a tie trigger keeps it held.
            if (t.noteNum == a.noteNum)
            {
                t.isMerged = true;
                if (! t.isTie)
                {
                    a.releaseTie = true;
                    a.releaseGate = t.gateSamps;
                }
                else
                {
                    a.releaseTie = false;
                }
                break;
            }
            // Any other trigger releases the tie. A remaining gate of 1000 against a 400-sample
            // trigger gives 399, and a remaining gate of 200 gives 400 / 2 = 200. Later triggers
            // overwrite earlier ones.
            a.releaseTie = true;
            a.releaseGate = a.gateSamps > t.gateSamps ? juce::jmax (0, t.gateSamps - 1)
                                                      : juce::jmax (1, t.gateSamps / 2);
        }
        if (remove)
            activeNotes.erase (activeNotes.begin() + (std::ptrdiff_t) ai);
        else
            ++ai;
    }

    // 2. Merged triggers are not played.
    for (auto& t : triggers)
        if (t.isMerged)
            t.noteNum = -1;

    // 3. Released ties take their new gate.
    for (auto& a : activeNotes)
    {
        if (a.releaseTie)
        {
            a.gateSamps = a.releaseGate;
            a.isTie = false;
            a.releaseTie = false;
        }
    }

    // 4. A retriggered note replaces its old entry.
    activeNotes.erase (std::remove_if (activeNotes.begin(), activeNotes.end(),
                                       [&triggers] (const NoteInfo& a)
                                       {
                                           return std::any_of (triggers.begin(), triggers.end(),
                                                               [&a] (const NoteInfo& t)
                                                               { return t.noteNum == a.noteNum && t.midiCh == a.midiCh; });
                                       }),
                       activeNotes.end());

    // 5. Note-ons with their lane controllers.
    const int lastSample = juce::jmax (0, numSamples - 1);
    for (const auto& t : triggers)
    {
        if (t.noteNum < 0)
            continue;
        const int pos = t.sampOffset < 0 ? 0 : juce::jmin (t.sampOffset, lastSample);
        const int note = juce::jlimit (0, 127, t.noteNum);
        // Velocity is floored at 0.01 so a note-on never carries 0; 1.0 gives 127.
        const auto vel = (juce::uint8) juce::jlimit (1, 127, (int) std::lround (juce::jmax (0.01f, t.velocity) * 127.0f));
        midi.addEvent (juce::MidiMessage::noteOn (juce::jlimit (1, 16, t.midiCh), note, vel), pos);

        // Controllers go on channel 1 + (note - 36) mod 16, so note 37 uses channel 2. Their
        // numbers are 20 + 16 x unit + slot with unit clamped to 0..4, so unit 0 slot 6 is
        // controller 26.
        const int ctrlChannel = ((t.noteNum - TriggerProtocol::firstNote) % 16 + 16) % 16 + 1;
        const int ctrlBase = TriggerProtocol::firstCtrl + TriggerProtocol::notesPerUnit * juce::jlimit (0, 4, t.unitIdx);
        for (int j = 0; j < NoteInfo::numCtrlSlots; ++j)
        {
            const float v = t.ctrlVals[(size_t) j];
            if (v < 0.0f)
                continue;
            midi.addEvent (juce::MidiMessage::controllerEvent (ctrlChannel, ctrlBase + j, TriggerProtocol::encodeSlot (j, v)), pos);
        }
        activeNotes.push_back (t);
    }
}

void NoteHandler::processGate (juce::MidiBuffer&, bool, int numSamples) noexcept
{
    // Ties never count down. Other gates lose the block length and are dropped at zero or below,
    // with no note-off event.
    for (auto& a : activeNotes)
        if (! a.isTie)
            a.gateSamps -= numSamples;
    activeNotes.erase (std::remove_if (activeNotes.begin(), activeNotes.end(),
                                       [] (const NoteInfo& a) { return ! a.isTie && a.gateSamps <= 0; }),
                       activeNotes.end());
}

void NoteHandler::allActiveNotesOff (juce::MidiBuffer& midi, int numSamples)
{
    // With no samples nothing is sent and the list is kept; otherwise every held note ends on the
    // block's last sample.
    if (numSamples <= 0)
        return;
    for (const auto& a : activeNotes)
        midi.addEvent (juce::MidiMessage::noteOff (juce::jlimit (1, 16, a.midiCh), juce::jlimit (0, 127, a.noteNum), (juce::uint8) 0),
                       numSamples - 1);
    activeNotes.clear();
}
