/*
 * Keeps a summary of audio for each channel, as signed 8-bit min/max pairs with one pair per
 * samplesPerThumbSample samples, and draws it. Data comes in through setReader, setSource or
 * addBlock; these summarise blocks and write the results through setLevels. saveTo and loadFrom
 * move the same summary through a stream. Drawing first resamples the summary into a cached window
 * holding one pair per pixel column for each channel, which is rebuilt only when the width, start,
 * time per pixel, channel count or data change. One critical section guards the summary, counters,
 * hash and window; clear, setLevels and loadFrom send their change message after releasing it.
 */
#include "gui/base/MyAudioThumbnail.h"

#include <cfloat>
#include <cmath>

namespace
{
// Added at each end of every bar, so a column whose level spans nothing still draws 0.6 px.
constexpr float barPad = 0.3f;
// Frames per read in setReader, before rounding down to whole summary steps.
constexpr int readBlockFrames = 65536;

/** A cached view is reused for a start and a step equal up to rounding. */
bool nearlyEqual (double x, double c) noexcept
{
    // Relative tolerance for ordinary values; the absolute DBL_MIN test covers values at or near
    // zero.
    const auto diff = std::abs (x - c);
    return diff <= DBL_EPSILON * juce::jmax (x, c) || diff < DBL_MIN;
}

juce::int8 toLevel (float v)
{
    // Example: 0.5 * 127 = 63.5 rounds to 64, while 1.2 gives 152 and is clamped to 127.
    return (juce::int8) juce::jlimit (-128, 127, (int) std::nearbyint (v * 127.0f));
}
} // namespace

MyAudioThumbnail::MinMaxValue MyAudioThumbnail::MinMaxValue::fromRange (float low, float high)
{
    MinMaxValue v { toLevel (low), toLevel (high) };
    // A flat stretch is widened by one level so the pair still has height, for example {0, 0}
    // becomes {0, 1} and {127, 127} becomes {126, 127}.
    if (v.minValue == v.maxValue)
    {
        if (v.maxValue == 127)
            v.minValue = 126;
        else
            ++v.maxValue;
    }
    return v;
}

// A step of at least 1 keeps the divisions in reset, addBlock and the queries valid.
MyAudioThumbnail::MyAudioThumbnail (int s, juce::AudioFormatManager& formats, juce::AudioThumbnailCache& cache)
    : formatManager (formats), thumbnailCache (cache), samplesPerThumbSample (juce::jmax (1, s))
{
}

MyAudioThumbnail::~MyAudioThumbnail()
{
    // Also sends a change message, as every clear does.
    clear();
}

void MyAudioThumbnail::clear()
{
    {
        const juce::ScopedLock sl (lock);
        channels.clear();
        numChannels = 0;
        sampleRate = 0.0;
        totalSamples = numSamplesFinished = 0;
        hash = 0;
        invalidateWindow();
    }
    sendChangeMessage();
}

//==============================================================================
// Feeding

void MyAudioThumbnail::reset (int newNumChannels, double newSampleRate, juce::int64 totalSamplesInSource)
{
    clear();
    const juce::ScopedLock sl (lock);
    // Negative channel and sample counts become zero.
    numChannels = juce::jmax (0, newNumChannels);
    sampleRate = newSampleRate;
    totalSamples = juce::jmax ((juce::int64) 0, totalSamplesInSource);
    // One entry more than whole steps: 1000 samples at a step of 256 give 1 + 3 = 4 pairs per
    // channel.
    channels.assign ((size_t) numChannels, std::vector<MinMaxValue> ((size_t) (1 + totalSamples / samplesPerThumbSample)));
}

