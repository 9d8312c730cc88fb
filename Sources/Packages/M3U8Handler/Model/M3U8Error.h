/*
 * Holds one parse problem as a variant with one alternative per kind, so a list of errors can mix
 * kinds and still be compared by value. Code outside the class makes an error through a static
 * factory, which wraps its case struct and hands it to the private constructor. It reads the error
 * back through `storage()`, `line()` or `description()`. The variant, the factories and the name
 * table describe the same cases and have to change together.
 */
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "Core/ZuvoFoundation/TaggedError.h"

namespace zuvo {

/// A problem met while parsing a playlist; collected in the playlists' `errors`, never thrown.
/// Unlike most of the kit's errors, `description()` is the readable text of the case.
class M3U8Error final : public TaggedError<M3U8Error> {
public:
    // The line-carrying cases have the same shape but stay separate types, since the type is what
    // tells the kinds apart. Each owns its text, so an error can outlive the playlist text it was
    // cut from.
    struct StreamInfError {
        std::string line;
        friend bool operator==(const StreamInfError&, const StreamInfError&) = default;
    };
    struct IFrameStreamError {
        std::string line;
        friend bool operator==(const IFrameStreamError&, const IFrameStreamError&) = default;
    };
    struct MediaError {
        std::string line;
        friend bool operator==(const MediaError&, const MediaError&) = default;
    };
    struct VersionError {
        std::string line;
        friend bool operator==(const VersionError&, const VersionError&) = default;
    };
    struct TargetDurationError {
        std::string line;
        friend bool operator==(const TargetDurationError&, const TargetDurationError&) = default;
    };
    struct MediaSequenceError {
        std::string line;
        friend bool operator==(const MediaSequenceError&, const MediaSequenceError&) = default;
    };
    struct SegmentInfoError {
        std::string line;
        friend bool operator==(const SegmentInfoError&, const SegmentInfoError&) = default;
    };
    struct ByterangeError {
        std::string line;
        friend bool operator==(const ByterangeError&, const ByterangeError&) = default;
    };
    struct DiscontinuityError {
        std::string line;
        friend bool operator==(const DiscontinuityError&, const DiscontinuityError&) = default;
    };
    // With no fields, two values of this case are always equal. It concerns a whole playlist, so
    // there is no line to carry.
    struct EmptyMasterplaylist {
        friend bool operator==(const EmptyMasterplaylist&, const EmptyMasterplaylist&) = default;
    };
    struct EmptyMediaplaylist {
        friend bool operator==(const EmptyMediaplaylist&, const EmptyMediaplaylist&) = default;
    };

    using Storage = std::variant<StreamInfError, IFrameStreamError, MediaError, VersionError,
                                 TargetDurationError, MediaSequenceError, SegmentInfoError,
                                 ByterangeError, DiscontinuityError, EmptyMasterplaylist,
                                 EmptyMediaplaylist>;

    // The line is taken by value and moved on, so a caller that passes a temporary string pays for
    // no copy of the characters.
    static M3U8Error streamInfError(std::string line) { return M3U8Error(StreamInfError{std::move(line)}); }
    static M3U8Error iFrameStreamError(std::string line) { return M3U8Error(IFrameStreamError{std::move(line)}); }
    static M3U8Error mediaError(std::string line) { return M3U8Error(MediaError{std::move(line)}); }
    static M3U8Error versionError(std::string line) { return M3U8Error(VersionError{std::move(line)}); }
    static M3U8Error targetDurationError(std::string line) { return M3U8Error(TargetDurationError{std::move(line)}); }
    static M3U8Error mediaSequenceError(std::string line) { return M3U8Error(MediaSequenceError{std::move(line)}); }
    static M3U8Error segmentInfoError(std::string line) { return M3U8Error(SegmentInfoError{std::move(line)}); }
    static M3U8Error byterangeError(std::string line) { return M3U8Error(ByterangeError{std::move(line)}); }
    static M3U8Error discontinuityError(std::string line) { return M3U8Error(DiscontinuityError{std::move(line)}); }
    static M3U8Error emptyMasterplaylist() { return M3U8Error(EmptyMasterplaylist{}); }
    static M3U8Error emptyMediaplaylist() { return M3U8Error(EmptyMediaplaylist{}); }

    // The reference points into this error, so it must not be kept longer than the error itself.
    const Storage& storage() const { return cases_; }

    /// The offending line of the nine cases that carry one, else null.
    const std::string* line() const;

    std::string typeName() const override { return "M3U8Error"; }
    std::string description() const override;

    // Variants are equal when they hold the same alternative with equal fields. A
    // `streamInfError("x")` therefore equals another one with "x", but not `mediaError("x")`.
    friend bool operator==(const M3U8Error& a, const M3U8Error& b) { return a.cases_ == b.cases_; }

private:
    // Private, so outside code goes through the named factories; explicit, so a bare case struct
    // never turns into an error silently.
    explicit M3U8Error(Storage storage) : cases_(std::move(storage)) {}

    // In the order of the alternatives in `Storage`: index 0 is `streamInfError`, index 9
    // `emptyMasterplaylist`. A case added or moved in one needs the same change in the other,
    // because the compiler does not compare them.
    static constexpr std::string_view caseNames[] = {
        "streamInfError", "iFrameStreamError", "mediaError", "versionError", "targetDurationError",
        "mediaSequenceError", "segmentInfoError", "byterangeError", "discontinuityError", "emptyMasterplaylist",
        "emptyMediaplaylist",
    };
    // Lets the base template reach the private members of this class.
    friend TaggedUnion<M3U8Error>;

    Storage cases_;
};

}  // namespace zuvo
