/*
 * Turns a parsed media or master playlist into plain text that a test can compare with one
 * expected string. Both describe overloads build their lines from the same helpers: orDash for
 * optional values, shortest for floating-point numbers and describeSize for resolutions. Both
 * finish with describeErrors, so parse errors come last, whichever item they belong to.
 */
#pragma once

#include <charconv>
#include <optional>
#include <string>

#include "Packages/M3U8Handler/Model/M3U8MasterPlaylist.h"
#include "Packages/M3U8Handler/Model/M3U8MediaPlaylist.h"

// Compact one-line-per-item texts of parsed playlists, so that a table of cases can state the
// whole expected model and a failure shows exactly what differs.
namespace zuvo::test {

// Without a precision, to_chars writes the fewest digits that read back as the same value, in
// fixed or exponent form, whichever is shorter: 6.0 gives "6", but 100000 gives "1e+05". It adds
// no terminating zero, so the string is cut at result.ptr.
inline std::string shortest(double value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

inline std::string shortest(float value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

template <class T>
std::string orDash(const std::optional<T>& value) {
    if (!value) return "-";
    // Text is quoted so that a present but empty string, "", can't be mistaken for an absent
    // value, which is a bare dash.
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, M3U8String>) {
        return "\"" + std::string(*value) + "\"";
    } else if constexpr (std::is_floating_point_v<T>) {
        return shortest(*value);
    } else {
        return std::to_string(*value);
    }
}

inline std::string describeSize(Size size) { return shortest(size.width) + "x" + shortest(size.height); }

inline std::string describeErrors(const std::vector<M3U8Error>& errors) {
    std::string text;
    // Just the case name is written, so two errors of one case that carry different text look the
    // same here.
    for (const auto& error : errors) text += "error " + error.caseName() + "\n";
    return text;
}

/// "version=V target=T sequence=S" and one line per segment:
/// "seq=N dur=D title="..." path="..." [disc] [range=L@S]", then the errors.
inline std::string describe(const M3U8MediaPlaylist& playlist) {
    std::string text = "version=" + orDash(playlist.version) + " target=" + orDash(playlist.targetDuration) +
                       " sequence=" + orDash(playlist.mediaSequence) + "\n";
    for (const auto& segment : playlist.segments) {
        text += "seq=" + std::to_string(segment->sequence) + " dur=" + orDash(segment->duration) +
                " title=" + orDash(segment->title) + " path=" + orDash(segment->path);
        if (segment->discontinuity) text += " disc";
        // Either half is enough to print the range, and an absent half shows as a dash: a length
        // of 100 with no start gives "range=100@-".
        if (segment->subrangeLength || segment->subrangeStart) {
            text += " range=" + orDash(segment->subrangeLength) + "@" + orDash(segment->subrangeStart);
        }
        text += "\n";
    }
    return text + describeErrors(playlist.errors);
}

/// One line per rendition, I-frame stream and variant, then the errors.
inline std::string describe(const M3U8MasterPlaylist& master) {
    std::string text;
    const auto flag = [](bool value) { return value ? "1" : "0"; };
    for (const auto& type : master.mediaTypes) {
        if (type.is<M3U8MediaType::Audio>()) {
            const auto& a = *type.get<M3U8MediaType::Audio>();
            text += "audio group=\"" + a.groupID + "\" lang=\"" + a.language + "\" name=\"" + a.name +
                    "\" auto=" + flag(a.autoselect) + " default=" + flag(a.byDefault) + " uri=\"" + a.uri + "\"\n";
        } else {
            // Whatever isn't Audio is read as Subtitles, so a further media type would need its
            // own branch before this one.
            const auto& s = *type.get<M3U8MediaType::Subtitles>();
            text += "subtitles group=\"" + s.groupID + "\" lang=\"" + s.language + "\" name=\"" + s.name +
                    "\" auto=" + flag(s.autoselect) + " default=" + flag(s.byDefault) +
                    " forced=" + flag(s.forced) + " uri=\"" + s.uri + "\"\n";
        }
    }
    for (const auto& iframe : master.iframes) {
        text += "iframe avg=" + std::to_string(iframe->averageBandwidth()) + " bw=" +
                std::to_string(iframe->bandwidth()) + " codecs=\"" + iframe->codecs() + "\" res=" +
                describeSize(iframe->resolution()) + " uri=" + orDash(iframe->urlPath()) + "\n";
    }
    for (const auto& variant : master.playlists) {
        text += "variant id=" + std::to_string(variant->programId) + " bw=" + orDash(variant->bandwidth) +
                " res=" + describeSize(variant->resolution) + " codecs=" + orDash(variant->codecs) +
                " fps=" + orDash(variant->frameRate) + " path=" + orDash(variant->path) + "\n";
    }
    return text + describeErrors(master.errors);
}

}  // namespace zuvo::test
