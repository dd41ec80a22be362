/*
 * Turns the effect-order text into four chain positions and publishes them through FxOrder's
 * single atomic word. Text changes are not parsed on the spot: each one restarts timer 0, so a
 * burst of edits is parsed once, 5 ms after the last. copySettingsFrom moves every effect setting
 * between records and leaves each record's timer and meter its own.
 */
#include "model/SamplerFxData.h"

FxOrder::Order SamplerFxData::parseOrderText (const juce::String& text)
{
    FxOrder::Order order { 0, 1, 2, 3 };
    // Drops the three-character prefix, so "TB:2 1" leaves the tokens "2" and "1" and the order
    // {1, 0, 2, 3}.
    const auto rest = text.substring (3);
    auto p = rest.getCharPointer();
    int position = 0;

    while (position < 4)
    {
        while (! p.isEmpty() && p.isWhitespace())
            ++p;
        if (p.isEmpty())
            break;
        const auto tokenStart = p;
        while (! p.isEmpty() && ! p.isWhitespace())
            ++p;
        const juce::String token (tokenStart, p);
        // Text numbers start at 1. The clamp turns a 0 into position value 0, not -1, and caps
        // large numbers at maxEntry so they still fit pack's byte.
        order[(size_t) position++] = juce::jlimit (0, FxOrder::maxEntry, vxmodel::leadingInt (token) - 1);
    }
    return order;
}

void SamplerFxData::setFxOrderText (const juce::String& text)
{
    fxOrderText = text;
    // Every call restarts the 5 ms countdown, so only the text that stands when the timer fires is
    // parsed.
    startTimer (0, 5);
}

void SamplerFxData::parseFxOrder()
{
    fxOrder.set (parseOrderText (fxOrderText));
}

void SamplerFxData::timerCallback (int id)
{
    if (id != 0)
        return;
    // Stopped first so the parse runs once and does not repeat every 5 ms.
    stopTimer (0);
    parseFxOrder();
}

void SamplerFxData::copySettingsFrom (const SamplerFxData& o) noexcept
{
    fxOrderText = o.fxOrderText;
    // Copies the published order directly, so the copy plays at once without waiting for this
    // record's own parse timer.
    fxOrder.set (o.fxOrder.get());

    tiltOn = o.tiltOn;
    tiltCenter = o.tiltCenter;
    tiltAmount = o.tiltAmount;
    tiltQ = o.tiltQ;

    compOn = o.compOn;
    compMakeup = o.compMakeup;
    compThreshold = o.compThreshold;
    compRatio = o.compRatio;
    compAttack = o.compAttack;
    compRelease = o.compRelease;
    compGain = o.compGain;
    compMix = o.compMix;

    lofiOn = o.lofiOn;
    lofiType = o.lofiType;
    lofiRate = o.lofiRate;
    lofiBits = o.lofiBits;
    lofiQuality = o.lofiQuality;
    lofiMix = o.lofiMix;
    lofiHighpass = o.lofiHighpass;
    lofiLowpass = o.lofiLowpass;

    ringOn = o.ringOn;
    ringFreq = o.ringFreq;
    ringLrOffset = o.ringLrOffset;
    ringDrive = o.ringDrive;
    ringMix = o.ringMix;

    driveOn = o.driveOn;
    driveMode = o.driveMode;
    driveAmount = o.driveAmount;
    driveGain = o.driveGain;
    driveMix = o.driveMix;

    sendDelay = o.sendDelay;
    sendReverb = o.sendReverb;
}
