#pragma once

/** The owners an effect-order toolbar reports to after a drop or a drag leaving it. The
    toolbar walks up its parent chain to the nearest one and calls it; with none it does
    nothing. A grid track's order page is asked first, then a step unit's order panel. */
struct VxGridFxOrderHost
{
    virtual ~VxGridFxOrderHost() = default;
    /** The order shown may have changed: store it (after a short delay). */
    virtual void orderChanged() = 0;
};

struct VxStepFxOrderHost
{
    virtual ~VxStepFxOrderHost() = default;
    virtual void orderChanged() = 0;
};
