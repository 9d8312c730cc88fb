#pragma once

#include "Subcommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace zuvo::inspect::test {

/// Runs the inspect tool in-process, capturing what it prints.
class InspectRun {
public:
    int run(std::vector<std::string> arguments) {
        out.str("");
        err.str("");
        return runInspect(arguments, out, err);
    }

    std::ostringstream out;
    std::ostringstream err;
};

/// The same, with input files written to a scratch folder and removed afterwards.
class InspectFileTest : public ::testing::Test, public InspectRun {
protected:
    explicit InspectFileTest(std::string extension) : extension_(std::move(extension)) {}

    void TearDown() override {
        for (const auto& file : files_) std::filesystem::remove(file);
    }

    std::string write(const std::string& text) {
        auto file = std::filesystem::temp_directory_path() /
                    ("zuvo-inspect-" + std::to_string(getpid()) + "-" + std::to_string(files_.size()) + extension_);
        std::ofstream(file, std::ios::binary) << text;
        files_.push_back(file);
        return file.string();
    }

private:
    std::string extension_;
    std::vector<std::filesystem::path> files_;
};

}  // namespace zuvo::inspect::test
