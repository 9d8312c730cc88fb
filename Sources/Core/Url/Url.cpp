/*
 * Parses, takes apart, resolves and edits URLs. A URL is held as one text plus the offsets where
 * its components start, with scheme, host and port stored beside it. Parsing splits the text into
 * views, vets them and has `assemble` write the text and offsets; `parts` turns these back into
 * views. An edit takes those views, changes some and builds a new URL through `withParts`, so the
 * URL it is called on stays as it was. The views own nothing: the text behind them must live until
 * `assemble` has copied it.
 */
#include "Core/Url/Url.h"

#include "Core/Url/PercentEncoding.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>

#include "Core/ZuvoFoundation/Text/StringHelpers.h"

namespace zuvo {
namespace {

struct CurlUrlDeleter {
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
using CurlUrl = std::unique_ptr<CURLU, CurlUrlDeleter>;

// Absent covers both a part the URL does not have and a failed read. The text is allocated by
// libcurl, so it is copied and then released with curl_free.
std::optional<std::string> curlPart(CURLU* handle, CURLUPart part) {
    char* value = nullptr;
    if (curl_url_get(handle, part, &value, 0) != CURLUE_OK || value == nullptr) return std::nullopt;
    std::string result(value);
    curl_free(value);
    return result;
}

bool isValidScheme(std::string_view text) {
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text.front()))) return false;
    return std::all_of(text.begin(), text.end(), [](char ch) {
        auto c = static_cast<unsigned char>(ch);
        return std::isalnum(c) || c == '+' || c == '-' || c == '.';
    });
}

/// Path, query and fragment: URL characters only, valid escapes, and no second "#".
bool isValidComponent(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return url::isUrlCharacter(c) && c != '#'; }) &&
           url::hasValidEscapes(text);
}

std::string_view trailingSlashTrimmed(std::string_view path) {
    // Removes one slash at most and leaves the root alone: "/a/" becomes "/a", "/a//" becomes
    // "/a/", "/" stays.
    if (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return path;
}

}  // namespace

namespace {

/// The host and port of the authority last taken apart on this thread: the URLs of one
/// document mostly share their server, and libcurl's parse costs more than all the rest.
struct VettedAuthority {
    // The exact text, case included, that the two results below belong to. Empty means that
    // nothing has been vetted yet.
    std::string authority;
    std::optional<std::string> host;
    std::optional<int> port;
};

}  // namespace

/// Splits a text into the generic components and checks each of them. The authority is
/// taken apart by libcurl, which also vets the host and the port.
struct UrlParser {
    static std::optional<Url> parse(std::string_view text, bool allowEmpty) {
        if (text.empty() && !allowEmpty) return std::nullopt;
        Url url;
        std::string_view rest = text;
        if (!takeScheme(rest, url)) return std::nullopt;
        Url::Parts parts;
        if (rest.substr(0, 2) == "//") {
            rest.remove_prefix(2);
            auto end = rest.find_first_of("/?#");
            parts.authority = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
            if (!takeAuthority(*parts.authority, url)) return std::nullopt;
        }
        auto pathEnd = rest.find_first_of("?#");
        parts.path = rest.substr(0, pathEnd);
        rest = pathEnd == std::string_view::npos ? std::string_view{} : rest.substr(pathEnd);
        if (!rest.empty() && rest.front() == '?') {
            auto queryEnd = rest.find('#');
            // `rest` still starts with "?", hence the offset 1 and the length reduced by 1: in
            // "?q#f" the "#" is at 2, which leaves one character.
            parts.query = rest.substr(1, queryEnd == std::string_view::npos ? std::string_view::npos : queryEnd - 1);
            rest = queryEnd == std::string_view::npos ? std::string_view{} : rest.substr(queryEnd);
        }
        if (!rest.empty()) parts.fragment = rest.substr(1);

        if (!isValidComponent(parts.path) || !isValidComponent(parts.query.value_or("")) ||
            !isValidComponent(parts.fragment.value_or("")))
            return std::nullopt;
        url.assemble(parts);
        return url;
    }

private:
    /// A ":" before the first "/", "?" or "#" ends a scheme; a relative reference cannot
    /// carry a ":" in its first segment, so a bad scheme there fails the parse.
    static bool takeScheme(std::string_view& rest, Url& url) {
        auto colon = rest.find(':');
        auto delimiter = rest.find_first_of("/?#");
        // With no delimiter, `delimiter` is npos and a colon anywhere counts. In "a/b:c" the slash
        // comes first, so the text has no scheme.
        if (colon == std::string_view::npos || colon > delimiter) return true;
        auto scheme = rest.substr(0, colon);
        if (!isValidScheme(scheme)) return false;
        url.scheme_ = std::string(scheme);
        rest.remove_prefix(colon + 1);
        return true;
    }

