#pragma once

#include <atomic>
#include <chrono>
#include <thread>

/** Deferred work that one thread asks for and whichever thread gets to it first carries out,
    once: the timer started for it, or a thread that cannot wait for that timer (an offline
    render). Nobody waits for anybody: a caller that finds the work running elsewhere is told
    so and moves on. A request made while the work runs keeps it pending for another round. */
class PendingWork
{
public:
    void request() noexcept { bits.fetch_or (pendingBit); }

    /** True when the caller has taken the work: it runs it, then calls finish(). */
    bool claim() noexcept
    {
        int expected = pendingBit;
        return bits.compare_exchange_strong (expected, runningBit);
    }

    void finish() noexcept { bits.fetch_and (~runningBit); }

    bool isPending() const noexcept { return (bits.load() & pendingBit) != 0; }
    bool isRunning() const noexcept { return (bits.load() & runningBit) != 0; }

    /** Runs the work here if it is pending and nobody else runs it. True when nothing is left
        to wait for (done now or earlier); false while another thread is at it. */
    template <typename Fn>
    bool runIfPending (Fn&& work)
    {
        if (claim())
        {
            work();
            finish();
        }
        return bits.load() == 0;
    }

    /** runIfPending for a caller with no deadline (an offline render): while another thread
        runs the work, waits for it, up to maxWaitMs, and runs it here if it was asked for
        again meanwhile. The bound keeps a thread that waits on this caller from stalling it
        for good. */
    template <typename Fn>
    bool runIfPendingOrAwait (Fn&& work, int maxWaitMs)
    {
        const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::milliseconds (maxWaitMs);
        while (! runIfPending (work))
        {
            if (std::chrono::steady_clock::now() >= giveUpAt)
                return false;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        return true;
    }

private:
    static constexpr int pendingBit = 1, runningBit = 2;
    std::atomic<int> bits { 0 };
};
