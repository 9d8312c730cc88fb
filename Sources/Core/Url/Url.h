#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuvo {

/// A URL or a relative URL reference in the generic syntax
/// `scheme ":" ["//" authority] path ["?" query] ["#" fragment]`.
///
/// Parsing is strict and never rewrites the text: `absoluteString()` of a parsed URL is the text
/// it was parsed from. Characters a URL cannot hold (blanks, non-ASCII bytes, `"<>\^`{|}`, a bad
/// "%" escape) make parsing fail instead of being escaped. Path operations change the path only;
/// query and fragment stay.
class Url {
public:
    struct QueryItem {
        std::string name;
        std::optional<std::string> value;

        bool operator==(const QueryItem&) const = default;
    };

    /// Parses an absolute URL or a relative reference; absent when the text is no valid URL.
    static std::optional<Url> fromString(std::string_view text);
    /// Parses `text` as a reference and resolves it against `base`; absent when either fails.
    /// An empty `text` gives `base` without its fragment.
    static std::optional<Url> fromString(std::string_view text, const Url& base);
    /// A "file" URL for an absolute file-system path, escaping what a path cannot hold.
    static Url fileUrl(std::string_view path);

    /// This reference resolved against `base`; absent when `base` cannot serve as a base.
    std::optional<Url> resolvedAgainst(const Url& base) const;

    const std::string& absoluteString() const { return text_; }

    /// The scheme as written, or absent for a relative reference.
    const std::optional<std::string>& scheme() const { return scheme_; }
    /// The host, without the brackets of an IPv6 literal; absent without authority or host.
    const std::optional<std::string>& host() const { return host_; }
    /// The port given in the URL; absent when none is written.
    std::optional<int> port() const { return port_; }

    /// The path, percent-decoded, without a trailing "/" (except for the root path "/").
    std::string path() const;
    std::string_view percentEncodedPath() const { return parts().path; }
    /// The query as written (percent-encoded), without the "?".
    std::optional<std::string_view> query() const { return parts().query; }
    std::optional<std::string_view> fragment() const { return parts().fragment; }

    /// The last segment of `path()`: "/" for the root path, "" for an empty path.
    std::string lastPathComponent() const;
    /// The text after the last "." of the last path component; "" when it has none or
    /// when its only "." starts it (".hidden").
    std::string pathExtension() const;
    /// The URL without its last path component, ending in "/". The root path stays as it is.
    Url deletingLastPathComponent() const;
    /// The URL with `component` (unescaped text; "/" separates segments) appended to the path
    /// behind a "/", escaping what a path cannot hold, such as "?", "#", "%" and blanks.
    Url appendingPathComponent(std::string_view component) const;

    /// How the kit joins a playlist's relative reference to the playlist's URL: the reference
    /// resolved against this URL as the generic URL syntax does ("../", "/path", "//host/path"
    /// and "?query" included), except that a same-server path reference without a query of its
    /// own keeps this URL's query (a session token). Where this URL cannot serve as a base (a
    /// relative URL, or one without a host), the reference's path is appended to this URL's
    /// folder instead (`appendingReference`).
    Url joiningReference(const Url& reference) const;
    /// This URL without its last path component, with the reference's path (percent-decoded)
    /// appended as a path component and the reference's own query and fragment as written; a
    /// reference without a query keeps this URL's query.
    Url appendingReference(const Url& reference) const;
    /// The same URL without its fragment.
    Url withoutFragment() const;

    /// The query's items, split at "&" and at the first "=" of each, percent-decoded
    /// ("+" stays "+"). An item without "=" has no value. Empty without a query.
    std::vector<QueryItem> queryItems() const;
    /// The URL with `items` added behind the existing query items, escaped as needed.
    Url appendingQueryItems(const std::vector<QueryItem>& items) const;

    /// The same URL with another scheme; absent when `scheme` is no valid scheme.
    std::optional<Url> withScheme(std::string_view scheme) const;

    bool isFileUrl() const;

    bool operator==(const Url& other) const { return text_ == other.text_; }

private:
    /// The components behind the scheme, as views of a text; an optional one is absent when
    /// it is not written.
    struct Parts {
        std::optional<std::string_view> authority;
        std::string_view path;
        std::optional<std::string_view> query;
        std::optional<std::string_view> fragment;
    };
    static constexpr std::uint32_t kAbsent = UINT32_MAX;

    Url() = default;
    Parts parts() const;
    /// Writes the text from the scheme and `parts`, which may view this URL's own text.
    void assemble(const Parts& parts);
    /// This URL's scheme, host and port with other components.
    Url withParts(const Parts& parts) const;

    // A URL is held as its text with the places of its components in it (many URLs are kept
    // at once: one per quality of a large master); the host is kept apart, as the authority's
    // parse gives it.
    std::optional<std::string> scheme_;
    std::optional<std::string> host_;
    std::optional<int> port_;
    std::string text_;
    std::uint32_t authorityAt_ = kAbsent;  // behind "//"
    std::uint32_t pathAt_ = 0;
    std::uint32_t queryAt_ = kAbsent;  // behind "?"
    std::uint32_t fragmentAt_ = kAbsent;  // behind "#"

    friend struct UrlParser;
};

}  // namespace zuvo
