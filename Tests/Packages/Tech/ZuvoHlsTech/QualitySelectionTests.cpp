/*
 * Tests the two ways a quality is picked: which one to fall back to after a failure, and which one
 * is nearest to a wish. The iterator has state, as it drops each failed quality and counts its
 * steps, so the cases run as sequences on one iterator. Choosing by wish is a single static call
 * on a list. Qualities are built with bandwidth 0 for the automatic one, and an empty id stands
 * for no result.
 */
#include "Packages/Tech/ZuvoHlsTech/Iterator/QualityIterator.h"
#include "Packages/Tech/ZuvoHlsTech/ZuvoHlsTech.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace zuvo {
namespace {

using ::testing::ElementsAre;

HlsTechQualityPtr quality(std::string id, std::int64_t bandwidth, double width = 0, double height = 0) {
    return std::make_shared<HlsTechQuality>(std::move(id), Size{width, height}, bandwidth, nullptr);
}

std::vector<std::string> ids(const std::vector<HlsTechQualityPtr>& qualities) {
    std::vector<std::string> result;
    for (auto& q : qualities) result.push_back(q->id());
    return result;
}

// Three qualities share bandwidth 2: b2 has area 16, b1 and b3 have 4 each. So b1 and b3 come
// first, in the order given, and b2 follows.
TEST(QualityIteratorTests, SortsByBandwidthThenAreaThenGivenOrder) {
    QualityIterator iterator({quality("c", 3), quality("b2", 2, 4, 4), quality("b1", 2, 1, 4), quality("auto", 0),
                              quality("b3", 2, 2, 2)});
    EXPECT_THAT(ids(iterator.qualities), ElementsAre("auto", "b1", "b3", "b2", "c"))
        << "1x4 and 2x2 have equal areas and keep their order";
    EXPECT_EQ(iterator.counterIndex, 0);
}

struct FallBackCase {
    const char* name;
    std::vector<HlsTechQualityPtr> qualities;
    /// Each failing quality and the quality expected next ("" for none).
    std::vector<std::pair<std::string, std::string>> steps;
};

class QualityIteratorFallBack : public ::testing::TestWithParam<FallBackCase> {};

// Each step reports a failure to the same iterator, so a step depends on the ones before it and
// cannot be checked alone.
TEST_P(QualityIteratorFallBack, AlternatesAroundTheFailingQuality) {
    const auto& c = GetParam();
    QualityIterator iterator(c.qualities);
    for (auto& [failing, expected] : c.steps) {
        // Looks in the case's own list because the iterator has already dropped the qualities that
        // failed. A case can thus report the same one twice.
        auto failed = std::find_if(c.qualities.begin(), c.qualities.end(), [&](auto& q) { return q->id() == failing; });
        ASSERT_NE(failed, c.qualities.end());
        auto next = iterator.next(**failed);
        EXPECT_EQ(next ? next->id() : "", expected) << c.name << ": after " << failing;
    }
}

const auto autoQ = quality("auto", 0);
// Bandwidth and area rise together from A to D, so the sorted order is the order of the letters.
const auto a = quality("A", 1000000, 640, 360);
const auto b = quality("B", 2000000, 1280, 720);
const auto c = quality("C", 3000000, 1920, 1080);
const auto d = quality("D", 4000000, 2560, 1440);

// The direction alternates, starting downwards, and turns round when its side is empty. With A to
// D, C falls to B, B goes up to D since C is gone, D goes down to A, and A finds nothing above or
// below. The automatic quality is not the answer in any of these cases.
INSTANTIATE_TEST_SUITE_P(
    Examples, QualityIteratorFallBack,
    ::testing::Values(
        FallBackCase{"down, then nothing above, so down again", {autoQ, a, b, c}, {{"C", "B"}, {"B", "A"}, {"A", ""}}},
        FallBackCase{"nothing below, so up, then up again", {autoQ, a, b, c}, {{"A", "B"}, {"B", "C"}, {"C", ""}}},
        FallBackCase{"the alternation stays while both sides hold qualities",
                     {a, b, c, d},
                     {{"C", "B"}, {"B", "D"}, {"D", "A"}, {"A", ""}}},
        FallBackCase{"down, up past the dropped automatic one, up, end",
                     {autoQ, a, b, c, d},
                     {{"B", "A"}, {"A", "C"}, {"C", "D"}, {"D", ""}}},
        FallBackCase{"the automatic quality failing first leads to the lowest real one", {autoQ, a, b, c}, {{"auto", "A"}}},
        FallBackCase{"a quality not in the list", {a, b}, {{"A", "B"}, {"A", ""}, {"B", ""}}}));

// An unknown quality must not use up a turn. The counter stays 0, so the failure of B that follows
// still goes down to A and only then makes it 1.
TEST(QualityIteratorTests, AQualityNotInTheListChangesNothing) {
    QualityIterator iterator({autoQ, a, b});
    EXPECT_EQ(iterator.next(*c), nullptr);
    EXPECT_THAT(ids(iterator.qualities), ElementsAre("auto", "A", "B"));
    EXPECT_EQ(iterator.counterIndex, 0);
    EXPECT_EQ(iterator.next(*b)->id(), "A");
    EXPECT_THAT(ids(iterator.qualities), ElementsAre("auto", "A"));
    EXPECT_EQ(iterator.counterIndex, 1);
}

// The wish is a size followed by a bandwidth, and an empty expected id means that nothing is
// chosen.
struct NearestCase {
    const char* name;
    HlsQualityWish wish;
    std::vector<HlsTechQualityPtr> qualities;
    std::string expected;
};

class SelectNearest : public ::testing::TestWithParam<NearestCase> {};

TEST_P(SelectNearest, PicksByBandwidthAndArea) {
    const auto& c = GetParam();
    auto chosen = ZuvoHlsTech::selectNearest(c.wish, c.qualities);
    EXPECT_EQ(chosen ? chosen->id() : "", c.expected) << c.name;
}

const auto sd = quality("sd", 800000, 640, 360);
const auto hd = quality("hd", 2500000, 1280, 720);
const auto fhd = quality("fhd", 5000000, 1920, 1080);
// Has the size of hd and a little more bandwidth, to force a tie by area.
const auto hdHigh = quality("hdHigh", 2600000, 1280, 720);

// Size and bandwidth each pick the largest quality that does not exceed them, and the pick with
// the higher bandwidth wins: for 1920x1080 at 1000000 the size gives fhd, the bandwidth gives sd,
// and fhd is taken. When half of the wish is 0, the first quality offered is expected, whatever
// its size, which is why one list starts with fhd.
INSTANTIATE_TEST_SUITE_P(
    Examples, SelectNearest,
    ::testing::Values(
        NearestCase{"both agree", {{1280, 720}, 3000000}, {sd, hd, fhd}, "hd"},
        NearestCase{"by resolution, whose bandwidth is higher", {{1920, 1080}, 1000000}, {sd, hd, fhd}, "fhd"},
        NearestCase{"by bandwidth, whose bandwidth is higher", {{640, 360}, 3000000}, {sd, hd, fhd}, "hd"},
        NearestCase{"equal areas: the higher bandwidth", {{1280, 720}, 900000}, {sd, hd, hdHigh, fhd}, "hdHigh"},
        NearestCase{"bandwidth 0 is no wish", {{1280, 720}, 0}, {sd, hd, fhd}, "sd"},
        NearestCase{"a size of 0x0 is no wish", {{0, 0}, 3000000}, {fhd, sd, hd}, "fhd"},
        NearestCase{"one quality", {{1920, 1080}, 9000000}, {hd}, "hd"},
        NearestCase{"nothing small enough by either", {{10, 10}, 10}, {hd, fhd}, "hd"},
        NearestCase{"only the bandwidth fits", {{10, 10}, 900000}, {hd, sd}, "sd"},
        NearestCase{"the automatic quality never fits", {{1280, 720}, 3000000}, {autoQ, sd, hd}, "hd"},
        NearestCase{"none offered", {{1280, 720}, 3000000}, {}, ""}));

}  // namespace
}  // namespace zuvo
