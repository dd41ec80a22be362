#pragma once

/** What the pattern strip and the mixers ask of the panels above them. A panel walks up its
    parent chain to the first ancestor offering the service; with none the call is skipped. */

/** The grid-mode hub: the selected grid pattern changed. */
struct VxGridPatternHost
{
    virtual ~VxGridPatternHost() = default;
    virtual void gridPatternChanged() = 0;
};

/** The grid-mode hub: a mixer strip's focus button asks for its track. */
struct VxGridTrackFocusHost
{
    virtual ~VxGridTrackFocusHost() = default;
    virtual void setTrkForus (int track) = 0;
};

/** A mixer of several strips: the strip of `track` took the focus, the others let it go. */
struct VxMixerFocusHost
{
    virtual ~VxMixerFocusHost() = default;
    virtual void focusButtonClaimed (int track) = 0;
};

/** The step-mode mixer: the strip of `track` keeps its Solo, the others drop theirs. */
struct VxMixerSoloHost
{
    virtual ~VxMixerSoloHost() = default;
    virtual void soloButtonClicked (int track) = 0;
};