void MyAudioThumbnail::addBlock (juce::int64 start, const juce::AudioBuffer<float>& data, int offset, int numSamples)
{
    const auto s = (juce::int64) samplesPerThumbSample;
    // Example: step 256, start 512 and 300 samples give first 2, last (512 + 300 + 255) / 256 = 4,
    // so count is 2.
    const auto first = start / s;
    const auto last = (start + numSamples + s - 1) / s;
    const int count = (int) (last - first);
    if (count <= 0)
        return;
    // Channels that either the block or the summary lacks are ignored.
    const int chans = juce::jmin (data.getNumChannels(), getNumChannels());
    // Summarised without the lock; only the write takes it.
    std::vector<std::vector<MinMaxValue>> levels ((size_t) chans, std::vector<MinMaxValue> ((size_t) count));
    std::vector<const MinMaxValue*> pointers;
    for (int ch = 0; ch < chans; ++ch)
    {
        const auto* source = data.getReadPointer (ch, offset);
        for (int j = 0; j < count; ++j)
        {
            const int from = j * samplesPerThumbSample;
            // The last slot may be partial, 44 samples in the example above. A slot with no
            // samples summarises the empty range and stores {0, 1}.
            const int n = juce::jmin (samplesPerThumbSample, numSamples - from);
            const auto range = n > 0 ? juce::FloatVectorOperations::findMinAndMax (source + from, n) : juce::Range<float>();
            levels[(size_t) ch][(size_t) j] = MinMaxValue::fromRange (range.getStart(), range.getEnd());
        }
        pointers.push_back (levels[(size_t) ch].data());
    }
    setLevels (pointers.data(), (int) first, chans, count);
}

void MyAudioThumbnail::setLevels (const MinMaxValue* const* values, int thumbIndex, int chans, int numValues)
{
    {
        const juce::ScopedLock sl (lock);
        for (int ch = 0; ch < juce::jmin (chans, (int) channels.size()); ++ch)
        {
            auto& summary = channels[(size_t) ch];
            // Writing past the end grows the channel's summary instead of failing.
            if ((int) summary.size() < thumbIndex + numValues)
                summary.resize ((size_t) (thumbIndex + numValues));
            std::copy (values[ch], values[ch] + numValues, summary.begin() + thumbIndex);
        }
        const auto start = (juce::int64) thumbIndex * samplesPerThumbSample;
        const auto end = (juce::int64) (thumbIndex + numValues) * samplesPerThumbSample;
        // The finished count only moves forward when the written span touches or covers it. With
        // 512 finished and a step of 256, writing pairs 2 to 3 moves it to 1024, but writing from
        // pair 8 leaves it at 512.
        if (numSamplesFinished >= start && end > numSamplesFinished)
            numSamplesFinished = end;
        // The total is never allowed to fall below the finished count.
        totalSamples = juce::jmax (numSamplesFinished, totalSamples);
        invalidateWindow();
    }
    sendChangeMessage();
}

void MyAudioThumbnail::setReader (juce::AudioFormatReader* newReader, juce::int64 hashCode)
{
    // Takes ownership, so the reader is deleted on every return path.
    std::unique_ptr<juce::AudioFormatReader> reader (newReader);
    clear();
    // A missing reader or a rate of zero or less leaves the thumbnail cleared.
    if (reader == nullptr || reader->sampleRate <= 0.0)
        return;
    const auto length = reader->lengthInSamples;
    const int chans = (int) reader->numChannels;
    reset (chans, reader->sampleRate, length);
    {
        const juce::ScopedLock sl (lock);
        hash = hashCode;
    }
    // Read in whole summary steps so that no pair spans two blocks.
    const int block = readBlockFrames - readBlockFrames % samplesPerThumbSample;
    juce::AudioBuffer<float> buffer (chans, block);
    for (juce::int64 at = 0; at < length; at += block)
    {
        const int n = (int) juce::jmin ((juce::int64) block, length - at);
        reader->read (&buffer, 0, n, at, true, true);
        addBlock (at, buffer, 0, n);
    }
}

bool MyAudioThumbnail::setSource (juce::InputSource* newSource)
{
    std::unique_ptr<juce::InputSource> source (newSource);
    clear();
    if (source == nullptr)
        return false;
    // The returned flag is true only if a reader with a positive rate and length was made.
    std::unique_ptr<juce::InputStream> stream (source->createInputStream());
    if (stream == nullptr)
        return false;
    setReader (formatManager.createReaderFor (std::move (stream)), source->hashCode());
    return sampleRate > 0.0 && totalSamples > 0;
}

bool MyAudioThumbnail::setSource (const juce::AudioBuffer<float>* buffer, double rate, juce::int64 hashCode)
{
    clear();
    // The buffer is not owned. It is summarised in one call, and the result is true even when it
    // has no samples.
    if (buffer == nullptr || rate <= 0.0)
        return false;
    reset (buffer->getNumChannels(), rate, buffer->getNumSamples());
    {
        const juce::ScopedLock sl (lock);
        hash = hashCode;
    }
    addBlock (0, *buffer, 0, buffer->getNumSamples());
    return true;
}