    static bool takeAuthority(std::string_view authority, Url& url) {
        if (authority.empty()) return true;
        // One entry per thread needs no lock.
        thread_local VettedAuthority last;
        if (!last.authority.empty() && last.authority == authority) {
            url.host_ = last.host;
            url.port_ = last.port;
            return true;
        }
        if (!vetAuthority(authority, url)) return false;
        // Stored only after vetting succeeded, so a match above can skip every check.
        last = {std::string(authority), url.host_, url.port_};
        return true;
    }

    static bool vetAuthority(std::string_view authority, Url& url) {
        bool allowed = std::all_of(authority.begin(), authority.end(), [](char c) {
            return (url::isUrlCharacter(c) && c != '/' && c != '?' && c != '#') || c == '[' ||
                   c == ']';
        });
        // Must come before the probe is built: a "/", "?" or "#" let through here would end the
        // authority early and libcurl would vet only a piece of it.
        if (!allowed || !url::hasValidEscapes(authority)) return false;

        // The authority's syntax does not depend on the scheme: vet it under a neutral one.
        CurlUrl handle(curl_url());
        if (!handle) return false;
        std::string probe = "http://" + std::string(authority) + "/";
        if (curl_url_set(handle.get(), CURLUPART_URL, probe.c_str(), 0) != CURLUE_OK) return false;
        url.host_ = curlPart(handle.get(), CURLUPART_HOST);
        // libcurl returns an IPv6 host in its brackets; it is stored without them, "[::1]" as
        // "::1".
        if (url.host_ && url.host_->size() >= 2 && url.host_->front() == '[') {
            *url.host_ = url.host_->substr(1, url.host_->size() - 2);
        }
        // With flags 0 libcurl reports only a port that was written, so the probe's "http" does
        // not turn a missing port into 80.
        if (auto port = curlPart(handle.get(), CURLUPART_PORT)) {
            int value = 0;
            auto [end, error] = std::from_chars(port->data(), port->data() + port->size(), value);
            if (error == std::errc()) url.port_ = value;
        }
        return true;
    }
};

std::optional<Url> Url::fromString(std::string_view text) { return UrlParser::parse(text, false); }

std::optional<Url> Url::fromString(std::string_view text, const Url& base) {
    // An empty reference is legal here: it stands for the base without its fragment.
    auto reference = UrlParser::parse(text, true);
    if (!reference) return std::nullopt;
    return reference->resolvedAgainst(base);
}

Url Url::fileUrl(std::string_view path) {
    std::string text = "file://";
    if (path.empty() || path.front() != '/') text += '/';
    text += url::percentEncode(path, url::CharacterSet::path);
    return *UrlParser::parse(text, false);
}

// The returned views point into this URL's text and are valid only while it lives unchanged. Each
// offset is that of the component's first character, after its mark, so the component before it
// ends one earlier.
Url::Parts Url::parts() const {
    const std::string_view text = text_;
    const std::size_t queryEnd = fragmentAt_ != kAbsent ? fragmentAt_ - 1 : text.size();
    const std::size_t pathEnd = queryAt_ != kAbsent ? queryAt_ - 1 : queryEnd;
    Parts parts;
    if (authorityAt_ != kAbsent) parts.authority = text.substr(authorityAt_, pathAt_ - authorityAt_);
    parts.path = text.substr(pathAt_, pathEnd - pathAt_);
    if (queryAt_ != kAbsent) parts.query = text.substr(queryAt_, queryEnd - queryAt_);
    if (fragmentAt_ != kAbsent) parts.fragment = text.substr(fragmentAt_);
    return parts;
}

