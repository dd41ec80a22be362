#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <array>
#include <vector>

/** One sequencer trigger. The controller values travel as controller events 20 + 16 x unit
    + slot right after the note-on; a negative value means the lane is off (nothing sent). */
struct NoteInfo
{
    static constexpr int numCtrlSlots = 13;

    int noteNum = -1;
    int gateSamps = 0;
    bool isTie = false;
    int sampOffset = 0;
    float velocity = 1.0f;
    int midiCh = 1;
    int reserved6 = 0;
    int unitIdx = 0;
    bool releaseTie = false;
    int releaseGate = 0;
    bool isMerged = false;
    float reserved11 = -1.0f;
    float reserved12 = -1.0f;
    int reserved13 = 0;
    std::array<float, numCtrlSlots> ctrlVals { filledOff() };

    static constexpr std::array<float, numCtrlSlots> filledOff() noexcept
    {
        return { -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f };
    }
};

/** Trigger protocol constants shared by the clocks and the samplers. */
namespace TriggerProtocol
{
constexpr int firstNote = 36;
constexpr int firstCtrl = 20;
constexpr int notesPerUnit = 16;
constexpr int numUnits = 5;

/** How a slot's value becomes a 7-bit controller value. */
enum class Encoding { times127, times100, plain };

constexpr std::array<Encoding, NoteInfo::numCtrlSlots> slotEncoding {
    Encoding::times127, Encoding::times100, Encoding::plain,    Encoding::times100,
    Encoding::plain,    Encoding::plain,    Encoding::plain,    Encoding::times100,
    Encoding::times127, Encoding::times127, Encoding::times127, Encoding::times127,
    Encoding::times127 };

/** The data byte for a slot's (non-negative) value: only the low seven bits travel. */
int encodeSlot (int slot, float v) noexcept;
} // namespace TriggerProtocol

/** Turns a block's triggers into note-on and controller events (and note-offs for the notes
    it still holds) and keeps the gates of the notes it started. Audio thread only; keeps its
    list's capacity, so steady-state blocks do not allocate. */
class NoteHandler
{
public:
    NoteHandler() { activeNotes.reserve (maxExpectedNotes); }

    void handleNoteOn (juce::MidiBuffer& midi, std::vector<NoteInfo>& triggers, int numSamples);
    void processGate (juce::MidiBuffer& midi, bool flag, int numSamples) noexcept;
    void allActiveNotesOff (juce::MidiBuffer& midi, int numSamples);
    void reset() noexcept { activeNotes.clear(); }
    bool isEmpty() const noexcept { return activeNotes.empty(); }

    const std::vector<NoteInfo>& getActiveNotes() const noexcept { return activeNotes; }

    static constexpr size_t maxExpectedNotes = 64;

private:
    std::vector<NoteInfo> activeNotes;
};
