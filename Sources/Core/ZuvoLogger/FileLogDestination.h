#pragma once

#include "Core/ZuvoLogger/LogDestination.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

namespace zuvo {

/// Appends lines to "records_<yyyy_MM_dd_HH_mm_ss>.log" in the user's documents folder, created
/// empty at construction with owner-only access (0600). When there is no documents folder or
/// the file cannot be created, the destination stays silent for its whole life. Lines that are
/// not valid UTF-8 are skipped.
class FileLogDestination final : public LogDestination {
public:
    FileLogDestination(std::string format, LogLevel limitOutputLevel);
    /// The same in a given folder (the documents folder is looked up by the other constructor).
    FileLogDestination(std::string format, LogLevel limitOutputLevel, std::optional<std::string> directory);
    ~FileLogDestination() override;

    void process(const std::string& line, LogLevel level) override;
    /// Pushes buffered lines to the file; the logger calls it when its queue runs dry.
    void flush() override;

    bool isOpen() const { return file_ != nullptr; }
    const std::string& filePath() const { return path_; }

    /// "records_" + the date as yyyy_MM_dd_HH_mm_ss (local time) + ".log".
    static std::string fileName(std::chrono::system_clock::time_point date);
    /// The user's documents folder: XDG_DOCUMENTS_DIR from the user-dirs file, else ~/Documents.
    static std::optional<std::string> documentsDirectory();

private:
    void open(const std::string& directory);

    std::FILE* file_ = nullptr;
    std::string path_;
};

}  // namespace zuvo
