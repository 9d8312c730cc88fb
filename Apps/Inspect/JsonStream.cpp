#include "JsonStream.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zuvo::inspect {

namespace {
constexpr unsigned indentStep = 2;
constexpr std::size_t pieceBytes = 64 * 1024;

bool needsNoEscape(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; });
}

/// The serializer's text for the common scalars, written without it: printable ASCII strings
/// that need no escape, integers, and whole numbers as "N.0". False for any other value.
bool appendPlainScalar(const JsonStream::Json& value, std::string& out) {
    char digits[32];
    if (value.is_number_integer()) {
        const auto end = value.is_number_unsigned()
                             ? std::to_chars(digits, digits + sizeof digits, value.get<std::uint64_t>()).ptr
                             : std::to_chars(digits, digits + sizeof digits, value.get<std::int64_t>()).ptr;
        out.append(digits, end);
        return true;
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (number != std::trunc(number) || std::fabs(number) >= 1e9 || std::signbit(number)) return false;
        out.append(digits, std::to_chars(digits, digits + sizeof digits, static_cast<std::int64_t>(number)).ptr);
        out.append(".0");
        return true;
    }
    if (value.is_string() && needsNoEscape(value.get_ref<const std::string&>())) {
        out += '"';
        out += value.get_ref<const std::string&>();
        out += '"';
        return true;
    }
    return false;
}
/// Where the piece of `text` starting at `from` ends: behind the first ASCII byte past a piece's
/// length, so that no piece ends inside a character or an invalid sequence and each piece is
/// escaped as it would be within the whole.
std::size_t pieceEnd(std::string_view text, std::size_t from) {
    for (std::size_t at = from + pieceBytes; at < text.size(); ++at) {
        if (static_cast<unsigned char>(text[at]) < 0x80) return at + 1;
    }
    return text.size();
}
}  // namespace

JsonStream::JsonStream(std::ostream& out)
    : out_(out),
      serializer_(std::make_unique<Serializer>(nlohmann::detail::output_adapter<char>(pending_), ' ',
                                               nlohmann::detail::error_handler_t::replace)) {}

JsonStream::~JsonStream() { flush(); }

void JsonStream::flush() {
    out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
    pending_.clear();
}

void JsonStream::flushWhenFull() {
    if (pending_.size() >= pieceBytes) flush();
}

void JsonStream::indent() { pending_.append(depth() * indentStep, ' '); }

void JsonStream::place() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (openEmpty_.empty()) return;
    pending_ += openEmpty_.back() ? "\n" : ",\n";
    openEmpty_.back() = false;
    indent();
}

void JsonStream::beginObject() {
    place();
    pending_ += '{';
    openEmpty_.push_back(true);
}

void JsonStream::beginArray() {
    place();
    pending_ += '[';
    openEmpty_.push_back(true);
}

void JsonStream::close(char bracket) {
    const bool empty = openEmpty_.back();
    openEmpty_.pop_back();
    if (!empty) {
        pending_ += '\n';
        indent();
    }
    pending_ += bracket;
    flushWhenFull();
}

void JsonStream::endObject() { close('}'); }

void JsonStream::endArray() { close(']'); }

void JsonStream::key(std::string_view name) {
    place();
    pending_ += '"';
    pending_ += name;
    pending_ += "\": ";
    afterKey_ = true;
}

void JsonStream::value(const Json& value) {
    place();
    if (!appendPlainScalar(value, pending_)) serializer_->dump(value, true, false, indentStep, depth() * indentStep);
    flushWhenFull();
}

void JsonStream::text(std::string_view text) {
    place();
    pending_ += '"';
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t end = pieceEnd(text, from);
        const std::size_t start = pending_.size();
        serializer_->dump(Json(text.substr(from, end - from)), false, false, 0);
        pending_.erase(start, 1);  // the piece's quotes: the whole has one pair
        pending_.pop_back();
        flushWhenFull();
        from = end;
    }
    pending_ += '"';
    flushWhenFull();
}

}  // namespace zuvo::inspect