//==============================================================================
// Stream format

void MyAudioThumbnail::saveTo (juce::OutputStream& out) const
{
    const juce::ScopedLock sl (lock);
    // The pair count comes from channel 0; a shorter channel writes default pairs in place of its
    // missing entries.
    const int n = channels.empty() ? 0 : (int) channels[0].size();
    // A four-byte tag, the header fields, then pairs interleaved by index and then by channel.
    out.write ("jatm", 4);
    out.writeInt (samplesPerThumbSample);
    out.writeInt64 (totalSamples);
    out.writeInt64 (numSamplesFinished);
    out.writeInt (n);
    out.writeInt (numChannels);
    // The rate is written as an int, so any fractional part is dropped.
    out.writeInt ((int) sampleRate);
    // Sixteen reserved zero bytes, which loadFrom skips.
    out.writeInt64 (0);
    out.writeInt64 (0);
    for (int i = 0; i < n; ++i)
        for (const auto& summary : channels)
        {
            const auto v = i < (int) summary.size() ? summary[(size_t) i] : MinMaxValue();
            out.writeByte ((char) v.minValue);
            out.writeByte ((char) v.maxValue);
        }
}

bool MyAudioThumbnail::loadFrom (juce::InputStream& rawInput)
{
    juce::BufferedInputStream input (rawInput, 4096);
    // A mismatched tag returns false before any state changes.
    for (auto expected : { 'j', 'a', 't', 'm' })
        if (input.readByte() != expected)
            return false;
    {
        const juce::ScopedLock sl (lock);
        // Header values are taken as read, apart from the clamps on step, count and channels.
        samplesPerThumbSample = juce::jmax (1, input.readInt());
        totalSamples = input.readInt64();
        numSamplesFinished = input.readInt64();
        const int n = juce::jmax (0, input.readInt());
        numChannels = juce::jmax (0, input.readInt());
        sampleRate = input.readInt();
        input.skipNextBytes (16);
        channels.assign ((size_t) numChannels, std::vector<MinMaxValue> ((size_t) n));
        // Stops early if the stream runs out; the remaining entries keep default pairs, and the
        // result is still true.
        for (int i = 0; i < n && ! input.isExhausted(); ++i)
            for (auto& summary : channels)
            {
                summary[(size_t) i].minValue = (juce::int8) input.readByte();
                summary[(size_t) i].maxValue = (juce::int8) input.readByte();
            }
        invalidateWindow();
    }
    sendChangeMessage();
    return true;
}

//==============================================================================
// Queries

int MyAudioThumbnail::getNumChannels() const noexcept
{
    const juce::ScopedLock sl (lock);
    return numChannels;
}

double MyAudioThumbnail::getTotalLength() const noexcept
{
    const juce::ScopedLock sl (lock);
    return sampleRate > 0.0 ? (double) totalSamples / sampleRate : 0.0;
}

bool MyAudioThumbnail::isFullyLoaded() const noexcept
{
    const juce::ScopedLock sl (lock);
    // Counts as loaded within one step of the end: with 1000 samples and a step of 256, 744
    // finished is enough.
    return numSamplesFinished >= totalSamples - samplesPerThumbSample;
}

juce::int64 MyAudioThumbnail::getNumSamplesFinished() const noexcept
{
    const juce::ScopedLock sl (lock);
    return numSamplesFinished;
}

double MyAudioThumbnail::getProportionComplete() const noexcept
{
    const juce::ScopedLock sl (lock);
    // The divisor is at least 1, so an empty thumbnail reports 0.
    return juce::jlimit (0.0, 1.0, (double) numSamplesFinished / (double) juce::jmax ((juce::int64) 1, totalSamples));
}

float MyAudioThumbnail::getApproximatePeak() const
{
    const juce::ScopedLock sl (lock);
    int peak = 0;
    for (const auto& summary : channels)
        for (const auto& v : summary)
            peak = juce::jmax (peak, v.getPeak());
    // Maps the largest level to 0..1.
    return (float) juce::jlimit (0, 127, peak) / 127.0f;
}

