/*
 * Checks playlist loading over HTTP against a local test server. A test registers answers by path,
 * reads through the URL reader or the manifest builder, and compares the lines or the playlist
 * summary. Transfer failures do not reach the caller as errors: they are printed to standard
 * output and the document reads as empty, so those tests capture the output around the parse. The
 * last test follows a master playlist to its variants.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Packages/M3U8Handler/Parser/M3U8ManifestBuilder.h"
#include "Packages/M3U8Handler/Readers/M3U8ReaderBuilder.h"
#include "Packages/M3U8Handler/Readers/M3U8URLBufferedReader.h"
#include "PlaylistSummary.h"
#include "Support/HttpTestServer.h"

namespace zuvo {
namespace {

using test::HttpTestServer;
using Answer = HttpTestServer::Answer;

// Dereferences without a check, so the path must form a valid URL with the server's address.
Url urlOf(const HttpTestServer& server, const std::string& path) { return *Url::fromString(server.url(path)); }

TEST(URLReader, WaitsForTheDocumentBeforeHandingOutLines) {
    HttpTestServer server;
    // The delay makes the first readLine come before the document has arrived; a reader that did
    // not wait would hand out the wrong lines.
    server.answer("/live/master.m3u8", Answer::ok("#EXTM3U\r\n#EXT-X-STREAM-INF:BANDWIDTH=9\r\nv.m3u8").delayed(0.3));
    const auto reader = M3U8ReaderBuilder::shared().createReader(
        M3U8ReaderBuilder::ReaderType::http(urlOf(server, "/live/master.m3u8")));
    std::vector<std::string> lines;
    while (const auto line = reader->readLine()) lines.emplace_back(*line);
    // The body is split like a string source, so each CR LF leaves an empty line between two
    // entries.
    EXPECT_EQ(lines, (std::vector<std::string>{"#EXTM3U", "", "#EXT-X-STREAM-INF:BANDWIDTH=9", "", "v.m3u8"}));
    EXPECT_TRUE(server.unrequestedPaths().empty());
}

TEST(URLReader, ABodyIsReadWhateverTheStatusAndNonTextReadsAsEmpty) {
    HttpTestServer server;
    server.answer("/gone", Answer::status(404, "#EXTINF:1,\nnot-found.ts\n"));
    // The INF line is valid text, yet the bytes FF FE make the whole document count as empty. The
    // file reader differs: it replaces such bytes and keeps the lines.
    server.answer("/binary", Answer::ok(std::string("#EXTINF:1,\n\xFF\xFE.ts\n")));
    const M3U8ManifestBuilder builder;
    const auto gone = builder.parseMediaPlaylistFromURL(urlOf(server, "/gone"), nullptr);
    EXPECT_EQ(gone->getSegmentCount(), 1);
    const auto binary = builder.parseMediaPlaylistFromURL(urlOf(server, "/binary"), nullptr);
    EXPECT_EQ(test::describe(*binary), "version=- target=- sequence=-\nerror emptyMediaplaylist\n");
}

TEST(URLReader, AFailedTransferPrintsItAndReadsAsEmpty) {
    // Nothing listens on this port, so the connection fails without any outside network.
    const Url url = *Url::fromString("http://127.0.0.1:" + std::to_string(HttpTestServer::unusedPort()) + "/m.m3u8");
    // Capturing has to start before the parse and end before the checks, or the printed message
    // would be missed.
    testing::internal::CaptureStdout();
    const auto master = M3U8ManifestBuilder().parseMasterPlaylistFromURL(url);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(test::describe(*master), "error emptyMasterplaylist\n");
    EXPECT_NE(printed.find(" " + url.absoluteString() + "\n"), std::string::npos) << printed;
}

TEST(URLReader, ADocumentLongerThanTheLimitPrintsItsErrorAndReadsAsEmpty) {
    HttpTestServer server;
    // This body has no end, so the 1000-byte limit set below is what lets the test finish.
    server.answer("/runaway.m3u8", Answer::endless("#EXTINF:1,\na.ts\n"));
    net::SessionConfiguration configuration;
    configuration.maximumBodyBytes = 1000;
    testing::internal::CaptureStdout();
    M3U8URLBufferedReader reader(urlOf(server, "/runaway.m3u8"), configuration);
    const auto playlist = M3U8ManifestBuilder().parseMediaPlaylist(reader, nullptr);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(reader.configuration().maximumBodyBytes, 1000u);
    EXPECT_EQ(test::describe(*playlist), "version=- target=- sequence=-\nerror emptyMediaplaylist\n");
    EXPECT_NE(printed.find("longer than the largest body allowed"), std::string::npos) << printed;
}

TEST(URLReader, ClosingBeforeReadingEndsTheTransfer) {
    HttpTestServer server;
    server.answer("/slow", Answer::ok("#EXTM3U").delayed(5));
    M3U8URLBufferedReader reader(urlOf(server, "/slow"));
    reader.close();
    // Unlike the file reader, which reports the end after close, this one still gives an empty
    // line.
    EXPECT_EQ(reader.readLine(), "");  // the lines it held before any document
}

TEST(WholePresentation, FetchesEachVariantIntoTheMaster) {
    HttpTestServer server;
    // The relative "low/index.m3u8" resolves against the master's address to
    // "/vod/low/index.m3u8", while the second entry is a full address and is used unchanged. The
    // third has a space in its host and cannot become a URL.
    server.answer("/vod/master.m3u8",
                  Answer::ok("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nlow/index.m3u8\n"
                             "#EXT-X-STREAM-INF:BANDWIDTH=2\n" + server.url("/abs/high.m3u8") + "\n"
                             "#EXT-X-STREAM-INF:BANDWIDTH=3\nhttp://bad host/x.m3u8\n"));
    server.answer("/vod/low/index.m3u8", Answer::ok("#EXTINF:4,\nl0.ts\n#EXTINF:4,\nl1.ts\n"));
    server.answer("/abs/high.m3u8", Answer::ok("#EXTINF:2,\nh0.ts\n"));
    std::vector<std::string> segments;
    // The callback collects paths while parse runs. The list is checked right after it returns, so
    // the variants must be finished by then and in the master's order.
    const auto master = M3U8ManifestBuilder().parse(
        urlOf(server, "/vod/master.m3u8"), {},
        [&](const std::shared_ptr<M3U8MediaSegment>& segment) { segments.push_back(segment->path->str()); });
    // The variant that could not be fetched keeps its place in the list, which is why the count is
    // 3 and index 2 is valid.
    ASSERT_EQ(master->getPlaylistCount(), 3);
    EXPECT_EQ(master->getPlaylist(0)->getSegmentCount(), 2);
    EXPECT_EQ(master->getPlaylist(1)->getSegmentCount(), 1);
    EXPECT_EQ(master->getPlaylist(2)->getSegmentCount(), 0);  // no valid URL: skipped
    EXPECT_EQ(segments, (std::vector<std::string>{"l0.ts", "l1.ts", "h0.ts"}));
    EXPECT_TRUE(server.unrequestedPaths().empty());
}

}  // namespace
}  // namespace zuvo
