#pragma once

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <vector>

#include "JsonStream.h"
#include "Packages/Tech/ZuvoHlsTech/Loader/HlsError.h"
#include "Packages/Tech/ZuvoHlsTech/Loader/HlsQualityRecord.h"

namespace zuvo::inspect {

/// `zuvo-inspect qualities [--timeout SECONDS] URL`: loads the master playlist with the HLS
/// content loader and prints its records as a JSON array of {"type": "auto" or "playlist",
/// "url", "bandwidth", "resolution"}, the automatic record with its rewritten master as "data";
/// or {"error": CASE, ...} with the case's payload (exit code 1). The loader's log goes to
/// standard error.
int runQualitiesCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

void writeRecord(JsonStream& json, const HlsQualityRecord& record);
nlohmann::ordered_json hlsErrorJson(const HlsError& error);

}  // namespace zuvo::inspect