void MyAudioThumbnail::getApproximateMinMax (double startTime, double endTime, int channelIndex, float& minValue,
                                             float& maxValue) const noexcept
{
    const juce::ScopedLock sl (lock);
    minValue = maxValue = 0.0f;
    if (! juce::isPositiveAndBelow (channelIndex, (int) channels.size()) || sampleRate <= 0.0)
        return;
    const auto& summary = channels[(size_t) channelIndex];
    // Example: rate 48000, step 256, 0 to 1 s gives first 0 and last (48000 + 255) / 256,
    // truncated to 188.
    const int first = juce::jmax (0, (int) (startTime * sampleRate / samplesPerThumbSample));
    const int last = juce::jmin ((int) summary.size() - 1,
                                 (int) ((endTime * sampleRate + samplesPerThumbSample - 1) / samplesPerThumbSample));
    int lo = 127, hi = -128;
    for (int i = first; i <= last; ++i)
    {
        lo = juce::jmin (lo, (int) summary[(size_t) i].minValue);
        hi = juce::jmax (hi, (int) summary[(size_t) i].maxValue);
    }
    // An empty range yields a minimum above the maximum, 1/128 and 0.
    if (first > last)
    {
        lo = 1;
        hi = 0;
    }
    // Levels are divided by 128 here.
    minValue = (float) lo / 128.0f;
    maxValue = (float) hi / 128.0f;
}

juce::int64 MyAudioThumbnail::getHashCode() const
{
    const juce::ScopedLock sl (lock);
    return hash;
}

//==============================================================================
// Drawing

bool MyAudioThumbnail::refillWindow (int columns, double startTime, double endTime)
{
    const auto timePerPixel = (endTime - startTime) / columns;
    // A bad width, rate or time span drops the cache and draws nothing.
    if (columns < 1 || sampleRate <= 0.0 || timePerPixel <= 0.0)
    {
        invalidateWindow();
        return false;
    }
    // A cache hit needs the same columns and channels, a start and step equal up to rounding, and
    // no pending refill.
    if (columns == cachedColumns && numChannels == cachedChannels && nearlyEqual (startTime, cachedStart)
        && nearlyEqual (timePerPixel, cachedTimePerPixel) && ! windowNeedsRefill)
        return true;

    cachedColumns = columns;
    cachedChannels = numChannels;
    cachedStart = startTime;
    cachedTimePerPixel = timePerPixel;
    windowNeedsRefill = false;
    ++windowRefills;
    // Laid out channel by channel, columns * numChannels pairs in all.
    window.assign ((size_t) (columns * numChannels), MinMaxValue());

    // Summary entries per second: rate 48000 with a step of 256 gives 187.5.
    const auto factor = sampleRate / (double) samplesPerThumbSample;
    for (int ch = 0; ch < numChannels; ++ch)
    {
        const auto& summary = channels[(size_t) ch];
        auto t = startTime;
        // Each column covers entries k through next inclusive, clamped to the last entry. A k
        // below zero, meaning a start before the audio, leaves the column empty.
        int k = juce::roundToInt (t * factor);
        for (int i = 0; i < columns; ++i)
        {
            const int next = juce::roundToInt ((t + timePerPixel) * factor);
            auto& out = window[(size_t) (ch * columns + i)];
            // {1, 0}, a minimum above the maximum, marks a column with no data.
            out = { 1, 0 };
            if (k >= 0)
            {
                const int end = juce::jmin (next, (int) summary.size() - 1);
                int lo = 127, hi = -128;
                for (int j = k; j <= end; ++j)
                {
                    lo = juce::jmin (lo, (int) summary[(size_t) j].minValue);
                    hi = juce::jmax (hi, (int) summary[(size_t) j].maxValue);
                }
                if (lo <= hi)
                    out = { (juce::int8) lo, (juce::int8) hi };
            }
            t += timePerPixel;
            k = next;
        }
    }
    return true;
}

