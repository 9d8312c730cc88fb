/*
 * Models a parse error as a closed set of cases in one variant. Errors are made through the named
 * factories, which wrap a case struct and pass it to the private constructor; callers then ask for
 * the case with `is` and `get`, or for its text through the overrides. Nothing here changes the
 * case in place, though a whole error can be assigned over another.
 */
#pragma once

#include <string>
#include <variant>

#include "Core/ZuvoFoundation/Error.h"

namespace zuvo {

/// A problem met while parsing a playlist; collected in the playlists' `errors`, never thrown.
/// Unlike most of the kit's errors, `description()` is the readable text of the case.
class M3U8Error final : public Error {
public:
    // The case structs with a line have the same shape but are separate types, so the type alone
    // tells which tag failed. Each owns its text, so the error does not depend on the playlist
    // buffer staying alive.
    struct StreamInfError {
        std::string line;
        // The variant's comparison needs an equality operator on every case, so a new struct must
        // have one as well.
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
    // Without members, two values of this case are always equal.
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

    // Each factory takes its line by value and moves it on, so a temporary string is not copied on
    // the way into the storage.
    static M3U8Error streamInfError(std::string line) { return M3U8Error(StreamInfError{std::move(line)}); }
    static M3U8Error iFrameStreamError(std::string line) { return M3U8Error(IFrameStreamError{std::move(line)}); }
    static M3U8Error mediaError(std::string line) { return M3U8Error(MediaError{std::move(line)}); }
    static M3U8Error versionError(std::string line) { return M3U8Error(VersionError{std::move(line)}); }
    static M3U8Error targetDurationError(std::string line) { return M3U8Error(TargetDurationError{std::move(line)}); }
    static M3U8Error mediaSequenceError(std::string line) { return M3U8Error(MediaSequenceError{std::move(line)}); }
    static M3U8Error segmentInfoError(std::string line) { return M3U8Error(SegmentInfoError{std::move(line)}); }
    static M3U8Error byterangeError(std::string line) { return M3U8Error(ByterangeError{std::move(line)}); }
    static M3U8Error discontinuityError(std::string line) { return M3U8Error(DiscontinuityError{std::move(line)}); }
    // The two empty cases take no argument, as no single line is at fault.
    static M3U8Error emptyMasterplaylist() { return M3U8Error(EmptyMasterplaylist{}); }
    static M3U8Error emptyMediaplaylist() { return M3U8Error(EmptyMediaplaylist{}); }

    template <class Case>
    bool is() const { return std::holds_alternative<Case>(storage_); }
    // Throws `std::bad_variant_access` when another case is held, so check with `is` first. The
    // reference lives only as long as this error.
    template <class Case>
    const Case& get() const { return std::get<Case>(storage_); }
    const Storage& storage() const { return storage_; }

    /// The offending line of the nine cases that carry one, else null.
    const std::string* line() const;

    std::string typeName() const override { return "M3U8Error"; }
    std::string caseName() const override;
    std::string description() const override;

    // Equal means the same case and the same line: a media error and a version error that both
    // hold "abc" differ.
    friend bool operator==(const M3U8Error& a, const M3U8Error& b) { return a.storage_ == b.storage_; }

private:
    // Private, so that new errors come from the factories; taking `Storage` lets one constructor
    // accept every case struct.
    explicit M3U8Error(Storage storage) : storage_(std::move(storage)) {}

    Storage storage_;
};

}  // namespace zuvo
