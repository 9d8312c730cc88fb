/*
 * Pins down how Url takes text apart, hands out its components, resolves references against a base
 * and makes edited copies. Tables of cases drive the larger tests, and SCOPED_TRACE or a streamed
 * message names the row that failed. fromString gives an optional, which is empty when the text is
 * refused. Edits return new URLs, so results are compared through absoluteString(), which shows
 * exactly what was escaped, kept or dropped.
 */
#include "Core/Url/Url.h"
#include "Core/ZuvoFoundation/Extensions/StringExtensions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zuvo {
namespace {

using std::nullopt;
using Opt = std::optional<std::string>;

// One text and the accessor values expected from it. The path fields hold decoded text, so
// "/a%20b/c%3Fd.m3u8" is listed as "/a b/c?d.m3u8". nullopt means the component is absent; a
// missing path reads as an empty string instead.
struct ParseCase {
    std::string text;
    Opt scheme;
    Opt host;
    std::optional<int> port;
    std::string path;
    std::string lastPathComponent;
    std::string pathExtension;
};

// Texts that parse, with what the accessors give. absoluteString() always gives the text back.
const std::vector<ParseCase> parseCases = {
    {"http://127.0.0.1:8000/play/opt/abc", "http", "127.0.0.1", 8000, "/play/opt/abc", "abc", ""},
    {"https://cdn.example.com/vod/master.m3u8", "https", "cdn.example.com", nullopt,
     "/vod/master.m3u8", "master.m3u8", "m3u8"},
    {"https://h/v/movie.MP4?token=1#t=3", "https", "h", nullopt, "/v/movie.MP4", "movie.MP4", "MP4"},
    {"https://h/v/playlistm3u8", "https", "h", nullopt, "/v/playlistm3u8", "playlistm3u8", ""},
    {"https://h/a/b/", "https", "h", nullopt, "/a/b", "b", ""},
    {"https://h/archive.tar.gz", "https", "h", nullopt, "/archive.tar.gz", "archive.tar.gz", "gz"},
    {"https://h/.hidden", "https", "h", nullopt, "/.hidden", ".hidden", ""},
    {"https://h/name.", "https", "h", nullopt, "/name.", "name.", ""},
    {"https://h/", "https", "h", nullopt, "/", "/", ""},
    {"https://h", "https", "h", nullopt, "", "", ""},
    {"HTTP://Example.COM/A", "HTTP", "Example.COM", nullopt, "/A", "A", ""},
    {"http://[::1]:8080/x.ts", "http", "::1", 8080, "/x.ts", "x.ts", "ts"},
    {"http://user:pw@h:81/p", "http", "h", 81, "/p", "p", ""},
    {"http://h/a%20b/c%3Fd.m3u8", "http", "h", nullopt, "/a b/c?d.m3u8", "c?d.m3u8", "m3u8"},
    {"tech.zuvo.custom.scheme://h/master.m3u8", "tech.zuvo.custom.scheme", "h", nullopt,
     "/master.m3u8", "master.m3u8", "m3u8"},
    {"file:///tmp/media/a.mp4", "file", nullopt, nullopt, "/tmp/media/a.mp4", "a.mp4", "mp4"},
    {"mailto:someone@example.com", "mailto", nullopt, nullopt, "someone@example.com",
     "someone@example.com", "com"},
    {"video/low.m3u8?i=640x360_1200000", nullopt, nullopt, nullopt, "video/low.m3u8", "low.m3u8",
     "m3u8"},
    {"/vod/seg.ts", nullopt, nullopt, nullopt, "/vod/seg.ts", "seg.ts", "ts"},
    {"//other.host/p", nullopt, "other.host", nullopt, "/p", "p", ""},
    {"?only=query", nullopt, nullopt, nullopt, "", "", ""},
};

TEST(UrlTests, ParsesAbsoluteUrlsAndReferencesWithoutRewritingThem) {
    for (const auto& c : parseCases) {
        SCOPED_TRACE(c.text);
        auto url = Url::fromString(c.text);
        ASSERT_TRUE(url.has_value());
        EXPECT_EQ(url->absoluteString(), c.text);
        EXPECT_EQ(url->scheme(), c.scheme);
        EXPECT_EQ(url->host(), c.host);
        EXPECT_EQ(url->port(), c.port);
        // path() leaves out a trailing slash, so "/a/b/" reads "/a/b", but a lone "/" stays.
        EXPECT_EQ(url->path(), c.path);
        EXPECT_EQ(url->lastPathComponent(), c.lastPathComponent);
        // An extension needs a name before its dot and text after it: ".hidden" and "name." have
        // none, and "archive.tar.gz" has just "gz".
        EXPECT_EQ(url->pathExtension(), c.pathExtension);
    }
}

// The components are read from the places they stand at in the text: empty ones, marks inside
// later components, and each one missing.
TEST(UrlTests, GivesEachComponentAsWrittenWhereverTheOthersEnd) {
    using View = std::optional<std::string_view>;
    struct Case {
        std::string text;
        std::string_view path;
        View query;
        View fragment;
    };
    const Case cases[] = {
        {"http://h/p?q=1#f", "/p", "q=1", "f"},
        {"http://h?#", "", "", ""},
        {"http://h#f?x", "", std::nullopt, "f?x"},
        {"http://h/a?b?c/d", "/a", "b?c/d", std::nullopt},
        {"?q#", "", "q", ""},
        {"#only", "", std::nullopt, "only"},
        {"a/b%20c", "a/b%20c", std::nullopt, std::nullopt},
        {"mailto:x@y?subject=s", "x@y", "subject=s", std::nullopt},
        {"", "", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // An empty text is no URL by itself, so that row is resolved against a base and must give
        // the base back. It has no components of its own to compare, hence the early continue.
        const auto url = c.text.empty() ? Url::fromString(c.text, *Url::fromString("http://h/p")) : Url::fromString(c.text);
        ASSERT_TRUE(url.has_value());
        if (c.text.empty()) {
            EXPECT_EQ(url->absoluteString(), "http://h/p");
            continue;
        }
        // The path is compared undecoded here, so "a/b%20c" keeps its escape.
        EXPECT_EQ(url->percentEncodedPath(), c.path);
        EXPECT_EQ(url->query(), c.query);
        EXPECT_EQ(url->fragment(), c.fragment);
        // A URL made from the parts gives them back the same.
        EXPECT_EQ(url->withoutFragment().query(), c.query);
        EXPECT_EQ(url->withoutFragment().fragment(), std::nullopt);
    }
}

// Host and port of an authority just taken apart are reused for the next URL with the same
// authority; any other authority is taken apart afresh, a bad one refused.
TEST(UrlTests, URLsOnOneServerInARowKeepTheirOwnHostAndPort) {
    struct Case {
        std::string text;
        Opt host;
        std::optional<int> port;
    };
    // Neighbouring rows share an authority or nearly do: "h:81" twice, again under https, then
    // with another port, with no port and with a user. A host or port wrongly kept from the row
    // before would show up at once.
    const Case cases[] = {
        {"http://h:81/a", "h", 81},       {"http://h:81/b?x", "h", 81},     {"https://h:81/c", "h", 81},
        {"http://h:82/a", "h", 82},       {"http://h/a", "h", nullopt},     {"http://u@h:81/a", "h", 81},
        {"http://[::1]:81/a", "::1", 81}, {"http://[::1]:81/b", "::1", 81}, {"http://h:81/a", "h", 81},
    };
    // The second round starts right after the two refused texts, so it also shows that a failed
    // parse leaves no half-read host or port behind for the next URL.
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.text);
            const auto url = Url::fromString(c.text);
            ASSERT_TRUE(url.has_value());
            EXPECT_EQ(url->host(), c.host);
            EXPECT_EQ(url->port(), c.port);
            EXPECT_EQ(url->absoluteString(), c.text);
        }
        // 99999 is above 65535, the largest port; the text after it lacks the bracket that closes
        // its IPv6 host.
        EXPECT_FALSE(Url::fromString("http://h:99999/a").has_value());
        EXPECT_FALSE(Url::fromString("http://[::1:81/a").has_value());
    }
}

