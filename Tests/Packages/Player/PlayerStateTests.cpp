/*
 * Checks when two player states count as equal, how that decides what subscribers receive, and how
 * states print. The subject drops a new state that equals the current one, so the equality rules
 * control delivery. Content and uninitialized states are unequal even to themselves, which lets
 * repeated ones through.
 */
#include "Packages/Player/PlayerState.h"
#include "Core/ZuvoFoundation/Combine/ValueSubject.h"
#include "Packages/ZuvoProvider/CommonPlayerContent.h"

#include <gtest/gtest.h>

namespace zuvo {
namespace {

// Makes a new object on every call. The address serves as data here and is not fetched by these
// tests.
PlayerContentPtr someContent() {
    return std::make_shared<CommonPlayerContent>(ContentType::mp4(*Url::fromString("http://h/a.mp4"), false),
                                                 std::vector<PlayerStatisticRecordPtr>{},
                                                 std::vector<PlayerSubtitleRecordPtr>{});
}

ErrorPtr someError(const std::string& text) { return std::make_shared<GenericError>("Net", 1, text); }

TEST(PlayerStateTests, EqualityTable) {
    auto content = someContent();
    struct Case {
        const char* name;
        PlayerState a, b;
        bool equal;
    };
    // Errors compare by kind and ignore what they carry, so "a.mov" and "b.avi" are equal as
    // unsupported paths. Ready states compare their values, and an absent duration differs from
    // 0.0. The content row passes the same pointer twice and still expects false, so equality
    // cannot be used to find such a state in a list.
    const Case cases[] = {
        {"ready same", PlayerState::ready(0, std::nullopt), PlayerState::ready(0, std::nullopt), true},
        {"ready absent vs 0", PlayerState::ready(0, std::nullopt), PlayerState::ready(0, 0.0), false},
        {"ready positions", PlayerState::ready(1, 30.0), PlayerState::ready(2, 30.0), false},
        {"paused flags", PlayerState::paused(true), PlayerState::paused(false), false},
        {"paused same", PlayerState::paused(true), PlayerState::paused(true), true},
        {"seeking", PlayerState::seeking(10), PlayerState::seeking(10), true},
        {"seeking other", PlayerState::seeking(10), PlayerState::seeking(10.5), false},
        {"provider errors, any payload",
         PlayerState::error(PlayerError::provider(ProviderError::native(someError("a")))),
         PlayerState::error(PlayerError::provider(ProviderError::data())), true},
        {"provider vs other", PlayerState::error(PlayerError::provider(ProviderError::data())),
         PlayerState::error(PlayerError::other(someError("x"))), false},
        {"unsupported paths", PlayerState::error(PlayerError::unsupported("a.mov")),
         PlayerState::error(PlayerError::unsupported("b.avi")), true},
        {"content never", PlayerState::content(content), PlayerState::content(content), false},
        {"uninitialized never", PlayerState::uninitialized(), PlayerState::uninitialized(), false},
        {"playing", PlayerState::playing(), PlayerState::playing(), true},
        {"idle vs loading", PlayerState::idle(), PlayerState::loading(), false},
        {"buffering vs completed", PlayerState::buffering(), PlayerState::completed(), false},
    };
    // Both sides of the check are booleans, so the row's name is added to show which case failed.
    for (const auto& c : cases) EXPECT_EQ(c.a == c.b, c.equal) << c.name;
    EXPECT_TRUE(PlayerState::error(PlayerError::loop()).isError());
    EXPECT_FALSE(PlayerState::playing().isError());
}

TEST(PlayerStateTests, UninitializedAndContentAreAlwaysPublished) {
    // The expected count of five is made up of the current value on subscription, the repeated
    // uninitialized state, two content states and the first playing state. The second playing
    // state equals the one before it and is dropped.
    ValueSubject<PlayerState> state(PlayerState::uninitialized());
    int deliveries = 0;
    auto handle = state.wrappedValue().sink([&](const PlayerState&) { ++deliveries; });
    state.send(PlayerState::uninitialized());
    state.send(PlayerState::content(someContent()));
    // This content differs from the last in object but not in address; it would be delivered even
    // if it were the same object, as the equality table shows.
    state.send(PlayerState::content(someContent()));
    state.send(PlayerState::playing());
    state.send(PlayerState::playing());
    EXPECT_EQ(deliveries, 5);
}

TEST(PlayerStateTests, DescriptionNamesTheCaseAndPayload) {
    // Whole numbers print with a decimal, so 0 becomes "0.0", and an absent duration prints as
    // "nil".
    EXPECT_EQ(PlayerState::ready(0, 30.0).description(), "ready(position: 0.0, duration: 30.0)");
    EXPECT_EQ(PlayerState::ready(1.5, std::nullopt).description(), "ready(position: 1.5, duration: nil)");
    EXPECT_EQ(PlayerState::paused(true).description(), "paused(byUI: true)");
    // The error's own description is nested in the parentheses, while states without a payload,
    // such as buffering, print the bare name.
    EXPECT_EQ(PlayerState::error(PlayerError::loop()).description(), "error(PlayerError.loop)");
    EXPECT_EQ(PlayerState::buffering().description(), "buffering");
}

}  // namespace
}  // namespace zuvo
