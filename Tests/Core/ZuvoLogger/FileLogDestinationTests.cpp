/*
 * Checks the file destination on real files: their name, content and permissions, and what happens
 * when none can be opened. Each test works in its own temporary folder, which SetUp creates and
 * TearDown deletes with everything in it.
 */
#include "LocalDate.h"
#include "Core/ZuvoLogger/FileLogDestination.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace zuvo {
namespace {

namespace fs = std::filesystem;

class FileLogDestinationTests : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test runs that overlap out of each other's
        // folders.
        directory = fs::temp_directory_path() / ("zuvo-log-" + std::to_string(getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(directory);
    }
    void TearDown() override { fs::remove_all(directory); }

    // A file that can't be opened reads as empty text, so it shows up as a mismatch in the
    // comparison.
    static std::string read(const std::string& path) {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    fs::path directory;
};

TEST_F(FileLogDestinationTests, FileIsNamedAfterTheMomentOfCreation) {
    EXPECT_EQ(FileLogDestination::fileName(test::localDate(2024, 1, 31, 23, 59, 5)), "records_2024_01_31_23_59_05.log");
}

TEST_F(FileLogDestinationTests, AppendsLinesOwnerOnlyAndSkipsInvalidText) {
    std::string path;
    {
        // The inner block destroys the destination before the file is read, so the lines must be
        // on disk by then without a call to flush.
        FileLogDestination destination("%m", LogLevel::trace, directory.string());
        ASSERT_TRUE(destination.isOpen());
        path = destination.filePath();
        EXPECT_EQ(fs::path(path).parent_path(), directory);
        destination.process("first", LogLevel::info);
        // These three lines hold a lead byte without its continuation, an overlong form and a
        // surrogate. Each is dropped whole, not repaired, and the valid line after them is still
        // written.
        destination.process("bad \xC3\x28 bytes", LogLevel::info);
        destination.process("overlong \xE0\x80\xAF slash", LogLevel::info);
        destination.process("surrogate \xED\xA0\x80 half", LogLevel::info);
        destination.process("Привет", LogLevel::info);
    }
    EXPECT_EQ(read(path), "first\nПривет\n");
    struct stat info{};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask removes the file type bits, leaving read and write for the owner and nothing for
    // others.
    EXPECT_EQ(info.st_mode & 0777, 0600);
}

TEST_F(FileLogDestinationTests, MissingFolderLeavesTheDestinationSilent) {
    FileLogDestination destination("%m", LogLevel::trace, (directory / "absent").string());
    EXPECT_FALSE(destination.isOpen());
    // With no file open, process and flush must simply return.
    destination.process("nothing happens", LogLevel::error);
    destination.flush();
    FileLogDestination noFolder("%m", LogLevel::trace, std::nullopt);
    EXPECT_FALSE(noFolder.isOpen());
}

}  // namespace
}  // namespace zuvo