// Bad text is refused, not repaired: a blank or a non-ASCII byte is not escaped on the way in, so
// callers have to escape before they parse.
TEST(UrlTests, RejectsTextsThatAreNoUrl) {
    const std::vector<std::string> invalid = {
        "",
        "http://127.0.0.1:8000/play/opt/a hash",  // blank
        "http://h/\xC3\xBC",                      // non-ASCII byte
        "http://h/a%zz",                          // bad escape
        "http://h/a%4",                           // truncated escape
        "http://h/a#b#c",                         // second "#"
        "http://h/{x}",
        "http://h/a|b",
        "http://h/a\"b",
        "http://h/a<b>",
        "http://h/a\\b",
        "http://h:99999/",                         // port out of range
        "http://h:port/",
        "http://[::1/",                            // unclosed IPv6 literal
        "1http://h/",                              // scheme must start with a letter
        "ht tp://h/",
        "http://h/a\nb",
    };
    for (const auto& text : invalid) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Url::fromString(text).has_value());
    }
}

TEST(UrlTests, IsUriNeedsAParsableUrlWithAScheme) {
    EXPECT_TRUE(isURI("http://h/a.m3u8"));
    EXPECT_TRUE(isURI("mailto:a@b.c"));
    EXPECT_TRUE(isURI("file:///tmp/a.srt"));
    EXPECT_FALSE(isURI("video/low.m3u8"));
    EXPECT_FALSE(isURI("/abs/path.m3u8"));
    EXPECT_FALSE(isURI("http://h/a b"));
    EXPECT_FALSE(isURI(""));
}

