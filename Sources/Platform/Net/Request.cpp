/*
 * Sets and looks up a request's headers by name, ignoring case.
 */
#include "Platform/Net/Request.h"

#include "Platform/Net/HeaderFields.h"

#include <algorithm>

namespace zuvo::net {

void Request::setValue(std::string value, std::string_view forHTTPHeaderField) {
    auto& fields = allHTTPHeaderFields;
    fields.erase(std::remove_if(fields.begin(), fields.end(),
                                [&](const auto& field) {
                                    return headerNameEquals(field.first, forHTTPHeaderField);
                                }),
                 fields.end());
    // The new field goes to the end, so setting A again in the list A, B gives B, A; Transfer
    // sends them in list order.
    fields.emplace_back(std::string(forHTTPHeaderField), std::move(value));
}

std::optional<std::string> Request::value(std::string_view forHTTPHeaderField) const {
    return headerValue(allHTTPHeaderFields, forHTTPHeaderField);
}

}  // namespace zuvo::net
