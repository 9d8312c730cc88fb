/*
 * Resolves playlist references against one master URL, with a shortcut for plain names. The
 * constructor probes the general resolution twice and derives from the answers the text that
 * surrounds a plain name; later calls only read that frame. The lookups glue text when there is a
 * frame and the name is plain, and otherwise hand the reference to `Url`. The append variants
 * write into the caller's string and tell by their result whether there was anything to add.
 */
#include "Packages/Tech/ZuvoHlsTech/Loader/HlsReferenceJoiner.h"

#include <algorithm>

namespace zuvo {
namespace {

bool isNameCharacter(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("-._~!$&'()*+,;=@").find(c) != std::string_view::npos;
}

// A query may hold ':', '/' and '?' too. In a name a ':' could end a scheme and a '/' would add a
// path step, so there they send the reference the general way.
bool isQueryCharacter(char c) { return isNameCharacter(c) || c == ':' || c == '/' || c == '?'; }

bool appendIfAny(const std::optional<std::string>& text, std::string& out) {
    if (text) out += *text;
    return text.has_value();
}

bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

// `master_` is declared before `frame_`, so `frameOf` reads a URL that is already in place;
// swapping the two fields would break this.
HlsReferenceJoiner::HlsReferenceJoiner(Url masterUrl) : master_(std::move(masterUrl)), frame_(frameOf(master_)) {}

bool HlsReferenceJoiner::isPlainName(std::string_view reference) {
    const auto mark = reference.find('?');
    const std::string_view name = reference.substr(0, mark);
    // "." and ".." consist of allowed characters, but joining resolves them as path steps, so
    // gluing text would give another URL.
    if (name.empty() || name == "." || name == ".." || !std::all_of(name.begin(), name.end(), isNameCharacter)) {
        return false;
    }
    if (mark == std::string_view::npos) return true;
    const std::string_view query = reference.substr(mark + 1);
    return !query.empty() && std::all_of(query.begin(), query.end(), isQueryCharacter);
}

std::optional<HlsReferenceJoiner::Frame> HlsReferenceJoiner::frameOf(const Url& masterUrl) {
    if (!masterUrl.scheme() || !masterUrl.host()) return std::nullopt;
    // Two probes are needed, as a name without a query and one with its own can end differently.
    const std::string bare = masterUrl.joiningReference(*Url::fromString("a")).absoluteString();
    const std::string queried = masterUrl.joiningReference(*Url::fromString("a?b")).absoluteString();
    if (!endsWith(queried, "a?b")) return std::nullopt;
    // Cutting the three characters of "a?b" leaves the folder: "/live/a?b" becomes "/live/".
    Frame frame{queried.substr(0, queried.size() - 3), {}};
    if (bare.compare(0, frame.folder.size(), frame.folder) != 0) return std::nullopt;
    const std::string_view tail = std::string_view(bare).substr(frame.folder.size());
    // Behind the same folder the bare probe must read "a" alone or go on with '?'. "a?t=1" leaves
    // "?t=1", mark included, as the text to put behind names without a query.
    if (tail.empty() || tail.front() != 'a' || (tail.size() > 1 && tail[1] != '?')) return std::nullopt;
    frame.queryOfTheMaster = tail.substr(1);
    return frame;
}

std::string HlsReferenceJoiner::framed(std::string_view plainName) const {
    std::string text;
    appendFramed(plainName, text);
    return text;
}

// Reads `frame_` unchecked: callers must have found it present.
void HlsReferenceJoiner::appendFramed(std::string_view plainName, std::string& out) const {
    out += frame_->folder;
    out += plainName;
    if (plainName.find('?') == std::string_view::npos) out += frame_->queryOfTheMaster;
}

bool HlsReferenceJoiner::isFramed(std::string_view text, std::string_view plainName) const {
    const std::string_view tail = plainName.find('?') == std::string_view::npos
                                      ? std::string_view(frame_->queryOfTheMaster)
                                      : std::string_view();
    // The length goes first: once it matches, no `substr` below can start past the end, and the
    // three pieces cover the whole text.
    return text.size() == frame_->folder.size() + plainName.size() + tail.size() &&
           text.substr(0, frame_->folder.size()) == frame_->folder &&
           text.substr(frame_->folder.size(), plainName.size()) == plainName &&
           text.substr(frame_->folder.size() + plainName.size()) == tail;
}

std::optional<Url> HlsReferenceJoiner::played(std::string_view reference) const {
    if (frame_ && isPlainName(reference)) {
        // Appending a name to the master's folder costs less than parsing the whole URL again;
        // the text tells whether it came out as the general resolution would have it.
        if (const auto name = Url::fromString(reference)) {
            Url appended = master_.appendingReference(*name);
            if (isFramed(appended.absoluteString(), reference)) return appended;
        }
        return Url::fromString(framed(reference));
    }
    const auto parsed = Url::fromString(reference);
    if (!parsed) return std::nullopt;
    if (parsed->scheme()) return parsed;
    return master_.joiningReference(*parsed).withoutFragment();
}

std::optional<std::string> HlsReferenceJoiner::playedText(std::string_view reference) const {
    if (frame_ && isPlainName(reference)) return framed(reference);
    const auto url = played(reference);
    return url ? std::optional(url->absoluteString()) : std::nullopt;
}

std::optional<std::string> HlsReferenceJoiner::joinedText(std::string_view reference) const {
    if (frame_ && isPlainName(reference)) return framed(reference);
    const auto parsed = Url::fromString(reference);
    if (!parsed || parsed->scheme()) return std::nullopt;
    return master_.joiningReference(*parsed).absoluteString();
}

bool HlsReferenceJoiner::appendPlainName(std::string_view reference, std::string& out) const {
    if (!frame_ || !isPlainName(reference)) return false;
    appendFramed(reference, out);
    return true;
}

bool HlsReferenceJoiner::appendPlayed(std::string_view reference, std::string& out) const {
    // A plain name goes straight into `out` without a string of its own. `appendPlainName` leaves
    // `out` alone when it declines, so the second way never adds to a half-written text.
    return appendPlainName(reference, out) || appendIfAny(playedText(reference), out);
}

bool HlsReferenceJoiner::appendJoined(std::string_view reference, std::string& out) const {
    return appendPlainName(reference, out) || appendIfAny(joinedText(reference), out);
}

}  // namespace zuvo
