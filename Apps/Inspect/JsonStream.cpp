#include "JsonStream.h"

namespace zuvo::inspect {

namespace {
constexpr unsigned indentStep = 2;
constexpr std::size_t pieceBytes = 64 * 1024;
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
    serializer_->dump(value, true, false, indentStep, depth() * indentStep);
    flushWhenFull();
}

}  // namespace zuvo::inspect
