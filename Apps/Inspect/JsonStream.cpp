#include "JsonStream.h"

namespace zuvo::inspect {

namespace {
constexpr unsigned indentStep = 2;
}

JsonStream::JsonStream(std::ostream& out)
    : out_(out),
      serializer_(std::make_unique<Serializer>(nlohmann::detail::output_adapter<char>(out), ' ',
                                               nlohmann::detail::error_handler_t::replace)) {}

JsonStream::~JsonStream() = default;

void JsonStream::place() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (openEmpty_.empty()) return;
    out_ << (openEmpty_.back() ? "\n" : ",\n");
    openEmpty_.back() = false;
    out_ << std::string(depth() * indentStep, ' ');
}

void JsonStream::beginObject() {
    place();
    out_ << '{';
    openEmpty_.push_back(true);
}

void JsonStream::beginArray() {
    place();
    out_ << '[';
    openEmpty_.push_back(true);
}

void JsonStream::close(char bracket) {
    const bool empty = openEmpty_.back();
    openEmpty_.pop_back();
    if (!empty) out_ << '\n' << std::string(depth() * indentStep, ' ');
    out_ << bracket;
}

void JsonStream::endObject() { close('}'); }

void JsonStream::endArray() { close(']'); }

void JsonStream::key(std::string_view name) {
    place();
    out_ << '"' << name << "\": ";
    afterKey_ = true;
}

void JsonStream::value(const Json& value) {
    place();
    serializer_->dump(value, true, false, indentStep, depth() * indentStep);
}

}  // namespace zuvo::inspect
