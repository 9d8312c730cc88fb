/*
 * Checks how string tables, resource folders and the version record are read. Tests that need
 * their own content build a folder with TemporaryBundle, then open it through Bundle::open() or
 * make it the kit's folder, and compare what is read. The kit's folder is shared by the whole
 * process, so a test that changes it has to put the old one back.
 */
#include "Core/Bundle/Bundle.h"
#include "Public/ZuvoPlayer/ZuvoPlayerVersion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace zuvo {
namespace {

namespace fs = std::filesystem;

// Owns a folder in the temporary directory from construction to destruction. The process id and a
// counter shared by all instances keep the names apart, so several can exist in one test.
class TemporaryBundle {
public:
    TemporaryBundle() : path(fs::temp_directory_path() / ("zuvo-bundle-" + std::to_string(getpid()) + "-" + std::to_string(counter++))) {
        fs::create_directories(path);
    }
    ~TemporaryBundle() { fs::remove_all(path); }
    void write(const std::string& name, const std::string& text) {
        // The parent is made first, since an ofstream creates no folders; Images/play.svg needs
        // this.
        fs::create_directories((path / name).parent_path());
        std::ofstream(path / name) << text;
    }
    fs::path path;
    static inline int counter = 0;
};

TEST(BundleTests, StringsTablesParseEntriesCommentsAndEscapes) {
    auto table = parseStringsTable(R"(
        /* a comment */ "plain" = "text";
        // line comment
        "quote" = "say \"hi\"\n";
        "unicode" = "\U0410\u0431";
        broken entry;
        "after" = "still read";
    )");
    EXPECT_EQ(table["plain"], "text");
    EXPECT_EQ(table["quote"], "say \"hi\"\n");
    EXPECT_EQ(table["unicode"], "Аб");
    EXPECT_EQ(table["after"], "still read");
    EXPECT_EQ(table.size(), 4u);
}

TEST(BundleTests, KitBundleHoldsInfoStringsAndImages) {
    auto kit = Bundle::kit();
    EXPECT_TRUE(kit->infoString("CFBundleShortVersionString").has_value());
    auto languages = kit->localizations();
    EXPECT_NE(std::find(languages.begin(), languages.end(), "en"), languages.end());
    EXPECT_NE(std::find(languages.begin(), languages.end(), "ru"), languages.end());
    EXPECT_TRUE(kit->pathForResource("ru", "lproj").has_value());
    EXPECT_FALSE(kit->pathForResource("xx", "lproj").has_value());
}

// A host that keeps the kit's resources elsewhere names the folder; the kit uses it from then
// on, instead of the one it found.
TEST(BundleTests, TheKitFolderAHostSetsReplacesTheFoundOne) {
    const std::string found = Bundle::kit()->bundlePath();
    TemporaryBundle own;
    own.write("Info.json", R"({"CFBundleShortVersionString": "9.8.7"})");
    own.write("Images/play.svg", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 1 1'/>");
    Bundle::setKitPath(own.path.string());
    const auto kit = Bundle::kit();
    // The old folder is restored before the checks; the kit obtained above still reads from own.
    Bundle::setKitPath(found);
    EXPECT_EQ(kit->bundlePath(), own.path.string());
    EXPECT_EQ(kit->infoString("CFBundleShortVersionString"), "9.8.7");
    EXPECT_EQ(kit->pathForResource("play", "svg", "Images"), (own.path / "Images" / "play.svg").string());
    EXPECT_EQ(Bundle::kit()->bundlePath(), found);
}

TEST(BundleTests, VersionDefaultsApplyKeyByKey) {
    TemporaryBundle empty;
    EXPECT_EQ(ZuvoPlayerVersion::from(*Bundle::open(empty.path.string())), (ZuvoPlayerVersion{"1.0.0", "1"}));

    TemporaryBundle partial;
    // CFBundleVersion is a number here, not a string, so it falls back to "1" while the version
    // string is kept.
    partial.write("Info.json", R"({"CFBundleShortVersionString": "2.3.4", "CFBundleVersion": 17})");
    EXPECT_EQ(ZuvoPlayerVersion::from(*Bundle::open(partial.path.string())), (ZuvoPlayerVersion{"2.3.4", "1"}));

    TemporaryBundle malformed;
    malformed.write("Info.json", "{ not json");
    EXPECT_EQ(ZuvoPlayerVersion::from(*Bundle::open(malformed.path.string())), (ZuvoPlayerVersion{"1.0.0", "1"}));

    EXPECT_EQ(ZuvoPlayerVersion::current().version, Bundle::kit()->infoString("CFBundleShortVersionString"));
}

TEST(BundleTests, OpeningSomethingThatIsNotAFolderGivesNothing) {
    EXPECT_EQ(Bundle::open("/nonexistent/zuvo"), nullptr);
}

}  // namespace
}  // namespace zuvo
