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
    if (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return path;
}

}  // namespace

/// Splits a text into the generic components and checks each of them. The authority is
/// taken apart by libcurl, which also vets the host and the port.
struct UrlParser {
    static std::optional<Url> parse(std::string_view text, bool allowEmpty) {
        if (text.empty() && !allowEmpty) return std::nullopt;
        Url url;
        std::string_view rest = text;
        if (!takeScheme(rest, url)) return std::nullopt;
        if (rest.substr(0, 2) == "//") {
            rest.remove_prefix(2);
            auto end = rest.find_first_of("/?#");
            url.authority_ = std::string(rest.substr(0, end));
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
            if (!takeAuthority(url)) return std::nullopt;
        }
        auto pathEnd = rest.find_first_of("?#");
        url.path_ = std::string(rest.substr(0, pathEnd));
        rest = pathEnd == std::string_view::npos ? std::string_view{} : rest.substr(pathEnd);
        if (!rest.empty() && rest.front() == '?') {
            auto queryEnd = rest.find('#');
            url.query_ = std::string(rest.substr(1, queryEnd == std::string_view::npos
                                                         ? std::string_view::npos
                                                         : queryEnd - 1));
            rest = queryEnd == std::string_view::npos ? std::string_view{} : rest.substr(queryEnd);
        }
        if (!rest.empty()) url.fragment_ = std::string(rest.substr(1));

        if (!isValidComponent(url.path_) || !isValidComponent(url.query_.value_or("")) ||
            !isValidComponent(url.fragment_.value_or("")))
            return std::nullopt;
        url.rebuildText();
        return url;
    }

private:
    /// A ":" before the first "/", "?" or "#" ends a scheme; a relative reference cannot
    /// carry a ":" in its first segment, so a bad scheme there fails the parse.
    static bool takeScheme(std::string_view& rest, Url& url) {
        auto colon = rest.find(':');
        auto delimiter = rest.find_first_of("/?#");
        if (colon == std::string_view::npos || colon > delimiter) return true;
        auto scheme = rest.substr(0, colon);
        if (!isValidScheme(scheme)) return false;
        url.scheme_ = std::string(scheme);
        rest.remove_prefix(colon + 1);
        return true;
    }

