#pragma once

#include "plugin/PluginProcessor.h"
#include "support/TestPlayHead.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace vxbench
{
/** A host's audio thread: runs the processor in real time on a thread of its own, blocks of
    `blockSize` at `rate`, the transport playing or stopped (hosts keep calling while stopped).
    The processor must be prepared with the same rate and block size. */
class HostAudioThread
{
public:
    static constexpr double rate = 48000.0;
    static constexpr int blockSize = 512;

    HostAudioThread (Tromblet2AudioProcessor& p, bool playing) : processor (p), head (rate)
    {
        head.playing = playing;
        processor.setPlayHead (&head);
        thread = std::thread ([this] { run(); });
    }

    ~HostAudioThread()
    {
        running = false;
        thread.join();
        processor.setPlayHead (nullptr);
    }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        const auto period = 1000.0 * blockSize / rate;
        auto next = juce::Time::getMillisecondCounterHiRes();
        while (running.load())
        {
            buffer.clear();
            processor.processBlock (buffer, midi);
            if (head.playing)
                head.samples += blockSize;
            next += period;
            const auto wait = next - juce::Time::getMillisecondCounterHiRes();
            if (wait > 0.0)
                std::this_thread::sleep_for (std::chrono::microseconds ((int) (wait * 1000.0)));
        }
    }

    Tromblet2AudioProcessor& processor;
    vxtest::TestPlayHead head;
    std::atomic<bool> running { true };
    std::thread thread;
};
} // namespace vxbench
