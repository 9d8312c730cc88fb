/*
 * Finds the documents folder, creates a log file there named after the current time, and writes
 * lines to it through a buffered stream. A null file_ is the one sign of failure: if no folder is
 * found or opening fails it stays null, and process, flush and the destructor then do nothing.
 */
#include "Core/ZuvoLogger/FileLogDestination.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Core/ZuvoFoundation/Text/TextDecoding.h"

namespace zuvo {
namespace {

std::optional<std::string> homeDirectory() {
    // An empty HOME counts as unset, and the password database is asked instead.
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home);
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return std::string(pw->pw_dir);
    return std::nullopt;
}

// Reads XDG_DOCUMENTS_DIR="$HOME/..." from the user-dirs file, expanding $HOME.
std::optional<std::string> xdgDocuments(const std::string& home) {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    std::string config = configHome && *configHome ? configHome : home + "/.config";
    std::ifstream file(config + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    while (std::getline(file, line)) {
        if (!line.starts_with(key)) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // "$HOME" is five characters long, so "$HOME/Docs" keeps "/Docs" after the home path. A
        // value that is still not absolute is passed over and the scan goes on.
        if (value.starts_with("$HOME")) value = home + value.substr(5);
        if (!value.empty() && value.front() == '/') return value;
    }
    return std::nullopt;
}

}  // namespace

FileLogDestination::FileLogDestination(std::string format, LogLevel limitOutputLevel)
    : FileLogDestination(std::move(format), limitOutputLevel, documentsDirectory()) {}

FileLogDestination::FileLogDestination(std::string format, LogLevel limitOutputLevel,
                                       std::optional<std::string> directory)
    : LogDestination(std::move(format), limitOutputLevel) {
    if (directory) open(*directory);
}

FileLogDestination::~FileLogDestination() {
    if (!file_) return;
    // The order matters: fsync covers only what has reached the kernel, so the stream's own buffer
    // has to go first.
    std::fflush(file_);
    fsync(fileno(file_));
    std::fclose(file_);
}

std::optional<std::string> FileLogDestination::documentsDirectory() {
    auto home = homeDirectory();
    if (!home) return std::nullopt;
    if (auto xdg = xdgDocuments(*home)) return xdg;
    return *home + "/Documents";
}

std::string FileLogDestination::fileName(std::chrono::system_clock::time_point date) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(date);
    std::tm tm{};
    localtime_r(&seconds, &tm);
    char buffer[64];
    // The name takes 31 characters and a terminator, well within the buffer.
    std::strftime(buffer, sizeof buffer, "records_%Y_%m_%d_%H_%M_%S.log", &tm);
    return buffer;
}

void FileLogDestination::open(const std::string& directory) {
    std::string path = directory + "/" + fileName(std::chrono::system_clock::now());
    // Names are exact to the second, so a second open in the same second and folder empties the
    // same file. O_NOFOLLOW makes the open fail if the name is a symbolic link.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0) return;
    // The mode given to open applies only to a newly created file; this sets it on one that
    // already existed.
    fchmod(fd, S_IRUSR | S_IWUSR);
    file_ = fdopen(fd, "w");
    // After a failed fdopen the descriptor still belongs to this function; after success the
    // stream owns it and fclose closes it.
    if (!file_) {
        ::close(fd);
        return;
    }
    // Set only on success, so filePath stays empty while nothing is open.
    path_ = std::move(path);
}

void FileLogDestination::process(const std::string& line, LogLevel) {
    if (!file_ || !isValidUtf8(line)) return;
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
}

void FileLogDestination::flush() {
    if (file_) std::fflush(file_);
}

}  // namespace zuvo
