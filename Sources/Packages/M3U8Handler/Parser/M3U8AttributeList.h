#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuvo {

/// An attribute dictionary: attribute name to value, quotes removed.
using M3U8Attributes = std::map<std::string, std::string, std::less<>>;

/// The NAME=VALUE pairs of one tag line, split as the HLS attribute-list grammar does: a quoted
/// value runs to its closing quote and may hold commas and "=", the name is the text before the
/// first "=" without the blanks around it, and the double quotes are removed from the value. A
/// piece without "=" is a pair whose name is the piece and whose value is the piece without
/// quotes; a piece with an empty name is skipped. Every occurrence of "#" META ":"
/// (case-insensitive) is cut out first.
///
/// One list is reused line after line: the names and values it hands out are views into the
/// split line or into the list's own storage, valid until the next `split` while the line lives.
class M3U8AttributeList {
public:
    struct Attribute {
        std::string_view name;
        std::string_view value;
    };

    M3U8AttributeList() { attributes_.reserve(16); }
    M3U8AttributeList(const M3U8AttributeList&) = delete;
    M3U8AttributeList& operator=(const M3U8AttributeList&) = delete;

    /// Splits `line`, replacing what the list held; false when no pair was found. `readable`:
    /// how many bytes from the line's start may be read, more than the line where it lies in a
    /// larger text (which lets the search read whole blocks).
    bool split(std::string_view meta, std::string_view line, std::size_t readable = 0);

    /// The value of the last pair called `name` (a later pair replaces an earlier one).
    std::optional<std::string_view> value(std::string_view name) const;

    /// The pairs in line order, repeated names included.
    const std::vector<Attribute>& attributes() const { return attributes_; }
    bool empty() const { return attributes_.empty(); }

    M3U8Attributes toDictionary() const;

    /// Gives back the buffers that an unusually long line made large; a list kept for later
    /// lines keeps only usual sizes.
    void releaseLargeBuffers();

    /// The split as a dictionary, or none when the line holds no pair.
    static std::optional<M3U8Attributes> dictionary(std::string_view meta, std::string_view line);

private:
    std::string_view removeTagNames(std::string_view meta, std::string_view line);
    std::size_t splitPiece(std::string_view text, std::size_t start);
    std::size_t splitQuotedPiece(std::string_view text, std::size_t start);
    void addPiece(std::string_view piece, std::size_t equals);
    // Fills the new pair field by field: handing the pair over whole made the copy read back
    // 16 bytes just stored as two halves, which stalls on every attribute.
    [[gnu::always_inline]] void add(std::string_view name, std::string_view value) {
        // Blanks around a name are no part of it ("A=1, B=2" names B).
        if (!name.empty() && (isBlank(name.front()) || isBlank(name.back()))) name = withoutBlanks(name);
        if (name.empty()) return;
        Attribute& attribute = attributes_.emplace_back();
        attribute.name = name;
        attribute.value = value;
    }
    static bool isBlank(char c) { return c == ' ' || c == '\t'; }
    static std::string_view withoutBlanks(std::string_view name);
    std::string_view unquoted(std::string_view value);

    std::vector<Attribute> attributes_;
    std::size_t readable_ = 0;  // of the text being split, from its start
    std::string text_;
    std::string values_;
};

}  // namespace zuvo
