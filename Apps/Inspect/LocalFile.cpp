/*
 * Reads a file into one string in 64 KiB pieces and stops with an error as soon as the total would
 * pass the limit.
 */
#include "LocalFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace zuvo::inspect {

std::optional<std::string> readLocalFile(const std::string& path, std::ostream& err, std::uint64_t maximumBytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        err << "zuvo-inspect: cannot read " << path << "\n";
        return std::nullopt;
    }
    // Room for all of it at once: a growing string would hold its old and new copies together.
    std::error_code error;
    // The size only guides the reservation. A device or pipe has no useful size, so the limit
    // stands in, and the loop below enforces the limit whatever was reported.
    auto size = std::filesystem::is_regular_file(path, error) ? std::filesystem::file_size(path, error) : maximumBytes;
    std::string text;
    text.reserve(std::min<std::uint64_t>(error ? maximumBytes : size, maximumBytes));
    std::vector<char> piece(1 << 16);
    // The last read is usually short and fails, so gcount decides: 100,000 bytes arrive as 65,536
    // and then 34,464.
    while (file.read(piece.data(), static_cast<std::streamsize>(piece.size())) || file.gcount() > 0) {
        auto bytes = static_cast<std::size_t>(file.gcount());
        if (text.size() + bytes > maximumBytes) {
            err << "zuvo-inspect: " << path << " is longer than the largest input allowed (" << maximumBytes
                << " bytes)\n";
            return std::nullopt;
        }
        text.append(piece.data(), bytes);
    }
    if (file.bad()) {
        err << "zuvo-inspect: cannot read " << path << "\n";
        return std::nullopt;
    }
    return text;
}

}  // namespace zuvo::inspect
