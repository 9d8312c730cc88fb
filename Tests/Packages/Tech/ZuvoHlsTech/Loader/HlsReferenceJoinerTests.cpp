/*
 * Checks that a joiner built from one master URL gives the same results as parsing each reference
 * and joining it through Url. The first test pins which references count as plain names. The
 * second pairs 13 masters with 16 references and computes its expected values with Url, so a
 * change in Url's own joining moves both sides. The calls that return a value and those that
 * append to a string are held to the same answer.
 */
#include "Packages/Tech/ZuvoHlsTech/Loader/HlsReferenceJoiner.h"

#include <gtest/gtest.h>

namespace zuvo {
namespace {

/// What an append of `joiner` leaves behind "> ": the text, or nothing (and false) without one.
template <class Append>
std::optional<std::string> appended(Append append) {
    // The text already in the string shows that an append adds to it instead of replacing it.
    // After a false it must be untouched, and after a true its 2 characters are cut off again.
    std::string out = "> ";
    if (!append(out)) {
        EXPECT_EQ(out, "> ") << "appended although it had nothing to append";
        return std::nullopt;
    }
    return out.substr(2);
}

TEST(HlsReferenceJoiner, TellsPlainNamesFromReferencesThatNeedTheGeneralResolution) {
    // Dots matter only as a whole name: "..m3u8" is plain while ".." is not. Behind the first
    // question mark, slashes, colons and more question marks are fine, as in "x?a/b:c?d".
    for (const char* plain : {"v720.m3u8", "low.m3u8?i=640x360_1", "a~b-c_d.e!$&'()*+,;=@", "x?a/b:c?d", "..m3u8"}) {
        EXPECT_TRUE(HlsReferenceJoiner::isPlainName(plain)) << plain;
    }
    // An escape rules a name out in the path and in the query alike, and so does a question mark
    // with nothing behind it.
    for (const char* other : {"", ".", "..", "a/b.m3u8", "/abs.m3u8", "//host/a.m3u8", "http://h/a.m3u8",
                              "a%20b.m3u8", "a.m3u8#frag", "a.m3u8?", "?q=1", "a b.m3u8", "a:b.m3u8",
                              "a.m3u8?q=%41", "a.m3u8?q#f", "\xC3\xA9.m3u8"}) {
        EXPECT_FALSE(HlsReferenceJoiner::isPlainName(other)) << other;
    }
}

// Every reference, plain or not, joins to what the general resolution gives, against masters
// with and without a query, a fragment, a port, a folder, an escaped folder, capitals, dot
// segments or credentials that the resolution may write otherwise, or a file URL.
TEST(HlsReferenceJoiner, JoinsEveryReferenceAsTheGeneralResolutionDoes) {
    const char* masters[] = {
        "https://cdn.example.com/vod/master.m3u8",
        "https://cdn.example.com/vod/master.m3u8?token=abc&x=1",
        "http://127.0.0.1:8080/a/b/c/master.m3u8#part",
        "http://cdn.example.com",
        "http://cdn.example.com/",
        "http://cdn.example.com/live/",
        "http://cdn.example.com/sp%20ace/m.m3u8?t=1",
        "http://[::1]:9/m.m3u8",
        "file:///srv/hls/master.m3u8",
        "relative/master.m3u8",
        "HTTP://CDN.Example.COM/Vod/master.m3u8",
        "http://cdn.example.com/a/./b/../c/master.m3u8?t=1",
        "http://user:pw@cdn.example.com:80/vod/master.m3u8",
    };
    const char* references[] = {
        "v720.m3u8", "low.m3u8?i=640x360_1", "a~b-c_d.e!$&'()*+,;=@", "x?a/b:c?d", "..m3u8",
        "a/b.m3u8", "../up.m3u8", "./here.m3u8", "/abs.m3u8?q=1", "//other.example.com/o.m3u8",
        "a%20b.m3u8?t=x%2Fy#frag", "a.m3u8#frag", "a.m3u8?", "?q=1", "https://other.example.com/o.m3u8?t=2",
        "a b.m3u8",
    };
    for (const char* masterText : masters) {
        const Url master = *Url::fromString(masterText);
        const HlsReferenceJoiner joiner(master);
        for (const char* reference : references) {
            SCOPED_TRACE(std::string(masterText) + " + " + reference);
            const auto parsed = Url::fromString(reference);
            const auto appendedPlayed = appended([&](std::string& out) { return joiner.appendPlayed(reference, out); });
            const auto appendedJoined = appended([&](std::string& out) { return joiner.appendJoined(reference, out); });
            // A reference that does not parse must give nothing from all five calls, and there is
            // no URL to compare with, so the loop moves on.
            if (!parsed) {
                EXPECT_EQ(joiner.played(reference), std::nullopt);
                EXPECT_EQ(joiner.playedText(reference), std::nullopt);
                EXPECT_EQ(joiner.joinedText(reference), std::nullopt);
                EXPECT_EQ(appendedPlayed, std::nullopt);
                EXPECT_EQ(appendedJoined, std::nullopt);
                continue;
            }
            // A reference with a scheme plays as it was parsed. The others are joined to the
            // master and lose the fragment, so "a.m3u8#frag" plays without "#frag".
            const Url played = parsed->scheme() ? *parsed : master.joiningReference(*parsed).withoutFragment();
            EXPECT_EQ(joiner.played(reference), played);
            EXPECT_EQ(joiner.playedText(reference), played.absoluteString());
            EXPECT_EQ(appendedPlayed, played.absoluteString());
            // Joined text exists only for a reference without a scheme and, unlike the played URL,
            // is compared without stripping the fragment.
            const auto joined = parsed->scheme() ? std::nullopt
                                                 : std::optional(master.joiningReference(*parsed).absoluteString());
            EXPECT_EQ(joiner.joinedText(reference), joined);
            EXPECT_EQ(appendedJoined, joined);
        }
    }
}

}  // namespace
}  // namespace zuvo
