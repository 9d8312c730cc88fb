/*
 * Tests small free functions for optionals, collections, strings and ranges, together with the
 * Either decoder. What they share is that bad input gives an absent value or a failure result and
 * not an exception or an out-of-range read. Several cases therefore sit right at a limit: an index
 * equal to the size, a length near the largest long, or a pattern that does not compile. The
 * helpers are called directly, without a shared fixture.
 */
#include "Core/ZuvoFoundation/Extensions/CollectionExtensions.h"
#include "Core/ZuvoFoundation/Extensions/OptionalExtensions.h"
#include "Core/ZuvoFoundation/Extensions/StringExtensions.h"
#include "Core/ZuvoFoundation/Monads/Either.h"
#include "Core/ZuvoFoundation/Operators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace zuvo {
namespace {

enum class Color { red, green };
// Supplies the static fromRawValue() that orTypedCreate uses to turn a raw string into a typed
// value. An unknown string gives nullopt, which leads to the fallback.
struct ColorType {
    Color color;
    static std::optional<ColorType> fromRawValue(const std::string& raw) {
        if (raw == "red") return ColorType{Color::red};
        if (raw == "green") return ColorType{Color::green};
        return std::nullopt;
    }
};

TEST(OptionalExtensionTests, ExistenceAndFallbacks) {
    // An optional holding 0 still exists; the test is for presence, not for truth.
    EXPECT_TRUE(isExist(std::optional<int>(0)));
    EXPECT_FALSE(isExist(std::optional<int>()));
    EXPECT_EQ(orCreate(std::optional<int>(), [] { return 7; }), 7);
    EXPECT_EQ(orCreate(std::optional<int>(3), [] { return 7; }), 3);
    auto fallback = [] { return ColorType{Color::green}; };
    EXPECT_EQ(orTypedCreate<ColorType>(std::optional<std::string>("red"), fallback).color, Color::red);
    // "blue" is present but not a known raw value, so it ends at the fallback just as the absent
    // string below does.
    EXPECT_EQ(orTypedCreate<ColorType>(std::optional<std::string>("blue"), fallback).color, Color::green);
    EXPECT_EQ(orTypedCreate<ColorType>(std::optional<std::string>(), fallback).color, Color::green);
}

TEST(CollectionExtensionTests, SafeSubscriptDistinctAndAllWhere) {
    std::vector<int> values{4, 5, 6};
    EXPECT_EQ(at(values, -1), std::nullopt);
    EXPECT_EQ(at(values, 3), std::nullopt);
    EXPECT_EQ(at(values, 2), 6);
    // Sorted before comparing, so the test does not depend on the order in which distinct returns
    // its elements.
    auto unique = distinct(std::vector<int>{3, 1, 3, 2, 1});
    std::sort(unique.begin(), unique.end());
    EXPECT_EQ(unique, (std::vector<int>{1, 2, 3}));
    // An empty collection satisfies any predicate, even one that is false for every element.
    EXPECT_TRUE(allWhere(std::vector<int>{}, [](int) { return false; }));
    int visited = 0;
    // 4 passes and 5 fails, so the scan stops there and 6 is not visited.
    EXPECT_FALSE(allWhere(values, [&](int v) { ++visited; return v < 5; }));
    EXPECT_EQ(visited, 2);
}

TEST(StringExtensionTests, SubstringByLocationAndLength) {
    struct Case {
        std::string text;
        long location, length;
        std::optional<std::string> expected;
    };
    // A length past the end is cut, so location 2 with length 10 gives the last four characters. A
    // zero length, a negative location or a location equal to the text's length gives an absent
    // result, not an empty string.
    const Case cases[] = {
        {"abcdef", 2, 10, "cdef"},
        {"abcdef", 2, 0, std::nullopt},
        {"abcdef", 6, 1, std::nullopt},
        {"abcdef", -1, 3, std::nullopt},
        {"abcdef", 0, 2, "ab"},
        {"añbc", 1, 2, "ñb"},  // code points, not bytes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(substring(c.text, {c.location, c.length}), c.expected) << c.text << " " << c.location << " " << c.length;
    }
}

TEST(StringExtensionTests, SubstringNearTheLargestLongNeitherOverflowsNorThrows) {
    constexpr long big = std::numeric_limits<long>::max();
    constexpr long small = std::numeric_limits<long>::min();
    struct Case {
        long location, length;
        std::optional<std::string> expected;
    };
    // Adding location and length would overflow in cases such as 5 + big, so the cut must be
    // worked out from what remains: 6 - 5 = 1 character, "f". The pair 1 and big - 1 adds up to
    // exactly big and still fits.
    const Case cases[] = {
        {0, big, "abcdef"},
        {5, big, "f"},
        {5, big - 4, "f"},
        {1, big - 1, "bcdef"},
        {big, 1, std::nullopt},
        {big, big, std::nullopt},
        {big - 1, 2, std::nullopt},
        {6, big, std::nullopt},
        {small, big, std::nullopt},
        {small, 1, std::nullopt},
        {3, small, std::nullopt},
    };
    for (const auto& c : cases) {
        std::optional<std::string> result;
        EXPECT_NO_THROW(result = substring("abcdef", {c.location, c.length})) << c.location << " " << c.length;
        EXPECT_EQ(result, c.expected) << c.location << " " << c.length;
    }
    EXPECT_EQ(substring("", {0, big}), std::nullopt);
    // Two bytes that encode one code point; the cut must return them whole.
    EXPECT_EQ(substring("\xC3\xB1", {0, big}), std::optional<std::string>("\xC3\xB1"));
    std::vector<int> values{4, 5, 6};
    EXPECT_EQ(at(values, std::numeric_limits<std::ptrdiff_t>::max()), std::nullopt);
    EXPECT_EQ(at(values, std::numeric_limits<std::ptrdiff_t>::min()), std::nullopt);
}

TEST(StringExtensionTests, ReplaceIsCaseInsensitiveWithCaptureTemplates) {
    EXPECT_EQ(replace("a.B.c", "b", "x").value(), "a.x.c");
    // Ignoring case lets the "p" in the pattern match both "720p" and "1080P", and $1 puts back
    // the digits without that letter.
    EXPECT_EQ(replace("720p and 1080P", "(\\d+)p", "$1 lines").value(), "720 lines and 1080 lines");
    // The unclosed group is not a valid pattern; this is reported through the result and does not
    // throw.
    EXPECT_TRUE(replace("abc", "(", "x").isFailure());
}

TEST(StringExtensionTests, ContainsAnyOf) {
    EXPECT_TRUE(containsAnyOf("master.m3u8?x=1", {".mp4", ".m3u8"}));
    EXPECT_FALSE(containsAnyOf("movie.mov", {".mp4", ".m3u8"}));
    EXPECT_FALSE(containsAnyOf("anything", {}));
}

TEST(OperatorTests, NamedOperatorFunctions) {
    // Halves even numbers and gives nothing for odd ones, so andThen returns a plain optional and
    // not a nested one.
    auto half = [](int v) -> std::optional<int> { return v % 2 == 0 ? std::optional<int>(v / 2) : std::nullopt; };
    EXPECT_EQ(andThen(std::optional<int>(8), half), 4);
    EXPECT_EQ(andThen(std::optional<int>(), half), std::nullopt);
    EXPECT_EQ(pipe(3, [](int v) { return v + 1; }), 4);
    EXPECT_EQ(apply([](int v) { return v * 2; }, 3), 6);
    auto range = plusMinus(10, 2);
    EXPECT_EQ(range, (ClosedRange<int>{8, 12}));
    // Both ends belong to the range: 10 - 2 = 8 and 10 + 2 = 12.
    EXPECT_TRUE(range.contains(8));
    EXPECT_TRUE(range.contains(12));
    EXPECT_FALSE(range.contains(13));
}

TEST(EitherTests, DecodesTheFirstTypeThatFitsOrFailsNamingBoth) {
    using IntOrString = Either<int, std::string>;
    auto number = IntOrString::decode(nlohmann::json::parse("42"));
    ASSERT_TRUE(number.isSuccess());
    EXPECT_EQ(*number.value().first(), 42);

    // A quoted number is not converted to int, so decoding moves on to the second type.
    auto text = IntOrString::decode(nlohmann::json::parse("\"42\""));
    ASSERT_TRUE(text.isSuccess());
    EXPECT_TRUE(text.value().isSecondType());
    EXPECT_EQ(std::any_cast<std::string>(text.value().unwrap()), "42");
    EXPECT_EQ(text.value().map([](int) { return 1; }, [](const std::string&) { return 2; }), 2);

    // An object fits neither type. The error keeps the path passed in and names both candidates.
    auto object = IntOrString::decode(nlohmann::json::parse("{}"), "root.value");
    ASSERT_TRUE(object.isFailure());
    EXPECT_EQ(object.error().kind, DecodingError::Kind::dataCorrupted);
    EXPECT_EQ(object.error().codingPath, "root.value");
    EXPECT_EQ(object.error().debugDescription, "Cannot decode int or std::string");
}

}  // namespace
}  // namespace zuvo
