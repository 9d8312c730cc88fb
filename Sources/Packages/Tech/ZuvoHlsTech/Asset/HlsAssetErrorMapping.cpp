#include "Packages/Tech/ZuvoHlsTech/Asset/HlsAsset.h"

#include "Platform/Net/HttpResponse.h"

#include <algorithm>
#include <cctype>

namespace zuvo {

std::optional<HlsError> HlsAsset::map(const Error& error) {
    // The full text: the generic description and the readable one, where the media layer puts
    // "HTTP <code> <reason>".
    std::string text = error.description() + "\n" + error.localizedDescription();
    auto at = text.find("HTTP ");
    if (at == std::string::npos) return std::nullopt;
    std::string digits = text.substr(at + 5, 3);
    bool numeric = digits.size() == 3 &&
                   std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); });
    if (!numeric) return HlsError::http(std::nullopt, std::nullopt);
    int code = std::stoi(digits);
    return HlsError::http(code, net::HttpResponse::localizedString(code));
}

}  // namespace zuvo
