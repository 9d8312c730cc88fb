#pragma once

#include "Packages/Player/ContentType.h"
#include "Core/ZuvoFoundation/TaggedUnion.h"

#include <string>
#include <string_view>
#include <variant>

namespace zuvo {

/// Why the factory made no content player: no engine for the URL's form, or none for the type.
class ContentPlayerFactoryError : public TaggedUnion<ContentPlayerFactoryError> {
public:
    struct Unsupported {
        std::string urlPath;
    };
    struct Unrecognized {
        ContentType type;
    };

    static ContentPlayerFactoryError unsupported(std::string urlPath) { return {Unsupported{std::move(urlPath)}}; }
    static ContentPlayerFactoryError unrecognized(ContentType type) { return {Unrecognized{std::move(type)}}; }

private:
    using Storage = std::variant<Unsupported, Unrecognized>;
    ContentPlayerFactoryError(Storage value) : cases_(std::move(value)) {}

    static constexpr std::string_view caseNames[] = {"unsupported", "unrecognized"};
    friend TaggedUnion<ContentPlayerFactoryError>;

    Storage cases_;
};

}  // namespace zuvo
