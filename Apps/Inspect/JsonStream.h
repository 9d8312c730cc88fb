#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <ostream>
#include <string_view>
#include <vector>

namespace zuvo::inspect {

/// JSON written out as it is made, laid out as `dump(2)` lays out the same value, so that a
/// document of millions of entries never stands whole in memory as a tree or as text. Objects
/// and arrays are opened and closed around their members; a member's value, or an array's
/// element, may be any JSON value (a nested one is laid out at the depth it is written at).
/// Strings that are not UTF-8 get U+FFFD for each bad byte. Member names are written as given.
/// The text goes out in pieces of 64 KiB, and the rest when the stream is flushed or destroyed.
class JsonStream {
public:
    using Json = nlohmann::ordered_json;

    explicit JsonStream(std::ostream& out);
    ~JsonStream();
    JsonStream(const JsonStream&) = delete;
    JsonStream& operator=(const JsonStream&) = delete;

    /// Hands what is written so far to the output stream.
    void flush();

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();

    /// Names the next value written (inside an object).
    void key(std::string_view name);
    /// A whole value: an array's next element, or the value of the member just named.
    void value(const Json& value);
    void member(std::string_view name, const Json& value) {
        key(name);
        this->value(value);
    }
    /// A string value, written piece by piece as a whole value would be: a text of many
    /// megabytes is neither copied into a value nor held escaped whole.
    void text(std::string_view text);

private:
    using Serializer = nlohmann::detail::serializer<Json>;

    /// The separator and indentation before a value, unless it follows its key.
    void place();
    void close(char bracket);
    void indent();
    void flushWhenFull();
    unsigned depth() const { return static_cast<unsigned>(openEmpty_.size()); }

    std::ostream& out_;
    std::string pending_;
    std::unique_ptr<Serializer> serializer_;
    std::vector<bool> openEmpty_;  // per open container: nothing written in it yet
    bool afterKey_ = false;
};

}  // namespace zuvo::inspect
