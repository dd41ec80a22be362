/*
 * Tests VxLafPool sharing. Every VxSharedLaf<T> of the same T hands out one instance, reachable
 * through juce::SharedResourcePointer<VxLafPool>. That instance is built by the first holder and
 * destroyed with the last, while a different class gets its own. CountedLaf's static counter shows
 * how many instances exist.
 */
#include "gui/laf/VxCLAF_Base.h"
#include "gui/laf/VxLafPool.h"

#include <gtest/gtest.h>

namespace
{
struct CountedLaf : public VxCLAF_Base
{
    CountedLaf() { ++alive; }
    ~CountedLaf() override { --alive; }
    // Starts at 0; the first test asserts that, so a CountedLaf left over from elsewhere would
    // show up.
    static inline int alive = 0;
};

struct OtherLaf : public VxCLAF_Base
{
};

// A look-and-feel that holds another one, as some hold shared shape tables.
struct HoldingLaf : public VxCLAF_Base
{
    // Lets the test check that destroying a look-and-feel also releases the nested pool entry it
    // holds.
    VxSharedLaf<CountedLaf> inner;
};
} // namespace

TEST (VxLafPool, OneInstancePerClassCreatedByTheFirstHolderDestroyedWithTheLast)
{
    ASSERT_EQ (CountedLaf::alive, 0);
    {
        auto first = std::make_unique<VxSharedLaf<CountedLaf>>();
        VxSharedLaf<CountedLaf> second;
        VxSharedLaf<OtherLaf> other;
        EXPECT_EQ (first->get(), second.get());
        // The two holders have different types, so both are cast to the common base before
        // comparing.
        EXPECT_NE (static_cast<juce::LookAndFeel*> (other.get()), static_cast<juce::LookAndFeel*> (second.get()));
        EXPECT_EQ (CountedLaf::alive, 1);

        first.reset();
        EXPECT_EQ (CountedLaf::alive, 1) << "the remaining holder keeps it";
        juce::SharedResourcePointer<VxLafPool> pool;
        EXPECT_EQ (pool->find<CountedLaf>(), second.get());
    }
    EXPECT_EQ (CountedLaf::alive, 0);

    VxSharedLaf<CountedLaf> again;
    EXPECT_EQ (CountedLaf::alive, 1) << "a new holder builds it again";
}

TEST (VxLafPool, LookAndFeelsThatHoldOthersReleaseThemCleanly)
{
    {
        VxSharedLaf<HoldingLaf> holding;
        EXPECT_EQ (CountedLaf::alive, 1);
    }
    EXPECT_EQ (CountedLaf::alive, 0);
    juce::SharedResourcePointer<VxLafPool> pool;
    // A size of 0 shows that both the outer and the nested entry left the pool.
    EXPECT_EQ (pool->size(), 0u);
}