    static bool takeAuthority(Url& url) {
        const std::string& authority = *url.authority_;
        if (authority.empty()) return true;
        bool allowed = std::all_of(authority.begin(), authority.end(), [](char c) {
            return (url::isUrlCharacter(c) && c != '/' && c != '?' && c != '#') || c == '[' ||
                   c == ']';
        });
        if (!allowed || !url::hasValidEscapes(authority)) return false;

        // The authority's syntax does not depend on the scheme: vet it under a neutral one.
        CurlUrl handle(curl_url());
        if (!handle) return false;
        std::string probe = "http://" + authority + "/";
        if (curl_url_set(handle.get(), CURLUPART_URL, probe.c_str(), 0) != CURLUE_OK) return false;
        url.host_ = curlPart(handle.get(), CURLUPART_HOST);
        if (url.host_ && url.host_->size() >= 2 && url.host_->front() == '[') {
            *url.host_ = url.host_->substr(1, url.host_->size() - 2);
        }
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

std::optional<Url> Url::resolvedAgainst(const Url& base) const {
    if (scheme_) return *this;
    if (!base.scheme_) return std::nullopt;
    // An empty reference or a bare fragment keeps the whole base but its fragment.
    if (!authority_ && path_.empty() && !query_) {
        Url result = base;
        result.fragment_ = fragment_;
        result.rebuildText();
        return result;
    }
    // libcurl resolves the rest (merging paths and removing dot segments). It needs a base with
    // a host, apart from "file" URLs, whose host may be empty.
    if (!base.authority_ || (!base.host_ && !base.isFileUrl())) return std::nullopt;
    const Url withoutFragment = base.withoutFragment();

    CurlUrl handle(curl_url());
    if (!handle) return std::nullopt;
    const unsigned flags = CURLU_NON_SUPPORT_SCHEME;
    if (curl_url_set(handle.get(), CURLUPART_URL, withoutFragment.text_.c_str(), flags) !=
            CURLUE_OK ||
        curl_url_set(handle.get(), CURLUPART_URL, text_.c_str(), flags) != CURLUE_OK)
        return std::nullopt;
    auto resolved = curlPart(handle.get(), CURLUPART_URL);
    if (!resolved) return std::nullopt;
    return UrlParser::parse(*resolved, false);
}

std::string Url::path() const {
    return url::percentDecode(trailingSlashTrimmed(path_));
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
    if (dot == std::string::npos || dot == 0) return "";
    return last.substr(dot + 1);
}

Url Url::deletingLastPathComponent() const {
    std::string_view trimmed = trailingSlashTrimmed(path_);
    if (trimmed.empty() || trimmed == "/") return *this;
    Url result = *this;
    auto slash = trimmed.rfind('/');
    result.path_ = slash == std::string_view::npos ? "./" : std::string(trimmed.substr(0, slash + 1));
    result.rebuildText();
    return result;
}

Url Url::appendingPathComponent(std::string_view component) const {
    Url result = *this;
    bool needsSlash = result.path_.empty() ? authority_.has_value() : result.path_.back() != '/';
    if (!component.empty() && component.front() == '/') {
        needsSlash = false;
        if (!result.path_.empty() && result.path_.back() == '/') component.remove_prefix(1);
    }
    if (needsSlash) result.path_ += '/';
    result.path_ += url::percentEncode(component, url::CharacterSet::path);
    result.rebuildText();
    return result;
}

Url Url::joiningReference(const Url& reference) const {
    auto resolved = reference.resolvedAgainst(*this);
    if (!resolved) return appendingReference(reference);
    // A session token in the document's query goes on to the same server's references.
    if (query_ && !reference.scheme_ && !reference.authority_ && !reference.query_ && !reference.path_.empty()) {
        resolved->query_ = query_;
        resolved->rebuildText();
    }
    return *resolved;
}

Url Url::appendingReference(const Url& reference) const {
    Url result = deletingLastPathComponent().appendingPathComponent(reference.path());
    if (reference.query_) result.query_ = reference.query_;
    result.fragment_ = reference.fragment_;
    result.rebuildText();
    return result;
}

Url Url::withoutFragment() const {
    Url result = *this;
    result.fragment_.reset();
    result.rebuildText();
    return result;
}

std::vector<Url::QueryItem> Url::queryItems() const {
    std::vector<QueryItem> items;
    if (!query_ || query_->empty()) return items;
    std::string_view rest = *query_;
    for (;;) {
        auto amp = rest.find('&');
        std::string_view piece = rest.substr(0, amp);
        auto equals = piece.find('=');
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
    Url result = *this;
    std::string query = query_.value_or("");
    for (const auto& item : items) {
        if (!query.empty()) query += '&';
        query += url::percentEncode(item.name, url::CharacterSet::queryItem);
        if (item.value) query += '=' + url::percentEncode(*item.value, url::CharacterSet::queryItem);
    }
    result.query_ = std::move(query);
    result.rebuildText();
    return result;
}

std::optional<Url> Url::withScheme(std::string_view scheme) const {
    if (!isValidScheme(scheme)) return std::nullopt;
    Url result = *this;
    result.scheme_ = std::string(scheme);
    result.rebuildText();
    return result;
}

bool Url::isFileUrl() const { return scheme_ && equalsIgnoringAsciiCase(*scheme_, "file"); }

void Url::rebuildText() {
    text_.clear();
    if (scheme_) text_ += *scheme_ + ':';
    if (authority_) text_ += "//" + *authority_;
    text_ += path_;
    if (query_) text_ += '?' + *query_;
    if (fragment_) text_ += '#' + *fragment_;
}

}  // namespace zuvo