void MyAudioThumbnail::drawStyled (juce::Graphics& g, const juce::Rectangle<int>& area, double startTime, double endTime,
                                   int channelNum, float zoom, Style style)
{
    // The lock is held across both the refill and the drawing, because both read the shared
    // window.
    const juce::ScopedLock sl (lock);
    if (! refillWindow (area.getWidth(), startTime, endTime) || (unsigned) channelNum >= (unsigned) cachedChannels)
        return;
    // Only columns that are inside both the cached window and the clip are drawn.
    const auto clip = g.getClipBounds().getIntersection (area.withWidth (juce::jmin (cachedColumns, area.getWidth())));
    if (clip.isEmpty())
        return;

    const auto top = (float) area.getY(), bottom = (float) area.getBottom();
    const auto mid = (top + bottom) * 0.5f;
    // At zoom 1 the full level range of 256 spans the area height: with 100 px, 127 sits about
    // 49.6 px above the middle.
    const auto scale = zoom * (bottom - top) / 256.0f;
    // Starts at the window column for the clip's left edge.
    const auto* column = window.data() + channelNum * cachedColumns + (clip.getX() - area.getX());

    juce::RectangleList<float> bars;
    bars.ensureStorageAllocated (clip.getWidth());
    auto x = (float) clip.getX();
    for (int i = 0; i < clip.getWidth(); ++i, x += 1.0f, ++column)
    {
        // Gapped style skips every odd column counted from the clip's left edge; columns that
        // isNonZero rejects are skipped in every style.
        if ((style == Style::gapped && (i % 2) != 0) || ! column->isNonZero())
            continue;
        float u, l;
        // minToMax draws the real minimum to maximum; the other styles draw a bar mirrored around
        // the middle from getPeak.
        if (style == Style::minToMax)
        {
            u = mid - (float) column->maxValue * scale - barPad;
            l = mid - (float) column->minValue * scale + barPad;
        }
        else
        {
            const auto m = (float) column->getPeak() * scale;
            u = mid - barPad - m;
            l = mid + barPad + m;
        }
        // Bars are cut to the area, and any with no height left are dropped.
        u = juce::jmax (u, top);
        l = juce::jmin (l, bottom);
        if (l - u > 0.0f)
            bars.addWithoutMerging ({ x, u, 1.0f, l - u });
    }
    // All bars are filled in one call with the current colour.
    g.fillRectList (bars);
}

void MyAudioThumbnail::drawAllChannels (juce::Graphics& g, const juce::Rectangle<int>& area, double startTime, double endTime,
                                        float zoom, Style style)
{
    for (int k = 0; k < getNumChannels(); ++k)
    {
        const int n = getNumChannels();
        // Integer division makes the strips fill the height exactly: 100 px over 3 channels gives
        // 0-33, 33-66 and 66-100.
        const int y0 = (k * area.getHeight()) / n, y1 = ((k + 1) * area.getHeight()) / n;
        const juce::Rectangle<int> strip (area.getX(), area.getY() + y0, area.getWidth(), y1 - y0);
        if (style == Style::mirrored)
            drawChannel (g, strip, startTime, endTime, k, zoom);
        else
            drawStyled (g, strip, startTime, endTime, k, zoom, style);
    }
}

// The numbered draw methods differ only in the style they pass on.
void MyAudioThumbnail::drawChannel (juce::Graphics& g, const juce::Rectangle<int>& area, double s, double e, int ch, float z)
{
    drawStyled (g, area, s, e, ch, z, Style::mirrored);
}

void MyAudioThumbnail::drawChannel2 (juce::Graphics& g, const juce::Rectangle<int>& area, double s, double e, int ch, float z)
{
    drawStyled (g, area, s, e, ch, z, Style::gapped);
}

void MyAudioThumbnail::drawChannel3 (juce::Graphics& g, const juce::Rectangle<int>& area, double s, double e, int ch, float z)
{
    drawStyled (g, area, s, e, ch, z, Style::minToMax);
}

void MyAudioThumbnail::drawChannels (juce::Graphics& g, const juce::Rectangle<int>& area, double s, double e, float z)
{
    drawAllChannels (g, area, s, e, z, Style::mirrored);
}

void MyAudioThumbnail::drawChannels2 (juce::Graphics& g, const juce::Rectangle<int>& area, double s, double e, float z)
{
    drawAllChannels (g, area, s, e, z, Style::gapped);
}

void MyAudioThumbnail::drawChannels3 (juce::Graphics& g, const juce::Rectangle<int>& area, double s, double e, float z)
{
    drawAllChannels (g, area, s, e, z, Style::minToMax);
}
