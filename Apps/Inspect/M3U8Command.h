#pragma once

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <vector>

#include "Packages/M3U8Handler/Model/M3U8MasterPlaylist.h"
#include "Packages/M3U8Handler/Model/M3U8MediaPlaylist.h"
#include "JsonStream.h"

namespace zuvo::inspect {

/// `zuvo-inspect m3u8 [--master|--media] [--timeout SECONDS] FILE|URL`: parses the playlist with
/// the kit's parser and prints the model as JSON. A document with an EXT-X-STREAM-INF tag is read
/// as a master, any other as a media playlist, unless an option says which. Files go through the
/// kit's file reader; http and https URLs are fetched first (an answer of 400 or above is an
/// error, as is a download that takes longer than the time-out, 10 seconds by default).
int runM3U8Command(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

/// The model with its own field names, written as it is read (a playlist of millions of segments
/// is never a JSON tree); absent values are null, errors their description texts.
void writeMaster(JsonStream& json, const M3U8MasterPlaylist& master);
void writeMediaPlaylist(JsonStream& json, const M3U8MediaPlaylist& playlist);

/// A 32-bit float as the JSON number of its shortest decimal text (null when not finite).
nlohmann::ordered_json floatJson(float value);

}  // namespace zuvo::inspect
