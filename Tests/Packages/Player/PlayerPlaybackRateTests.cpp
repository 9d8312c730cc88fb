/*
 * Checks the playback rates and their conversion to and from titles. A title that names no known
 * rate falls back to normal speed, whereas an unknown raw number gives no value. Titles made in
 * English or Russian must lead back to the rate they came from.
 */
#include "Packages/Player/PlayerPlaybackRate.h"

#include <gtest/gtest.h>

namespace zuvo {
namespace {

TEST(PlayerPlaybackRateTests, RawValuesAndCaseOrder) {
    std::vector<float> raws;
    for (auto rate : PlayerPlaybackRate::allCases()) raws.push_back(rate.rawValue());
    // The order runs from slowest to fastest. Exact comparison works because multiples of a
    // quarter have an exact float form.
    EXPECT_EQ(raws, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f}));
    EXPECT_EQ(PlayerPlaybackRate::fromRawValue(1.5f), PlayerPlaybackRate::speed1x5);
    EXPECT_EQ(PlayerPlaybackRate::fromRawValue(1.1f), std::nullopt);
}

TEST(PlayerPlaybackRateTests, FromTitleNeverFails) {
    struct Case {
        std::string title;
        PlayerPlaybackRate::Case expected;
    };
    // "1.1x" holds a number that matches no rate and "1.2.5x" is no single number, so both give
    // normal. Text around the number does not matter: "speed 0.25" finds the rate.
    const Case cases[] = {
        {"1.5x", PlayerPlaybackRate::speed1x5},     {"2.0x", PlayerPlaybackRate::speed2x},
        {"0.75x", PlayerPlaybackRate::speed0x75},   {"1.1x", PlayerPlaybackRate::normal},
        {"Normal", PlayerPlaybackRate::normal},     {"Обычная", PlayerPlaybackRate::normal},
        {"", PlayerPlaybackRate::normal},           {"1.2.5x", PlayerPlaybackRate::normal},
        {"speed 0.25", PlayerPlaybackRate::speed0x25},
    };
    for (const auto& c : cases) EXPECT_EQ(PlayerPlaybackRate::fromTitle(c.title), c.expected) << c.title;
}

TEST(PlayerPlaybackRateTests, TitlesRoundTripAndNormalIsLocalized) {
    // Numeric titles keep at least one decimal, hence "2.0x". Normal speed is shown as a word that
    // depends on the language.
    EXPECT_EQ(PlayerPlaybackRate(PlayerPlaybackRate::speed2x).title(std::nullopt), "2.0x");
    EXPECT_EQ(PlayerPlaybackRate(PlayerPlaybackRate::speed0x25).title("en"), "0.25x");
    EXPECT_EQ(PlayerPlaybackRate(PlayerPlaybackRate::speed1x75).title("ru"), "1.75x");
    EXPECT_EQ(PlayerPlaybackRate(PlayerPlaybackRate::normal).title("en"), "Normal");
    EXPECT_EQ(PlayerPlaybackRate(PlayerPlaybackRate::normal).title("ru"), "Обычная");
    // Includes normal speed, whose title holds no number to read back.
    for (auto rate : PlayerPlaybackRate::allCases()) {
        EXPECT_EQ(PlayerPlaybackRate::fromTitle(rate.title("en")), rate) << rate.title("en");
        EXPECT_EQ(PlayerPlaybackRate::fromTitle(rate.title("ru")), rate) << rate.title("ru");
    }
}

}  // namespace
}  // namespace zuvo
