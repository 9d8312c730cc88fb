/*
 * Checks a streaming JSON writer against nlohmann::json: the same value goes through JsonStream
 * and through dump(2), and the two texts must match byte for byte. The stream holds text back, so
 * a test calls flush(), or lets the stream be destroyed, before it compares the output. Long
 * strings are instead compared between two ways of writing them, text() and member().
 */
#include "JsonStream.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zuvo::inspect {
namespace {

using Json = JsonStream::Json;

/// Writes `value` through the stream's own containers (objects and arrays opened and closed
/// around their members), down to the scalars.
void writeOpened(JsonStream& stream, const Json& value) {
    // An empty object goes to value() as a whole, while an empty array is opened and closed, so
    // beginArray() directly followed by endArray() has to give [] on one line.
    if (value.is_object() && !value.empty()) {
        stream.beginObject();
        for (const auto& [name, member] : value.items()) {
            stream.key(name);
            writeOpened(stream, member);
        }
        stream.endObject();
    } else if (value.is_array()) {
        stream.beginArray();
        for (const auto& element : value) writeOpened(stream, element);
        stream.endArray();
    } else {
        stream.value(value);
    }
}

TEST(JsonStream, LaysOutWhatItWritesAsAWholeDumpWould) {
    // Whole doubles must keep their .0, as in 1280.0, and 18446744073709551615 is the largest
    // unsigned 64-bit integer.
    const Json cases[] = {
        Json::parse(R"({"a": 1, "b": [], "c": {}, "d": [1, [2, []], {"e": null}], "f": "x\"y\n"})"),
        Json::parse(R"([[], [[]], {}, 4.0, 1e300, -0.5, true, "\u00e9"])"),
        Json::parse(R"([-0.0, 0.0, 1280.0, 999999999.0, 1000000000.0, -7.0, 18446744073709551615, -5, 0])"),
        Json::parse(R"(["plain ~ text", "tab\there", "back\\slash", "\u0001", "\u007f", ""])"),
        Json::array(),
        Json::object(),
        Json::parse(R"({"segments": [{"duration": 6.006, "path": "a.ts"}], "errors": ["Failed"]})"),
    };
    for (const auto& value : cases) {
        const std::string expected = value.dump(2, ' ', false, Json::error_handler_t::replace);
        std::ostringstream opened, whole;
        JsonStream openedStream(opened), wholeStream(whole);
        writeOpened(openedStream, value);
        wholeStream.value(value);
        openedStream.flush();
        wholeStream.flush();
        EXPECT_EQ(opened.str(), expected);
        EXPECT_EQ(whole.str(), expected);
    }
}

TEST(JsonStream, ANestedValueIsIndentedAtItsDepthAndBadUtf8IsReplaced) {
    std::ostringstream out;
    JsonStream stream(out);
    stream.beginArray();
    stream.beginObject();
    stream.member("inner", Json::parse(R"({"list": [1, 2]})"));
    // The literal is split because a hex escape takes in all the hex digits that follow: \xFFb
    // would be one escape. The lone 0xFF is not UTF-8 and comes out as U+FFFD, the bytes EF BF BD.
    stream.member("text", std::string("a\xFF" "b"));
    stream.endObject();
    stream.endArray();
    stream.flush();
    const Json expected = Json::array({{{"inner", {{"list", {1, 2}}}}, {"text", "a\xEF\xBF\xBD" "b"}}});
    EXPECT_EQ(out.str(), expected.dump(2));
}

TEST(JsonStream, WritesALongDocumentInPiecesAndTheRestWhenFlushed) {
    std::ostringstream out;
    Json expected = Json::array();
    {
        JsonStream stream(out);
        stream.beginArray();
        for (int i = 0; i < 20000; ++i) {
            stream.value("entry " + std::to_string(i));
            expected.push_back("entry " + std::to_string(i));
        }
        EXPECT_GT(out.str().size(), 0u) << "nothing went out before the end";
        EXPECT_LT(out.str().size(), expected.dump(2).size());
        // There is no flush() here: the destructor, at the end of this block, has to write what is
        // left before out is read.
        stream.endArray();
    }
    EXPECT_EQ(out.str(), expected.dump(2));
}

// A long text is written in pieces of 64 KiB; characters, invalid bytes and escapes that fall on
// a piece's edge come out as in a whole value.
TEST(JsonStream, ALongTextWrittenInPiecesReadsAsTheWholeValue) {
    const std::size_t edge = 64 * 1024;
    std::string euros;
    for (int i = 0; i < 30000; ++i) euros += "\xE2\x82\xAC";
    // With edge at 65536, the two-byte character after edge - 1 letters has one byte on each side
    // of the edge. The euros take 90000 bytes, and as 65536 = 3 * 21845 + 1, the edge falls after
    // the first byte of a euro. Other cases put a cut-off sequence or invalid bytes just past the
    // edge, or end the text inside a character.
    const std::string cases[] = {
        "",
        "short \"quoted\"\n",
        std::string(edge - 1, 'a') + "\xC3\xA9" + std::string(edge, 'b'),
        std::string(edge, 'a') + "\xE2\x82" + "c\n" + std::string(10, 'd'),
        std::string(edge + 1, 'a') + "\xFF\xFE\"\\\x01" + std::string(edge, '\n'),
        std::string(edge, 'a') + euros + "\xF0\x9F",
        euros,
    };
    for (const auto& text : cases) {
        std::ostringstream pieces, whole;
        JsonStream piecesStream(pieces), wholeStream(whole);
        piecesStream.beginObject();
        piecesStream.key("data");
        piecesStream.text(text);
        piecesStream.endObject();
        wholeStream.beginObject();
        wholeStream.member("data", text);
        wholeStream.endObject();
        piecesStream.flush();
        wholeStream.flush();
        EXPECT_EQ(pieces.str(), whole.str()) << text.size();
    }
}

}  // namespace
}  // namespace zuvo::inspect
