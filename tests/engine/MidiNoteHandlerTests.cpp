/*
 * Tests of NoteHandler, which turns step triggers (NoteInfo) into the MIDI of one block: a note-on
 * followed by lane controllers, note-offs counted down by processGate, and tied notes that absorb
 * a later trigger of the same number, plus TriggerProtocol's seven-bit controller encoding.
 * eventsOf flattens a MidiBuffer into Event records in buffer order, so tests can check each
 * event's position, type, channel, number and value by index. stepTrigger builds a full-velocity
 * trigger on channel 1 for unit 0 whose note is 36 plus the step.
 */
#include "engine/MidiNoteHandler.h"

#include <gtest/gtest.h>

namespace
{
struct Event
{
    int pos;
    bool isNoteOn, isNoteOff, isCtrl;
    int channel, number, value;
};

std::vector<Event> eventsOf (const juce::MidiBuffer& midi)
{
    std::vector<Event> out;
    for (const auto meta : midi)
    {
        const auto m = meta.getMessage();
        // One Event shape serves both kinds: controllers keep their controller number and value,
        // notes keep their note number and velocity.
        out.push_back ({ meta.samplePosition, m.isNoteOn(), m.isNoteOff(), m.isController(), m.getChannel(),
                         m.isController() ? m.getControllerNumber() : m.getNoteNumber(),
                         m.isController() ? m.getControllerValue() : m.getVelocity() });
    }
    return out;
}

NoteInfo stepTrigger (int step, int offset)
{
    NoteInfo t;
    t.noteNum = 36 + step;
    t.sampOffset = offset;
    t.velocity = 1.0f;
    t.midiCh = 1;
    t.unitIdx = 0;
    return t;
}
} // namespace

TEST (MidiNoteHandler, StepTriggerWritesNoteOnThenEveryLaneControllerInSlotOrder)
{
    NoteHandler h;
    juce::MidiBuffer midi;
    auto t = stepTrigger (5, 100);
    // Lane slot k goes out as controller 20 + k. The slot holding -1 produces no controller, so
    // the numbers skip 30. Encodings differ by slot: slot 0 rounds x127 (0.5 to 64), slots 1 and 7
    // truncate x100 (0.73 to 73, 0.3 to 30), slots 2 to 6 pass whole numbers through, and slot 11
    // rounds x127 (0.25 to 32).
    t.ctrlVals = { 0.5f, 0.73f, 1.0f, 0.42f, 3.0f, 2.0f, 31.0f, 0.005f * -40.0f + 0.5f, 1.0f, 0.0f, -1.0f, 0.25f, 0.999f };
    std::vector<NoteInfo> triggers { t };
    h.handleNoteOn (midi, triggers, 512);

    const auto ev = eventsOf (midi);
    ASSERT_EQ (ev.size(), 13u);
    EXPECT_TRUE (ev[0].isNoteOn);
    EXPECT_EQ (ev[0].channel, 1);
    EXPECT_EQ (ev[0].number, 41);
    // Velocity 1.0 becomes the full 127, and the note is 36 + 5 = 41.
    EXPECT_EQ (ev[0].value, 127);
    EXPECT_EQ (ev[0].pos, 100);
    const int expectedNumbers[] = { 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31, 32 };
    const int expectedValues[] = { 64, 73, 1, 42, 3, 2, 31, 30, 127, 0, 32, 127 };
    for (size_t k = 0; k < 12; ++k)
    {
        EXPECT_TRUE (ev[k + 1].isCtrl);
        // The controllers go out on channel 6 while the note itself is on channel 1.
        EXPECT_EQ (ev[k + 1].channel, 6) << k;
        EXPECT_EQ (ev[k + 1].number, expectedNumbers[k]) << k;
        EXPECT_EQ (ev[k + 1].value, expectedValues[k]) << k;
        EXPECT_EQ (ev[k + 1].pos, 100);
    }
}