void Url::assemble(const Parts& parts) {
    std::string text;
    text.reserve((scheme_ ? scheme_->size() + 1 : 0) + (parts.authority ? parts.authority->size() + 2 : 0) +
                 parts.path.size() + (parts.query ? parts.query->size() + 1 : 0) +
                 (parts.fragment ? parts.fragment->size() + 1 : 0));
    const auto place = [&](char mark, const std::optional<std::string_view>& part) {
        // An absent part writes no mark either; an empty one does, which keeps "a?" and "a" apart.
        if (!part) return kAbsent;
        text += mark;
        const auto at = static_cast<std::uint32_t>(text.size());
        text += *part;
        return at;
    };
    if (scheme_) text.append(*scheme_).append(1, ':');
    if (parts.authority) text += '/';
    const std::uint32_t authorityAt = place('/', parts.authority);
    const auto pathAt = static_cast<std::uint32_t>(text.size());
    text += parts.path;
    const std::uint32_t queryAt = place('?', parts.query);
    fragmentAt_ = place('#', parts.fragment);
    authorityAt_ = authorityAt;
    pathAt_ = pathAt;
    queryAt_ = queryAt;
    text_ = std::move(text);
}

// Host and port are copied, not parsed again, so `parts` must carry this URL's own authority.
// Path, query and fragment may differ, but must already be escaped.
Url Url::withParts(const Parts& parts) const {
    Url result;
    result.scheme_ = scheme_;
    result.host_ = host_;
    result.port_ = port_;
    result.assemble(parts);
    return result;
}

std::optional<Url> Url::resolvedAgainst(const Url& base) const {
    // A reference with a scheme is complete by itself and ignores the base.
    if (scheme_) return *this;
    if (!base.scheme_) return std::nullopt;
    const Parts mine = parts();
    // An empty reference or a bare fragment keeps the whole base but its fragment.
    if (!mine.authority && mine.path.empty() && !mine.query) {
        Parts kept = base.parts();
        kept.fragment = mine.fragment;
        return base.withParts(kept);
    }
    // libcurl resolves the rest (merging paths and removing dot segments). It needs a base with
    // a host, apart from "file" URLs, whose host may be empty.
    if (base.authorityAt_ == kAbsent || (!base.host_ && !base.isFileUrl())) return std::nullopt;
    const Url withoutFragment = base.withoutFragment();

    CurlUrl handle(curl_url());
    if (!handle) return std::nullopt;
    // Without this flag libcurl refuses schemes it has no support for.
    const unsigned flags = CURLU_NON_SUPPORT_SCHEME;
    if (curl_url_set(handle.get(), CURLUPART_URL, withoutFragment.text_.c_str(), flags) !=
            CURLUE_OK ||
        curl_url_set(handle.get(), CURLUPART_URL, text_.c_str(), flags) != CURLUE_OK)
        return std::nullopt;
    auto resolved = curlPart(handle.get(), CURLUPART_URL);
    if (!resolved) return std::nullopt;
    // Parsed afresh, since the reference may have brought its own authority, and with it another
    // host and port.
    return UrlParser::parse(*resolved, false);
}

std::string Url::path() const {
    // Trimmed before decoding, so only a slash written as such is dropped: "/a/" gives "/a", while
    // "/a%2F" gives "/a/".
    return url::percentDecode(trailingSlashTrimmed(parts().path));
}

std::string Url::lastPathComponent() const {
    std::string decoded = path();
    if (decoded.empty() || decoded == "/") return decoded;
    auto slash = decoded.rfind('/');
    return slash == std::string::npos ? decoded : decoded.substr(slash + 1);
}

std::string Url::pathExtension() const {
    std::string last = lastPathComponent();
    auto dot = last.rfind('.');
    // A leading dot marks a hidden name, not an extension: ".profile" has none, "a.tar.gz" has
    // "gz", and "a." gives an empty text as well.
    if (dot == std::string::npos || dot == 0) return "";
    return last.substr(dot + 1);
}

// The rest keeps its final slash, so a component can be appended directly: "/a/b/" becomes "/a/",
// and the relative "a" becomes "./". An empty path or the root is returned unchanged. Query and
// fragment stay.
Url Url::deletingLastPathComponent() const {
    Parts kept = parts();
    std::string_view trimmed = trailingSlashTrimmed(kept.path);
    if (trimmed.empty() || trimmed == "/") return *this;
    auto slash = trimmed.rfind('/');
    kept.path = slash == std::string_view::npos ? std::string_view("./") : trimmed.substr(0, slash + 1);
    return withParts(kept);
}

