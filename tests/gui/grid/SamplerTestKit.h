#pragma once

#include "GridPanelKit.h"
#include "GridTestKit.h"
#include "gui/grid/SamplerHosts.h"
#include "support/MessagePump.h"

#include <vector>

namespace samplertestkit
{
/** Switches lane `lane` of `track` in the pattern that bank `bank` selects (pattern `pattern`
    of the bank) and makes that bank current, as the data model holds it. */
inline void setLane (MasterData& m, int bank, int pattern, int track, int lane, bool on)
{
    auto& seq = m.gridSeqData;
    seq.bank = bank;
    seq.bankPatterns[(size_t) bank] = pattern;
    seq.patterns[(size_t) (8 * bank + pattern)].stepLaneOn[(size_t) track][(size_t) lane] = on;
}

/** A filter page as the display and selector see it. */
struct StandInFilterHost : juce::Component, SamplerFilterHost
{
    void scheduleDispRefresh (int delayMs) override { refreshes.push_back (delayMs); }
    void setCfReso (std::pair<float, float> cr) override { cfReso.push_back (cr); }
    std::vector<int> refreshes;
    std::vector<std::pair<float, float>> cfReso;
};

/** Waits for a condition on the message thread, as delayed steps need on a loaded machine. */
template <class Condition>
bool waitFor (Condition&& done, int maxMs = 5000)
{
    return vxtest::runMessagesUntil (std::forward<Condition> (done), maxMs);
}
} // namespace samplertestkit