TEST (MidiNoteHandler, TriggerWithLanesOffSendsOnlyTheNoteAndGateZeroLeavesNothingActive)
{
    NoteHandler h;
    juce::MidiBuffer midi;
    std::vector<NoteInfo> triggers { stepTrigger (0, 5000) };
    h.handleNoteOn (midi, triggers, 512);
    const auto ev = eventsOf (midi);
    ASSERT_EQ (ev.size(), 1u);
    EXPECT_EQ (ev[0].pos, 511); // beyond the block: last sample
    EXPECT_FALSE (h.isEmpty());
    // With no gate length set, a single processGate ends the note and empties the active list.
    h.processGate (midi, true, 512);
    EXPECT_TRUE (h.isEmpty());
}

TEST (MidiNoteHandler, TriggerAtOffsetZeroEndsTheHeldNoteFirst)
{
    NoteHandler h;
    juce::MidiBuffer midi;
    auto held = stepTrigger (2, 10);
    // A 10000-sample gate keeps note 38 active through one 512-sample processGate.
    held.gateSamps = 10000;
    std::vector<NoteInfo> first { held };
    h.handleNoteOn (midi, first, 512);
    h.processGate (midi, true, 512);
    midi.clear();

    std::vector<NoteInfo> second { stepTrigger (3, 0) };
    // A trigger at offset 0 sends the held note's off at sample 0 and moves its own on to sample
    // 1, so the two never share a position.
    h.handleNoteOn (midi, second, 512);
    const auto ev = eventsOf (midi);
    ASSERT_EQ (ev.size(), 2u);
    EXPECT_TRUE (ev[0].isNoteOff);
    EXPECT_EQ (ev[0].number, 38);
    EXPECT_EQ (ev[0].pos, 0);
    EXPECT_TRUE (ev[1].isNoteOn);
    EXPECT_EQ (ev[1].number, 39);
    EXPECT_EQ (ev[1].pos, 1);
}

TEST (MidiNoteHandler, TiedNoteMergesATriggerOfTheSameNumber)
{
    NoteHandler h;
    juce::MidiBuffer midi;
    auto tied = stepTrigger (4, 0);
    // The tie keeps note 40 active with no gate countdown of its own.
    tied.isTie = true;
    std::vector<NoteInfo> first { tied };
    h.handleNoteOn (midi, first, 256);
    midi.clear();

    auto again = stepTrigger (4, 30);
    again.gateSamps = 300;
    std::vector<NoteInfo> second { again };
    h.handleNoteOn (midi, second, 256);
    EXPECT_TRUE (midi.isEmpty());
    // The merged trigger is spent by setting its noteNum to -1, and it passes its 300-sample gate
    // and untied state to the held note.
    EXPECT_EQ (second[0].noteNum, -1);
    ASSERT_EQ (h.getActiveNotes().size(), 1u);
    EXPECT_FALSE (h.getActiveNotes()[0].isTie);
    EXPECT_EQ (h.getActiveNotes()[0].gateSamps, 300);
    // 300 samples outlast one 256-sample block, so the note ends only in the second processGate.
    h.processGate (midi, true, 256);
    EXPECT_FALSE (h.isEmpty());
    h.processGate (midi, true, 256);
    EXPECT_TRUE (h.isEmpty());
}

TEST (MidiNoteHandler, ControllerEncodingKeepsSevenBits)
{
    // Every encoding stays within 0..127, by clamping, truncating or masking; 1.27 x 100 lands
    // exactly on 127.
    EXPECT_EQ (TriggerProtocol::encodeSlot (0, 2.0f), 127);  // round(v x 127) clamped
    EXPECT_EQ (TriggerProtocol::encodeSlot (1, 1.27f), 127); // trunc(v x 100)
    EXPECT_EQ (TriggerProtocol::encodeSlot (6, 130.0f), 2);  // low seven bits only
    EXPECT_EQ (TriggerProtocol::encodeSlot (7, 0.999f), 99);
}
