/*
 * Checks the limits that a Session sets on the body and the header of a response, using real
 * transfers from servers run inside the test. Each fetch creates a session with its own limit,
 * starts one data task and waits for the recorder to catch the completion, which brings either a
 * body or an error. One server gives ordinary, truncated, compressed and endless answers. The
 * other writes raw bytes, for bodies that only the connection's close ends and for oversized
 * headers.
 */
#include "Platform/Net/Session.h"
#include "Support/HttpTestServer.h"
#include "Support/RawHttpPeer.h"
#include "CompletionRecorder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <optional>
#include <string>
#include <vector>

namespace zuvo::net {
namespace {

using Answer = zuvo::test::HttpTestServer::Answer;
using Code = NetError::Code;
using test::CompletionRecorder;

/// `text` as a gzip stream.
std::string gzipped(const std::string& text) {
    z_stream stream{};
    // Window bits of 15 ask for the largest window, and adding 16 makes zlib write a gzip header
    // and trailer instead of its own.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound() gives the worst-case size for this stream, so the single deflate() call with
    // Z_FINISH has room to finish. The string is cut to the bytes really written afterwards.
    std::string out(deflateBound(&stream, text.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

class BodyLimitTests : public ::testing::Test {
protected:
    CompletionRecorder::Call fetch(std::uint64_t sessionLimit, std::optional<std::uint64_t> requestLimit,
                                   const std::string& path) {
        SessionConfiguration configuration;
        // Zero means no limit here, while in the request both zero and an unset value leave the
        // session's limit in force.
        configuration.maximumBodyBytes = sessionLimit;
        auto session = Session::create(configuration);
        Request request(*Url::fromString(server.url(path)));
        request.maximumBodyBytes = requestLimit;
        CompletionRecorder recorder;
        session->dataTask(std::move(request), recorder.completion())->resume();
        EXPECT_TRUE(recorder.waitFor(1, 10)) << "the transfer never ended";
        // If nothing was recorded the expectation above has already failed, and an empty call is
        // returned rather than asking the recorder for a first one it does not have.
        return recorder.count() ? recorder.first() : CompletionRecorder::Call{};
    }

    zuvo::test::HttpTestServer server;
};

TEST_F(BodyLimitTests, TheDefaultLimitIsSixtyFourMebibytes) {
    EXPECT_EQ(SessionConfiguration::defaultConfiguration().maximumBodyBytes, 64u * 1024 * 1024);
    // A request has no limit of its own unless one is set, so the session's default applies. The
    // URL is only parsed, never fetched.
    EXPECT_FALSE(Request(*Url::fromString("http://127.0.0.1/")).maximumBodyBytes);
}

TEST_F(BodyLimitTests, ABodyPastTheLimitStopsTheTransferWithItsOwnError) {
    const std::string kilobyte(1000, 'k');
    server.answer("/exact", Answer::ok(kilobyte));
    // 1001 bytes against a limit of 1000, next to "/exact" with 1000: the limit itself passes and
    // one byte more fails.
    server.answer("/one-more", Answer::ok(kilobyte + "!", "application/octet-stream"));
    // Announces 5000 bytes but sends 10: only a refusal at the headers reports the length.
    server.answer("/announced", Answer::ok(std::string(5000, 'a'), "application/octet-stream").truncated(10));
    server.answer("/tiny", Answer::ok("hello"));  // gzip makes it longer on the wire
    server.answer("/chunked", Answer::endless(std::string(300, 'c')));
    server.answer("/runaway", Answer::endless(std::string(64 * 1024, 'r')));
    // A mebibyte of one repeated character shrinks far below the 64 KiB limit on the wire, so only
    // a count of the decoded bytes can stop it.
    server.answer("/inflating", Answer::ok(gzipped(std::string(1 << 20, '0'))).withHeader("Content-Encoding", "gzip"));
    server.answer("/big", Answer::ok(std::string(5000, 'b')));
    struct Case {
        const char* path;
        std::uint64_t sessionLimit;
        std::optional<std::uint64_t> requestLimit;
        bool passes;
    };
    // The limit in force is the lower of those that are set: 1000 and 10000 give 1000 in either
    // order, 10000 and 0 give 10000, and 0 and 999 give 999, which the 1000 bytes of "/exact"
    // exceed.
    const Case cases[] = {
        {"/exact", 1000, std::nullopt, true},
        {"/one-more", 1000, std::nullopt, false},
        {"/announced", 1000, std::nullopt, false},
        {"/tiny", 5, std::nullopt, true},              // the decoded length counts
        {"/chunked", 1000, std::nullopt, false},       // no length: stopped while it arrives
        {"/runaway", 1000, std::nullopt, false},       // would never end on its own
        {"/inflating", 64 * 1024, std::nullopt, false},  // 1 MB once decoded, a few kB on the wire
        {"/big", 1000, 10000, false},                  // the lower of the two limits applies
        {"/big", 10000, 1000, false},
        {"/big", 10000, 0, true},                      // a request's zero leaves the session's
        {"/big", 0, std::nullopt, true},               // zero: no limit
        {"/exact", 0, 999, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " session " + std::to_string(c.sessionLimit));
        auto call = fetch(c.sessionLimit, c.requestLimit, c.path);
        if (c.passes) {
            EXPECT_EQ(call.error, nullptr);
            EXPECT_FALSE(call.body().empty());
            continue;
        }
        // Fatal on a mismatch, since the checks below dereference the error.
        ASSERT_EQ(call.errorCode(), Code::dataLengthExceedsMaximum);
        EXPECT_EQ(call.error->caseName(), "dataLengthExceedsMaximum");
        EXPECT_EQ(call.error->failingUrl(), server.url(c.path));
        EXPECT_NE(call.error->localizedDescription().find("longer than the largest body allowed"), std::string::npos);
        // Neither the part of the body that had arrived nor the response is handed over along with
        // the error.
        EXPECT_FALSE(call.data);
        EXPECT_FALSE(call.response);
    }
}

/// Bytes that differ from place to place, so that a block joined out of order shows.
std::string patterned(std::size_t bytes) {
    std::string text(bytes, '\0');
    // The letters repeat every 26 bytes, and `i / 4096` shifts them by one more for each 4096-byte
    // block. Byte 0 is 'a' and byte 1 is 'h'; byte 4096 gives (28672 + 1) % 26 = 21, a 'v'.
    for (std::size_t i = 0; i < bytes; ++i) text[i] = static_cast<char>('a' + (i * 7 + i / 4096) % 26);
    return text;
}

CompletionRecorder::Call fetchFrom(const zuvo::test::RawHttpPeer& peer, std::uint64_t limit) {
    SessionConfiguration configuration;
    configuration.maximumBodyBytes = limit;
    auto session = Session::create(configuration);
    CompletionRecorder recorder;
    session->dataTask(Request(*Url::fromString(peer.url("/doc"))), recorder.completion())->resume();
    EXPECT_TRUE(recorder.waitFor(1, 20)) << "the transfer never ended";
    return recorder.count() ? recorder.first() : CompletionRecorder::Call{};
}

TEST(CloseDelimitedBodyTests, EndsWithTheConnectionAndStopsAtTheLimitWhenItGoesOn) {
    // No length and no chunks: only the connection's close ends the body.
    const std::string body = patterned(2'500'000);
    struct Case {
        const char* name;
        bool endless;
        bool passes;
    };
    const Case cases[] = {{"2.5 MB, then the close", false, true}, {"without end", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The handler leaves when send() fails, which is the only way out of the endless case. One
        // round of 2.5 MB stays under the limit of 4 MB, and the second passes it.
        zuvo::test::RawHttpPeer peer([&](const zuvo::test::RawHttpPeer::Send& send) {
            if (!send("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n")) return;
            do {
                if (!send(body)) return;
            } while (c.endless);
        });
        auto call = fetchFrom(peer, 4'000'000);
        if (c.passes) {
            ASSERT_EQ(call.error, nullptr) << call.error->localizedDescription();
            // Compared inside EXPECT_TRUE so that a mismatch prints the size and not two bodies of
            // 2.5 MB.
            EXPECT_TRUE(call.body() == body) << "the body arrived altered: " << call.body().size() << " bytes";
        } else {
            EXPECT_EQ(call.errorCode(), Code::dataLengthExceedsMaximum);
            EXPECT_FALSE(call.data);
        }
    }
}

TEST(HeaderLimitTests, AHeaderPastTheLimitFailsSayingSoAndOneBelowItPasses) {
    struct Case {
        const char* name;
        std::string header;
        bool passes;
    };
    std::string manyLines, someLines;
    // About 8 MB in total, though each line is far below 262144 bytes, so the limit has to hold
    // for the sum. The 150 lines come to roughly 152 kB and pass.
    for (int i = 0; i < 8000; ++i) manyLines += "X-Line-" + std::to_string(i) + ": " + std::string(1000, 'm') + "\r\n";
    for (int i = 0; i < 150; ++i) someLines += "X-Line-" + std::to_string(i) + ": " + std::string(1000, 's') + "\r\n";
    const Case cases[] = {
        {"one line of 8 MB", "X-Big: " + std::string(8 << 20, 'b') + "\r\n", false},
        {"8,000 lines of 1 kB", manyLines, false},
        {"150 lines of 1 kB", someLines, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zuvo::test::RawHttpPeer peer([&](const zuvo::test::RawHttpPeer::Send& send) {
            send("HTTP/1.1 200 OK\r\n" + c.header + "Content-Length: 7\r\n\r\n#EXTM3U");
        });
        // With 0 the body has no limit, so a failure here can only be due to the header.
        auto call = fetchFrom(peer, 0);
        if (c.passes) {
            ASSERT_EQ(call.error, nullptr) << call.error->localizedDescription();
            EXPECT_EQ(call.body(), "#EXTM3U");
            continue;
        }
        ASSERT_EQ(call.errorCode(), Code::badServerResponse);
        EXPECT_NE(call.error->localizedDescription().find("header is larger than 262144 bytes"), std::string::npos)
            << call.error->localizedDescription();
    }
}

}  // namespace
}  // namespace zuvo::net