Url Url::appendingPathComponent(std::string_view component) const {
    Parts kept = parts();
    std::string path(kept.path);
    bool needsSlash = path.empty() ? kept.authority.has_value() : path.back() != '/';
    // A component with its own leading slash supplies the separator, or loses it when the path
    // already ends in one: "/a" or "/a/" plus "/b" both give "/a/b".
    if (!component.empty() && component.front() == '/') {
        needsSlash = false;
        if (!path.empty() && path.back() == '/') component.remove_prefix(1);
    }
    if (needsSlash) path += '/';
    path += url::percentEncode(component, url::CharacterSet::path);
    // `kept.path` views the local string, which therefore has to outlive the `withParts` call.
    kept.path = path;
    return withParts(kept);
}

Url Url::joiningReference(const Url& reference) const {
    auto resolved = reference.resolvedAgainst(*this);
    // Resolution fails for a base without a scheme, for instance; the reference is then joined by
    // plain path editing.
    if (!resolved) return appendingReference(reference);
    // A session token in the document's query goes on to the same server's references.
    const Parts written = reference.parts();
    if (queryAt_ != kAbsent && !reference.scheme_ && !written.authority && !written.query && !written.path.empty()) {
        Parts joined = resolved->parts();
        joined.query = parts().query;
        return resolved->withParts(joined);
    }
    return *resolved;
}

Url Url::appendingReference(const Url& reference) const {
    // `path()` decodes and the append encodes again, so "a%20b" is not escaped twice. The result
    // is a named local because `joined` views its text.
    const Url appended = deletingLastPathComponent().appendingPathComponent(reference.path());
    Parts joined = appended.parts();
    const Parts written = reference.parts();
    // This URL's query stays when the reference has none; the fragment below is replaced in either
    // case, even by none.
    if (written.query) joined.query = written.query;
    joined.fragment = written.fragment;
    return appended.withParts(joined);
}

Url Url::withoutFragment() const {
    if (fragmentAt_ == kAbsent) return *this;
    Parts kept = parts();
    kept.fragment.reset();
    return withParts(kept);
}

std::vector<Url::QueryItem> Url::queryItems() const {
    std::vector<QueryItem> items;
    const auto query = parts().query;
    if (!query || query->empty()) return items;
    std::string_view rest = *query;
    for (;;) {
        auto amp = rest.find('&');
        std::string_view piece = rest.substr(0, amp);
        auto equals = piece.find('=');
        // Only the first "=" splits, so "k=a=b" has the value "a=b". "k" has no value and "k=" an
        // empty one. An empty piece, as in "a&&b", yields an item with an empty name.
        QueryItem item{url::percentDecode(piece.substr(0, equals)), std::nullopt};
        if (equals != std::string_view::npos) item.value = url::percentDecode(piece.substr(equals + 1));
        items.push_back(std::move(item));
        if (amp == std::string_view::npos) break;
        rest.remove_prefix(amp + 1);
    }
    return items;
}

Url Url::appendingQueryItems(const std::vector<QueryItem>& items) const {
    if (items.empty()) return *this;
    Parts kept = parts();
    std::string query(kept.query.value_or(""));
    for (const auto& item : items) {
        // Tested for each item, so neither an absent nor an empty query begins with "&".
        if (!query.empty()) query += '&';
        query += url::percentEncode(item.name, url::CharacterSet::queryItem);
        if (item.value) query += '=' + url::percentEncode(*item.value, url::CharacterSet::queryItem);
    }
    kept.query = query;
    return withParts(kept);
}

std::optional<Url> Url::withScheme(std::string_view scheme) const {
    if (!isValidScheme(scheme)) return std::nullopt;
    Url result = *this;
    result.scheme_ = std::string(scheme);
    // `parts()` views this object's text, not the copy's, so the copy can be rewritten from it.
    result.assemble(parts());
    return result;
}

bool Url::isFileUrl() const { return scheme_ && equalsIgnoringAsciiCase(*scheme_, "file"); }

}  // namespace zuvo
