/*
 * Covers SamplerFxData's effect-order handling. parseOrderText turns text into four positions, and
 * FxOrder packs the positions with set and read them back with get. A new order text takes effect
 * only when the message loop runs the parse timer. The last test checks the construction defaults.
 */
#include "ModelTestSupport.h"

TEST (SamplerFxDataTests, OrderTextsGiveFourPositions)
{
    struct Case { const char* text; FxOrder::Order order; };
    // The first three characters are skipped unchecked, and up to four whitespace-separated
    // integers follow. Each integer minus one becomes a position clamped to 0..255; missing
    // positions keep 0,1,2,3 and extra numbers are ignored. Examples: "TB:0 1 2 3" gives 0-1
    // clamped to 0, so {0,0,1,2}. "TB:2 1" gives {1,0,2,3}. "T" is shorter than the prefix, so the
    // result is the default order.
    const Case cases[] = {
        { "TB:1 2 3 4", { 0, 1, 2, 3 } },
        { "TB:4 3 2 1", { 3, 2, 1, 0 } },
        { "TB:2 2 2 2", { 1, 1, 1, 1 } },
        { "xyz4 3 2 1", { 3, 2, 1, 0 } },
        { "TB:0 1 2 3", { 0, 0, 1, 2 } },
        { "TB:2 1", { 1, 0, 2, 3 } },
        { "TB:", { 0, 1, 2, 3 } },
        { "", { 0, 1, 2, 3 } },
        { "T", { 0, 1, 2, 3 } },
        { "TB:\t4\n3  2 1", { 3, 2, 1, 0 } },
        { "TB:4 3 2 1 1 1 1 2 3 4 4", { 3, 2, 1, 0 } },
        { "TB:9 -3 x 5", { 8, 0, 0, 4 } },
        { "TB:99999999999 1 2 3", { 255, 0, 1, 2 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (SamplerFxData::parseOrderText (c.text), c.order) << "'" << c.text << "'";
}

TEST (SamplerFxDataTests, OrderWordRoundTripsEveryPosition)
{
    // 255 and 17 show that each position keeps its full byte range through set and get.
    for (const FxOrder::Order o : { FxOrder::Order { 0, 1, 2, 3 }, FxOrder::Order { 3, 2, 1, 0 },
                                    FxOrder::Order { 255, 4, 0, 17 } })
    {
        FxOrder order;
        order.set (o);
        EXPECT_EQ (order.get(), o);
    }
}

TEST (SamplerFxDataTests, ReplacedTextTakesEffectAfterTheParseTimer)
{
    SamplerFxData fx;
    fx.setFxOrderText ("TB:4 3 2 1");
    // The text is stored at once, but fxOrder still holds the old order until the timer parses it.
    EXPECT_EQ (fx.fxOrder.get(), (FxOrder::Order { 0, 1, 2, 3 }));
    pumpMessages (40);
    EXPECT_EQ (fx.fxOrder.get(), (FxOrder::Order { 3, 2, 1, 0 }));
    EXPECT_EQ (fx.fxOrderText, "TB:4 3 2 1");
}

TEST (SamplerFxDataTests, DefaultsMatchTheSettingsTable)
{
    SamplerFxData fx;
    EXPECT_EQ (fx.fxOrderText, "TB:1 2 3 4");
    EXPECT_FLOAT_EQ (fx.compThreshold.value, 0.8728f);
    EXPECT_FLOAT_EQ (fx.compRatio.value, 0.552f);
    EXPECT_FLOAT_EQ (fx.lofiHighpass.value, 0.0f);
    EXPECT_FLOAT_EQ (fx.ringDrive.value, 0.0f);
    EXPECT_FLOAT_EQ (fx.driveGain.value, 0.5f);
    EXPECT_FALSE (fx.compThreshold.modActive);
    EXPECT_DOUBLE_EQ (fx.compMeter.gainReduction.load(), 0.0);
}
