#pragma once

#include "Platform/Net/HeaderFields.h"
#include "Core/Url/Url.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zuvo::net {

/// The final HTTP answer of a transfer (after redirects).
struct HttpResponse {
    HttpResponse(int statusCode, Url url, HeaderList headers)
        : statusCode(statusCode), url(std::move(url)), allHeaderFields(std::move(headers)) {}

    int statusCode;
    /// The URL that gave this answer: the request's URL, or the last one redirected to.
    Url url;
    /// The headers of this answer, in the order received.
    HeaderList allHeaderFields;

    /// The first header of that name, compared without case.
    std::optional<std::string> value(std::string_view forHTTPHeaderField) const;

    /// A readable text for a status code: the reason phrase of the code, or the name of its
    /// class ("Client Error") for codes without one.
    static std::string localizedString(int forStatusCode);
};

}  // namespace zuvo::net
