/*
 * Compares, describes and classifies load errors by the case held in one variant. An `http` case
 * answers from its own status and text, and the other cases from the error they carry, which a
 * single visit picks out.
 */
#include "Packages/Tech/ZuvoHlsTech/Loader/HlsError.h"

#include "Core/ZuvoFoundation/Overloaded.h"

namespace zuvo {
namespace {

bool sameError(const ErrorPtr& a, const ErrorPtr& b) {
    // Two absent errors are equal; an absent one never equals a present one.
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
                      cases_);
}

std::string HlsError::localizedDescription() const {
    const auto* http = get<Http>();
    if (!http) return Error::localizedDescription();
    std::string text = "HTTP";
    // Either part may be missing: code 404 alone gives "HTTP 404", neither gives "HTTP".
    if (http->code) text += " " + std::to_string(*http->code);
    if (http->description) text += " " + *http->description;
    return text;
}

Recoverability HlsError::recoverability() const {
    // Without a status nothing suggests that a retry could help, so the error is fatal.
    if (const auto* http = get<Http>()) return http->code ? httpStatusRecoverability(*http->code) : Recoverability::fatal;
    if (is<Timeout>()) return Recoverability::transient;
    return Error::recoverability();
}

bool operator==(const HlsError& a, const HlsError& b) {
    if (a.caseIndex() != b.caseIndex()) return false;
    // `underlyingError` is null for `http`, so its fields must be compared here.
    if (const auto* x = a.get<HlsError::Http>()) {
        const auto* y = b.get<HlsError::Http>();
        return x->code == y->code && x->description == y->description;
    }
    return sameError(a.underlyingError(), b.underlyingError());
}

}  // namespace zuvo
