/*
 * Checks the escaping of one path segment in two ways: against a table of exact results that must
 * also decode back to the input, and by putting escaped segments into URLs to see that none climbs
 * out of its base folder.
 */
#include "Core/Url/PercentEncoding.h"
#include "Core/Url/Url.h"

#include <gtest/gtest.h>

namespace zuvo::url {
namespace {

TEST(PercentEncodingTests, APathSegmentEscapesEverySeparatorAndDotSegment) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    // Dots are escaped only when they are the whole segment: ".." gives "%2E%2E", while "../up"
    // needs just its slash escaped and "..." stays as it is.
    const Case cases[] = {
        {"abc-1_2.x~", "abc-1_2.x~"}, {"a/b", "a%2Fb"},         {"x?admin=1", "x%3Fadmin%3D1"},
        {"x#top", "x%23top"},         {"../up", "..%2Fup"},      {"..", "%2E%2E"},
        {".", "%2E"},                 {"...", "..."},            {"%41", "%2541"},
        {"a b;c", "a%20b%3Bc"},       {"\xC3\xBC", "%C3%BC"},    {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(percentEncodePathSegment(c.text), c.escaped) << c.text;
        EXPECT_EQ(percentDecode(percentEncodePathSegment(c.text)), c.text) << c.text;
    }
}

TEST(PercentEncodingTests, AnEscapedSegmentStaysBelowItsBase) {
    for (const char* text : {"..", "../../etc", "./x", "a/../../b"}) {
        auto url = Url::fromString("http://h/play/opt/" + percentEncodePathSegment(text));
        ASSERT_TRUE(url) << text;
        EXPECT_EQ(url->path(), "/play/opt/" + std::string(text)) << text;
    }
}

}  // namespace
}  // namespace zuvo::url
