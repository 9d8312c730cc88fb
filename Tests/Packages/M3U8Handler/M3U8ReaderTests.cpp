/*
 * Gives known bytes to the string, file and stream readers and compares the lines they return. The
 * readers share a protocol, an optional that is empty at the end, but not their line rules. The
 * string reader splits at every Unicode line terminator and returns the empty piece after a final
 * one; the file reader ends lines at LF, with a CR before it dropped; the stream reader splits at
 * a delimiter chosen by the caller. Tests that need a file get one that is removed again at the
 * end of its scope.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "Packages/M3U8Handler/Readers/M3U8FileBufferedReader.h"
#include "Packages/M3U8Handler/Readers/M3U8ReaderBuilder.h"
#include "Packages/M3U8Handler/Readers/M3U8StreamReader.h"
#include "Packages/M3U8Handler/Readers/M3U8StringBufferedReader.h"

namespace zuvo {
namespace {

using Lines = std::vector<std::string>;

// Calls next until it returns an empty optional. The loop tests whether there is a line, not
// whether the line has text, so empty lines are collected and don't end it. Each line is copied
// into a string of its own.
template <class Next>
Lines drain(Next next) {
    Lines lines;
    while (const auto line = next()) lines.emplace_back(*line);
    return lines;
}

// Uses the reader up: afterwards it stands at its end, which several tests confirm with one more
// readLine.
Lines readAll(M3U8BufferedReader& reader) {
    return drain([&] { return reader.readLine(); });
}

class TempFile {
public:
    explicit TempFile(const std::string& bytes) {
        // The counter separates the files of one process, and the process id in the name separates
        // test processes that run at the same time.
        static int counter = 0;
        path_ = (std::filesystem::temp_directory_path() /
                 ("zuvo-m3u8-reader-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                    .string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the bytes are on disk before a reader opens the file. Binary mode keeps CR and LF as
        // given.
        std::ofstream(path_, std::ios::binary) << bytes;
    }
    ~TempFile() { std::remove(path_.c_str()); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

TEST(StringReader, SplitsAtEveryTerminatorAndKeepsEmptyPieces) {
    // In "a\r\nb" CR and LF each end a line, which gives an empty piece between them. Literals
    // such as "\x85" "e" are split because e and f would otherwise be read as further hex digits.
    const std::pair<std::string, Lines> cases[] = {
        {"a\r\nb", {"a", "", "b"}},
        {"", {""}},
        {"x\n", {"x", ""}},
        {"a\vb\fc\rd\xC2\x85" "e\xE2\x80\xA8" "f\xE2\x80\xA9g", {"a", "b", "c", "d", "e", "f", "g"}},
        {"caf\xC3\xA9\xC2\xA0ok", {"caf\xC3\xA9\xC2\xA0ok"}},
        {std::string("a\0b\n", 4), {std::string("a\0b", 3), ""}},
    };
    for (const auto& [text, lines] : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        M3U8StringBufferedReader reader(text);
        EXPECT_EQ(readAll(reader), lines);
        EXPECT_EQ(reader.readLine(), std::nullopt);
    }
}

// The scanner looks at 64 bytes at a time and skips the multi-byte test in blocks of ASCII
// only: each terminator, and each byte that is none, at every place of the first blocks and of
// the short last one, in blocks with and without other non-ASCII text.
TEST(StringReader, FindsEachTerminatorAtEveryPlaceOfABlock) {
    const std::string terminators[] = {"\n", "\v", "\f", "\r", "\xC2\x85", "\xE2\x80\xA8", "\xE2\x80\xA9"};
    // Near misses: bytes beside a terminator in value, sequences that share its lead bytes, and
    // invalid bytes standing alone. None of them may split a line.
    const std::string others[] = {std::string(1, '\0'), "\t", "\x0E", "\x7F", "\xC2\xA0", "\xE2\x80\xA7", "\x80", "\xFF"};
    for (const std::string filler : {"a", "\xC3\xA9"}) {
        // Positions 0 to 139 cover two full blocks of 64 bytes and the start of a third.
        for (std::size_t before = 0; before < 140; ++before) {
            std::string head;
            while (head.size() < before) head += filler;
            // The two-byte filler overshoots odd lengths, so the cut leaves a lone lead byte at
            // the end of head. For 3 bytes that is one whole character and one \xC3, and the
            // terminator right after it must still be found.
            head.resize(before, 'a');
            for (const auto& terminator : terminators) {
                SCOPED_TRACE(testing::PrintToString(head + terminator));
                M3U8StringBufferedReader reader(head + terminator + "b");
                EXPECT_EQ(readAll(reader), (Lines{head, "b"}));
            }
            for (const auto& other : others) {
                SCOPED_TRACE(testing::PrintToString(head + other));
                M3U8StringBufferedReader reader(head + other + "b");
                EXPECT_EQ(readAll(reader), (Lines{head + other + "b"}));
            }
        }
    }
}

TEST(FileReader, ReadsLinesAsTheFileHoldsThem) {
    // The UTF-8 form of U+FFFD, the replacement character. Each invalid byte becomes one, so
    // \xFF\xFE reads as two.
    const std::string fffd = "\xEF\xBF\xBD";
    const std::pair<std::string, Lines> cases[] = {
        {std::string(10000, 'q'), {std::string(10000, 'q')}},
        {"x\n", {"x"}},
        {"", {}},
        {"a\r\nb\r\n\r\nc", {"a", "b", "", "c"}},        // CR LF ends lines without leaving the CR
        {"a\rb\rc\n", {"a\rb\rc"}},                        // a lone CR is no line end here
        {"a\r", {"a\r"}},
        {"good\nbad \xFF\xFE line\nafter\n", {"good", "bad " + fffd + fffd + " line", "after"}},
        {"\n\n", {"", ""}},
    };
    for (const auto& [bytes, lines] : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        TempFile file(bytes);
        M3U8FileBufferedReader reader(file.path());
        EXPECT_EQ(readAll(reader), lines);
        EXPECT_EQ(reader.readLine(), std::nullopt);
    }
}

TEST(FileReader, MissingFileReadsAsEmptyAndCloseEndsReading) {
    M3U8FileBufferedReader missing("/nonexistent/zuvo/playlist.m3u8");
    EXPECT_EQ(missing.readLine(), std::nullopt);
    // Closing must work for a file that could not be opened, and, as the end of this test shows,
    // also a second time.
    missing.close();

    TempFile file("one\ntwo\n");
    M3U8FileBufferedReader reader(file.path());
    EXPECT_EQ(reader.readLine(), "one");
    reader.close();
    EXPECT_EQ(reader.readLine(), std::nullopt);
    reader.close();
}

struct ChunkCase {
    std::string bytes;
    std::string delimiter;
    Lines lines;
};

// Every chunk size from 1 byte up puts each delimiter, each CR before an LF and each multi-byte
// character across two reads somewhere.
TEST(StreamReader, DelimitersAndCharactersSplitAcrossReads) {
    // Two delimiters in a row give an empty line, and an unfinished "<|" at the end is ordinary
    // text. With "\r\n" as delimiter, "y\r\r\n" loses just the last CR and keeps the first.
    const ChunkCase cases[] = {
        {"#EXTM3U\r\n#EXTINF:4,\r\na.ts\r\n", "\n", {"#EXTM3U", "#EXTINF:4,", "a.ts"}},
        {"ab<|>c<|><|>d<|", "<|>", {"ab", "c", "", "d<|"}},
        {"x\r\ny\r\r\nz", "\r\n", {"x", "y\r", "z"}},
        {"\xE2\x82\xAC" "1\n\xF0\x9F\x8E\xAC\n", "\n", {"\xE2\x82\xAC" "1", "\xF0\x9F\x8E\xAC"}},
    };
    for (const auto& c : cases) {
        TempFile file(c.bytes);
        // The last size is one more than the file, so the first read gets everything and still
        // comes up short.
        for (std::size_t chunk = 1; chunk <= c.bytes.size() + 1; ++chunk) {
            SCOPED_TRACE(testing::PrintToString(c.bytes) + " in chunks of " + std::to_string(chunk));
            const auto reader = M3U8StreamReader::fromPath(file.path(), c.delimiter, chunk);
            ASSERT_NE(reader, nullptr);
            EXPECT_EQ(drain([&] { return reader->nextLine(); }), c.lines);
            EXPECT_TRUE(reader->atEof());
        }
    }
}

TEST(StreamReader, ConstructionFailsWithoutFileDelimiterOrChunk) {
    // A file that can be opened, so the second and third calls fail because of the empty delimiter
    // and the zero chunk size alone.
    TempFile file("x");
    EXPECT_EQ(M3U8StreamReader::fromPath("/nonexistent/zuvo/x", "\n", 16), nullptr);
    EXPECT_EQ(M3U8StreamReader::fromPath(file.path(), "", 16), nullptr);
    EXPECT_EQ(M3U8StreamReader::fromPath(file.path(), "\n", 0), nullptr);
}

TEST(ReaderBuilder, MakesTheSourceOfEachType) {
    auto& builder = M3U8ReaderBuilder::shared();
    EXPECT_EQ(&builder, &M3U8ReaderBuilder::shared());

    const auto text = builder.createReader(M3U8ReaderBuilder::ReaderType::string("x\n"));
    EXPECT_EQ(readAll(*text), (Lines{"x", ""}));

    TempFile file("x\n");
    const auto fromFile = builder.createReader(M3U8ReaderBuilder::ReaderType::file(file.path()));
    EXPECT_EQ(readAll(*fromFile), (Lines{"x"}));

    // The builder still returns a reader for a missing file, one that is at its end from the
    // start, where the stream reader's fromPath returns null.
    const auto missing = builder.createReader(M3U8ReaderBuilder::ReaderType::file("/nonexistent/zuvo/x"));
    EXPECT_EQ(missing->readLine(), std::nullopt);
}

}  // namespace
}  // namespace zuvo