// A reference and the text it must resolve to against the test's one base.
struct ResolveCase {
    std::string reference;
    std::string expected;
};

// The reference resolution examples of the generic URL syntax, against one base.
TEST(UrlTests, ResolvesReferencesAgainstABase) {
    // The base has a query and a fragment so that the rows show what is inherited: "#s" and ""
    // keep "?q", "?y" replaces it and "g" drops it. In no row does the base's "#f" carry over.
    const auto base = Url::fromString("http://a/b/c/d;p?q#f");
    ASSERT_TRUE(base);
    // Climbing stops at the root: from "/b/c/", "../../g" already reaches "/g", and a third ".."
    // changes nothing. Dots count only as a whole segment, so "g.." is an ordinary name.
    const std::vector<ResolveCase> cases = {
        {"g:h", "g:h"},
        {"g", "http://a/b/c/g"},
        {"./g", "http://a/b/c/g"},
        {"g/", "http://a/b/c/g/"},
        {"/g", "http://a/g"},
        {"//g/x", "http://g/x"},
        {"?y", "http://a/b/c/d;p?y"},
        {"g?y", "http://a/b/c/g?y"},
        {"#s", "http://a/b/c/d;p?q#s"},
        {"", "http://a/b/c/d;p?q"},
        {"g?y#s", "http://a/b/c/g?y#s"},
        {";x", "http://a/b/c/;x"},
        {"..", "http://a/b/"},
        {"../g", "http://a/b/g"},
        {"../../g", "http://a/g"},
        {"../../../g", "http://a/g"},
        {"/./g", "http://a/g"},
        {"g/../h", "http://a/b/c/h"},
        {"g..", "http://a/b/c/g.."},
        {"video/low.m3u8?i=640x360_1200000", "http://a/b/c/video/low.m3u8?i=640x360_1200000"},
        {"https://other/x.ts", "https://other/x.ts"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        auto resolved = Url::fromString(c.reference, *base);
        ASSERT_TRUE(resolved.has_value());
        EXPECT_EQ(resolved->absoluteString(), c.expected);
    }
}

// The empty authority of a file URL has to survive resolution, so the result still has three
// slashes after "file:". A custom scheme resolves by the same rules as http.
TEST(UrlTests, ResolvesAgainstFileUrlsAndCustomSchemes) {
    auto file = Url::fromString("file:///media/hls/master.m3u8");
    ASSERT_TRUE(file);
    EXPECT_EQ(Url::fromString("v1/index.m3u8", *file)->absoluteString(),
              "file:///media/hls/v1/index.m3u8");
    auto custom = Url::fromString("tech.zuvo.custom.scheme://h/vod/master.m3u8");
    ASSERT_TRUE(custom);
    EXPECT_EQ(Url::fromString("low.m3u8", *custom)->absoluteString(),
              "tech.zuvo.custom.scheme://h/vod/low.m3u8");
}

TEST(UrlTests, ResolutionFailsWithoutAUsableBase) {
    auto relativeBase = Url::fromString("vod/master.m3u8");
    auto opaqueBase = Url::fromString("mailto:a@b.c");
    ASSERT_TRUE(relativeBase && opaqueBase);
    EXPECT_FALSE(Url::fromString("x.ts", *relativeBase).has_value());
    EXPECT_FALSE(Url::fromString("x.ts", *opaqueBase).has_value());
    // A usable base does not excuse a bad reference: the blank is still refused.
    EXPECT_FALSE(Url::fromString("a b", *Url::fromString("http://h/")).has_value());
}

// One URL and the results of two separate edits of it. Both start from `url`: `appended` is not
// built on `deleted`.
struct PathEditCase {
    std::string url;
    std::string deleted;
    std::string component;
    std::string appended;
};

TEST(UrlTests, DeletesAndAppendsPathComponentsKeepingQueryAndFragment) {
    // Deleting leaves the folder with its trailing slash. With a path of "/" or none there is
    // nothing to delete, and the URL stays as it was. A lone "b.m3u8" becomes "./" rather than an
    // empty text, which would not parse.
    const std::vector<PathEditCase> cases = {
        {"http://h/vod/master.m3u8", "http://h/vod/", "video/low.m3u8", "http://h/vod/master.m3u8/video/low.m3u8"},
        {"http://h/vod/", "http://h/", "low.m3u8", "http://h/vod/low.m3u8"},
        {"http://h/vod/a/", "http://h/vod/", "x", "http://h/vod/a/x"},
        {"http://h/", "http://h/", "a?b=1", "http://h/a%3Fb=1"},
        {"http://h", "http://h", "a b#c%d", "http://h/a%20b%23c%25d"},
        {"http://h/m.m3u8?token=7#t", "http://h/?token=7#t", "x.ts", "http://h/m.m3u8/x.ts?token=7#t"},
        {"a/b.m3u8", "a/", "c", "a/b.m3u8/c"},
        {"b.m3u8", "./", "/c", "b.m3u8/c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto url = Url::fromString(c.url);
        ASSERT_TRUE(url.has_value());
        EXPECT_EQ(url->deletingLastPathComponent().absoluteString(), c.deleted);
        // The component is plain text, not URL text: "/" still separates, but a blank, "?", "#"
        // and "%" are escaped, so "a b#c%d" is added as "a%20b%23c%25d". One slash joins the two,
        // whether the URL ends with one ("/vod/" and "low.m3u8") or the component starts with one
        // ("b.m3u8" and "/c"). The new part goes in front of the query: "/m.m3u8?token=7#t"
        // becomes "/m.m3u8/x.ts?token=7#t".
        EXPECT_EQ(url->appendingPathComponent(c.component).absoluteString(), c.appended);
    }
}

// A "?" in an appended component belongs to the name. It is written as "%3F", so it comes back
// through lastPathComponent() and starts no query.
TEST(UrlTests, AppendedComponentReadsBackDecoded) {
    auto base = Url::fromString("http://h/vod/");
    auto url = base->appendingPathComponent("video/low.m3u8?i=640x360_1200000");
    EXPECT_EQ(url.absoluteString(), "http://h/vod/video/low.m3u8%3Fi=640x360_1200000");
    EXPECT_EQ(url.lastPathComponent(), "low.m3u8?i=640x360_1200000");
    EXPECT_TRUE(url.queryItems().empty());
    // Parsing the built text again must give an equal URL. The left side is an optional, so a
    // refused parse would fail the comparison too.
    EXPECT_EQ(Url::fromString(url.absoluteString()), url);
}

// Unlike an appended component, a reference is already a URL, so its escapes, query and fragment
// are kept as written: "%2F" stays "%2F". Unlike plain resolution, joining passes on the
// document's query when the reference has none: "master.m3u8?token=9" with "low.m3u8" gives
// "low.m3u8?token=9". A reference with its own query keeps just that one, and the document's
// fragment is dropped.
TEST(UrlTests, JoinsPlaylistReferencesKeepingTheirOwnQueryAndFragment) {
    const struct {
        const char* document;
        const char* reference;
        const char* joined;
    } cases[] = {
        {"http://h/vod/master.m3u8", "low.m3u8", "http://h/vod/low.m3u8"},
        {"http://h/vod/master.m3u8", "v/low.m3u8?id=1&t=a%2Fb#f", "http://h/vod/v/low.m3u8?id=1&t=a%2Fb#f"},
        {"http://h/vod/master.m3u8", "a%20b.m3u8", "http://h/vod/a%20b.m3u8"},
        {"http://h/vod/master.m3u8?token=9", "low.m3u8", "http://h/vod/low.m3u8?token=9"},
        {"http://h/vod/master.m3u8?token=9", "low.m3u8?s=1", "http://h/vod/low.m3u8?s=1"},
        {"http://h/vod/master.m3u8#top", "low.m3u8", "http://h/vod/low.m3u8"},
        {"http://h/vod/master.m3u8", "/media/v0/index.m3u8", "http://h/media/v0/index.m3u8"},
        {"http://h/vod/master.m3u8", "//cdn:8080/media/v0.m3u8", "http://cdn:8080/media/v0.m3u8"},
        {"https://h/vod/master.m3u8", "//cdn/v0.m3u8", "https://cdn/v0.m3u8"},
        {"http://h/vod/a/master.m3u8", "../v0/index.m3u8", "http://h/vod/v0/index.m3u8"},
        {"http://h/vod/a/master.m3u8", "./v0/../v1/./index.m3u8", "http://h/vod/a/v1/index.m3u8"},
        {"http://h/master.m3u8", "../up.m3u8", "http://h/up.m3u8"},
        // The document's token goes with same-server paths, not to another server.
        {"http://h/vod/master.m3u8?token=9", "/media/v0.m3u8", "http://h/media/v0.m3u8?token=9"},
        {"http://h/vod/master.m3u8?token=9", "../v0.m3u8", "http://h/v0.m3u8?token=9"},
        {"http://h/vod/master.m3u8?token=9", "//cdn/v0.m3u8", "http://cdn/v0.m3u8"},
        {"http://h/vod/master.m3u8?token=9", "?s=1", "http://h/vod/master.m3u8?s=1"},
        // Without a usable base the reference's path is appended to the document's folder.
        {"vod/master.m3u8", "low.m3u8", "vod/low.m3u8"},
    };
    for (const auto& c : cases) {
        const auto document = Url::fromString(c.document);
        const auto reference = Url::fromString(c.reference);
        ASSERT_TRUE(document && reference) << c.reference;
        EXPECT_EQ(document->joiningReference(*reference).absoluteString(), c.joined) << c.document << " + " << c.reference;
    }
    EXPECT_EQ(Url::fromString("http://h/a.m3u8?q=1#f")->withoutFragment().absoluteString(), "http://h/a.m3u8?q=1");
}

TEST(UrlTests, ReadsQueryItems) {
    using Item = Url::QueryItem;
    struct Case {
        std::string url;
        std::vector<Item> items;
    };
    // An item without "=" has no value, while "c=" has an empty one. The first "=" splits, so
    // "d=x=y" has the value "x=y". Splitting comes before decoding, which lets "v%26w" become
    // "v&w" without being cut in two. A "+" stays a plus. Two "&" in a row give an item with an
    // empty name, yet a bare "?" gives no items.
    const std::vector<Case> cases = {
        {"http://h/p", {}},
        {"http://h/p?", {}},
        {"video/low.m3u8?i=640x360_1200000", {{"i", "640x360_1200000"}}},
        {"http://h/p?a=1&b&c=&d=x=y", {{"a", "1"}, {"b", nullopt}, {"c", ""}, {"d", "x=y"}}},
        {"http://h/p?n%20m=v%26w&p=a+b#frag", {{"n m", "v&w"}, {"p", "a+b"}}},
        {"http://h/p?a&&b", {{"a", nullopt}, {"", nullopt}, {"b", nullopt}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(Url::fromString(c.url)->queryItems(), c.items);
    }
}

TEST(UrlTests, AppendsQueryItemsEscapingTheirDelimiters) {
    auto url = Url::fromString("http://h/p?a=1#f");
    // "&", "=" and "+" in the value are escaped, so "x&y=z+1" stays one item and reads back
    // unchanged. An item without a value is written without "=". New items go after those already
    // there and before the fragment.
    auto added = url->appendingQueryItems({{"b c", "x&y=z+1"}, {"flag", nullopt}});
    EXPECT_EQ(added.absoluteString(), "http://h/p?a=1&b%20c=x%26y%3Dz%2B1&flag#f");
    EXPECT_EQ(added.queryItems(),
              (std::vector<Url::QueryItem>{{"a", "1"}, {"b c", "x&y=z+1"}, {"flag", nullopt}}));
    // With no query yet, "?" has to start one where "&" would otherwise join.
    EXPECT_EQ(Url::fromString("http://h/p")->appendingQueryItems({{"i", "1x2_3"}}).absoluteString(),
              "http://h/p?i=1x2_3");
}

// Everything after the scheme is kept, but it moves: the new scheme has 23 characters instead of
// 5. Host and port are therefore read again from the copy, to show that they are still found 18
// places further on.
TEST(UrlTests, RebuildsWithAnotherScheme) {
    auto url = Url::fromString("https://h:8443/vod/master.m3u8?x=1");
    auto custom = url->withScheme("tech.zuvo.custom.scheme");
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->absoluteString(), "tech.zuvo.custom.scheme://h:8443/vod/master.m3u8?x=1");
    EXPECT_EQ(custom->host(), "h");
    EXPECT_EQ(custom->port(), 8443);
    // The new scheme must pass the same rules as a parsed one, which is why the result is an
    // optional.
    EXPECT_FALSE(url->withScheme("bad scheme").has_value());
    EXPECT_FALSE(url->withScheme("").has_value());
}

// fileUrl takes a file system path rather than URL text, so "#" is part of the name and becomes
// "%23" instead of starting a fragment. path() undoes the escaping and gives the original path
// back.
TEST(UrlTests, FileUrlsEscapeThePath) {
    auto url = Url::fileUrl("/tmp/my media/a#1.mp4");
    EXPECT_EQ(url.absoluteString(), "file:///tmp/my%20media/a%231.mp4");
    EXPECT_TRUE(url.isFileUrl());
    EXPECT_EQ(url.path(), "/tmp/my media/a#1.mp4");
    EXPECT_EQ(url.pathExtension(), "mp4");
}

}  // namespace
}  // namespace zuvo
