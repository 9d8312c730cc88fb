/*
 * Checks which language the texts are taken from and what a lookup returns. A requested language
 * comes first, then the user's language from the locale environment, and finally English. Tests
 * that depend on the user's language set up a LanguageEnvironment before they create a
 * ZuvoLocalization, and its destructor puts the process-wide variables back. A key without a text
 * comes back unchanged, which other tests here use to detect gaps.
 */
#include "Core/ZuvoLocalization/ZuvoLocalization.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zuvo {
namespace {

// Sets the locale environment for one test and restores it afterwards.
class LanguageEnvironment {
public:
    explicit LanguageEnvironment(const char* language) {
        // Clearing all four names matters because LANGUAGE, LC_ALL and LC_MESSAGES take precedence
        // over LANG, so a value from the developer's shell could hide the language under test.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(name);
            // The value is copied because later changes to the environment may invalidate the
            // pointer from getenv. An absent optional means the variable was not set, which
            // differs from set but empty.
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        setenv("LANG", language, 1);
    }
    ~LanguageEnvironment() {
        for (auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(ZuvoLocalizationTests, AnExplicitLanguageWinsOverTheUsersPreference) {
    // The user's language differs from the one requested first, so the Russian text can only come
    // from the explicit argument.
    LanguageEnvironment english("en_US.UTF-8");
    ZuvoLocalization russian(ZuvoLocalization::BundleLevel::package, "ru");
    EXPECT_EQ(russian["Player.Setting.Quality.auto"], "Авто");
    ZuvoLocalization englishTexts(ZuvoLocalization::BundleLevel::package, "en");
    EXPECT_EQ(englishTexts["Player.Setting.Quality.auto"], "Auto");
}

TEST(ZuvoLocalizationTests, WithoutAMatchingFolderTheUsersLanguageIsUsed) {
    LanguageEnvironment russianUser("ru_RU.UTF-8");
    // No texts match "de", so the choice passes on to the user's Russian, just as it does with no
    // language given.
    ZuvoLocalization unknownLanguage(ZuvoLocalization::BundleLevel::package, "de");
    EXPECT_EQ(unknownLanguage["Player.Setting.Rate.normal"], "Обычная");
    ZuvoLocalization noLanguage(ZuvoLocalization::BundleLevel::package, std::nullopt);
    EXPECT_EQ(noLanguage["Player.Setting.Rate.normal"], "Обычная");
}

TEST(ZuvoLocalizationTests, AnUnsupportedUserLanguageFallsBackToTheDevelopmentLanguage) {
    LanguageEnvironment frenchUser("fr_FR.UTF-8");
    ZuvoLocalization localization(ZuvoLocalization::BundleLevel::package, std::nullopt);
    // French has no texts either, which leaves the English one.
    EXPECT_EQ(localization["Player.Setting.Rate.normal"], "Normal");
}

TEST(ZuvoLocalizationTests, MissingKeysReturnTheKeyItself) {
    ZuvoLocalization localization(ZuvoLocalization::BundleLevel::package, "en");
    EXPECT_EQ(localization["Player.No.such.key"], "Player.No.such.key");
    ZuvoLocalization app(ZuvoLocalization::BundleLevel::app, std::nullopt);
    EXPECT_EQ(app["Settings.quality"], "Settings.quality");
}

TEST(ZuvoLocalizationTests, EveryKitKeyHasEnglishAndRussianTexts) {
    const char* keys[] = {"Player.Common.error",        "Player.NotSupported.error", "Player.NotRecognized.error",
                          "Player.Loop.error",          "Player.SeekButton.title",   "Player.Setting.Rate.normal",
                          "Player.Setting.Quality.auto"};
    ZuvoLocalization en(ZuvoLocalization::BundleLevel::package, "en");
    ZuvoLocalization ru(ZuvoLocalization::BundleLevel::package, "ru");
    for (const char* key : keys) {
        // A missing text would come back as its key, so a difference shows that the text exists.
        EXPECT_NE(en[key], key);
        EXPECT_NE(ru[key], key);
        // This catches a Russian entry that is merely the English text.
        EXPECT_NE(en[key], ru[key]) << key;
    }
}

TEST(ZuvoLocalizationTests, FormatTextsTakeTheirArguments) {
    EXPECT_EQ(formatLocalized("Not supported: %@", {"a.mov"}), "Not supported: a.mov");
    // Numbered placeholders pick their argument by position, counted from 1, and a doubled percent
    // sign prints one.
    EXPECT_EQ(formatLocalized("%2$@ then %1$@, 100%%", {"a", "b"}), "b then a, 100%");
    // A placeholder without an argument becomes empty text instead of staying in the result.
    EXPECT_EQ(formatLocalized("%@ and %@", {"only"}), "only and ");
}

}  // namespace
}  // namespace zuvo
