#pragma once

#include "Packages/Player/ContentType.h"

#include <string>
#include <variant>

namespace zuvo {

/// Why the factory made no content player: no engine for the URL's form, or none for the type.
class ContentPlayerFactoryError {
public:
    struct Unsupported {
        std::string urlPath;
    };
    struct Unrecognized {
        ContentType type;
    };

    static ContentPlayerFactoryError unsupported(std::string urlPath) { return {Unsupported{std::move(urlPath)}}; }
    static ContentPlayerFactoryError unrecognized(ContentType type) { return {Unrecognized{std::move(type)}}; }

    template <class Case>
    bool is() const { return std::holds_alternative<Case>(value_); }
    template <class Case>
    const Case* get() const { return std::get_if<Case>(&value_); }

private:
    using Storage = std::variant<Unsupported, Unrecognized>;
    ContentPlayerFactoryError(Storage value) : value_(std::move(value)) {}

    Storage value_;
};

}  // namespace zuvo
