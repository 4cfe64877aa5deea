/*
 * Pins RandomSource's output for fixed seeds, checks that reseeding repeats a sequence and that
 * draws stay in [0, 1), and checks RoundHalfEven on halves and near-halves.
 */
#include "base/random_source.h"

#include <gtest/gtest.h>

namespace pimbley {
namespace {

TEST(RandomSource, SeedOneGivesTheKnownOutputsAndDraws) {
    RandomSource raw(1);
    EXPECT_EQ(raw.NextRaw(), 1791095845u);
    EXPECT_EQ(raw.NextRaw(), 4282876139u);

    // A second source with the same seed is used so the draws start from the sequence's beginning,
    // untouched by the raw reads above.
    RandomSource source(1);
    EXPECT_DOUBLE_EQ(source.Draw(), 0.417022004702574);
    EXPECT_DOUBLE_EQ(source.Draw(), 0.7203244934421581);
    EXPECT_DOUBLE_EQ(source.Draw(), 0.00011437481734488664);
}

TEST(RandomSource, ReseedRestartsTheSequenceAndDrawsStayBelowOne) {
    RandomSource source(7);
    const double first = source.Draw();
    for (int i = 0; i < 10000; ++i) {
        const double u = source.Draw();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
    source.Reseed(7);
    EXPECT_EQ(source.Draw(), first);
}

// Exact halves go to the even neighbour (2.5 to 2, -1.5 to -2); anything off a half rounds to the
// nearer integer (2.5001 to 3, -2.6 to -3).
TEST(RandomSource, RoundsHalvesToEven) {
    struct Case {
        double in;
        double out;
    };
    for (const Case& c :
         {Case{0.5, 0.0}, Case{1.5, 2.0}, Case{2.5, 2.0}, Case{-0.5, 0.0}, Case{-1.5, -2.0},
          Case{2.4999, 2.0}, Case{2.5001, 3.0}, Case{-2.6, -3.0}, Case{7.0, 7.0}}) {
        EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
    }
}

}  // namespace
}  // namespace pimbley
