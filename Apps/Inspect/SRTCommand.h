#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zuvo::inspect {

/// `zuvo-inspect srt FILE|URL`: decodes the file (UTF-8, else Windows-1252) or downloads the
/// http(s) URL as the subtitle downloader does, parses it with the kit's SRT parser and prints
/// the cues in the parser's order: [{"text", "start", "end"}], times in seconds. A download or
/// decoding failure prints {"error": case}.
int runSRTCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace zuvo::inspect
