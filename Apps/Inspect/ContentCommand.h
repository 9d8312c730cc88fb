#pragma once

#include "Packages/Player/PlayerContent.h"

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <vector>

namespace zuvo::inspect {

/// `zuvo-inspect content FILE`: decodes the file as a content-service answer, exactly as
/// `ZuvoProvider` decodes a response body, and prints the content as JSON, or
/// {"error": CASE} with the `ProviderError` case name (exit code 1).
int runContentCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

/// The content with the model's field names; absent values are null.
nlohmann::ordered_json contentJson(const PlayerContent& content);

}  // namespace zuvo::inspect
