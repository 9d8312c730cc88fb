#include "Packages/Tech/ZuvoHlsTech/Loader/HlsError.h"

#include "Core/ZuvoFoundation/Overloaded.h"

namespace zuvo {
namespace {

constexpr const char* kCaseNames[] = {
    "assetMetadata", "http", "network", "unknown", "parsingFailed", "unowned", "emptyUrl",
    "incorrectUrl", "incorrectManifestData", "emptyQualities", "assetNotLoaded", "assetNotPlayable",
    "emptyResponseData", "timeout",
};
static_assert(std::size(kCaseNames) == std::variant_size_v<HlsError::Storage>);

bool sameError(const ErrorPtr& a, const ErrorPtr& b) {
    if (!a || !b) return !a && !b;
    return a->description() == b->description();
}

}  // namespace

ErrorPtr HlsError::underlyingError() const {
    return std::visit(Overloaded{
                          [](const AssetMetadata& c) { return c.error; },
                          [](const Network& c) { return c.error; },
                          [](const Unknown& c) { return c.error; },
                          [](const ParsingFailed& c) { return c.error; },
                          [](const auto&) { return ErrorPtr(); },
                      },
                      storage_);
}

std::string HlsError::caseName() const { return kCaseNames[storage_.index()]; }

std::string HlsError::localizedDescription() const {
    if (!is<Http>()) return Error::localizedDescription();
    const auto& http = get<Http>();
    std::string text = "HTTP";
    if (http.code) text += " " + std::to_string(*http.code);
    if (http.description) text += " " + *http.description;
    return text;
}

bool operator==(const HlsError& a, const HlsError& b) {
    if (a.storage_.index() != b.storage_.index()) return false;
    if (a.is<HlsError::Http>()) {
        const auto& x = a.get<HlsError::Http>();
        const auto& y = b.get<HlsError::Http>();
        return x.code == y.code && x.description == y.description;
    }
    return sameError(a.underlyingError(), b.underlyingError());
}

}  // namespace zuvo
