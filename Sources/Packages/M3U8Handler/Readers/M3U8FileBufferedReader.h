#pragma once

#include <memory>
#include <string>

#include "Packages/M3U8Handler/Readers/M3U8BufferedReader.h"
#include "Packages/M3U8Handler/Readers/M3U8StreamReader.h"

namespace zuvo {

/// Lines of a file, split at LF in chunks of 4096 bytes (see `M3U8StreamReader`). A file that
/// cannot be opened reads as an empty document.
class M3U8FileBufferedReader final : public M3U8BufferedReader {
public:
    explicit M3U8FileBufferedReader(std::string path);

    std::optional<std::string_view> readLine() override;
    /// Closes the file; reading afterwards gives none.
    void close() override;

    const std::string& fileName() const { return fileName_; }

private:
    std::string fileName_;
    std::shared_ptr<M3U8StreamReader> streamReader_;
};

}  // namespace zuvo
