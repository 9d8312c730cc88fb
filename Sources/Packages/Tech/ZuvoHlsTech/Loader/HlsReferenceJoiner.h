#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Core/Url/Url.h"

namespace zuvo {

/// Joins a master playlist's references to the master's URL exactly as `Url::joiningReference`
/// does. A plain name in the master's folder ("v720.m3u8", "low.m3u8?i=640x360_1": letters,
/// digits and punctuation that needs no escape, no "/", "%" or "#") is joined by text, in front
/// of it the folder that the general resolution gives for such a name: a master of 300,000
/// variants would otherwise spend seconds resolving each of them, several times over.
class HlsReferenceJoiner {
public:
    explicit HlsReferenceJoiner(Url masterUrl);

    /// The URL a variant's reference plays: one with a scheme as it is, another joined to the
    /// master's URL without its fragment (`HlsContentLoader::supplySchemeIfNeeded`); absent when
    /// the text is no URL.
    std::optional<Url> played(std::string_view reference) const;
    /// The same as text.
    std::optional<std::string> playedText(std::string_view reference) const;
    /// A relative reference joined to the master's URL, its fragment kept; absent for a
    /// reference with a scheme or a text that is no URL.
    std::optional<std::string> joinedText(std::string_view reference) const;

    /// `playedText` appended to `out`; false, with nothing appended, where that is absent.
    bool appendPlayed(std::string_view reference, std::string& out) const;
    /// `joinedText` appended to `out`; false, with nothing appended, where that is absent.
    bool appendJoined(std::string_view reference, std::string& out) const;

    /// Whether `reference` is joined by text (a name in the master's folder, as above).
    static bool isPlainName(std::string_view reference);

private:
    /// What the general resolution puts around a plain name: the folder in front, and behind a
    /// name without a query of its own the master's query. Absent when the master's URL gives
    /// no such shape (then every reference goes the general way).
    struct Frame {
        std::string folder;
        std::string queryOfTheMaster;
    };
    static std::optional<Frame> frameOf(const Url& masterUrl);
    std::string framed(std::string_view plainName) const;
    void appendFramed(std::string_view plainName, std::string& out) const;
    /// `appendFramed` for a plain name; false, with nothing appended, for any other reference.
    bool appendPlainName(std::string_view reference, std::string& out) const;
    bool isFramed(std::string_view text, std::string_view plainName) const;

    Url master_;
    std::optional<Frame> frame_;
};

}  // namespace zuvo
