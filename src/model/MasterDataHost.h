#pragma once

/** What the data model needs from the processor that owns it. The processor implements it;
    tests can supply their own. */
class MasterDataHost
{
public:
    virtual ~MasterDataHost() = default;

    /** Any thread, lock-free: true while a bank or pattern change must not switch the live
        step pattern (during construction and state loads: the processor's snapSwitchHold). */
    virtual bool isSnapSwitchHeld() const noexcept = 0;

    /** Message thread: (re)start the processor's 5 ms one-shot timer 9, whose expiry switches
        the live step pattern from `previousPattern` to bank x 8 + pattern. */
    virtual void startSnapSwitchTimer() = 0;

    /** Message thread: the current plain value of host parameter `index` (0..94). */
    virtual float getHostParamValue (int index) = 0;
};
