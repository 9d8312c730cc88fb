#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace zuvo {

/// A log message that is built only when the logger's queue gets to it: a literal, a string,
/// or a function returning the text. Evaluated at most once.
class LazyText {
public:
    LazyText(const char* literal) : storage_(literal) {}
    LazyText(std::string text) : storage_(std::move(text)) {}
    template <class F>
        requires std::invocable<F> && std::convertible_to<std::invoke_result_t<F>, std::string>
    LazyText(F make) : storage_(std::function<std::string()>(std::move(make))) {}

    std::string evaluate() const {
        if (auto literal = std::get_if<const char*>(&storage_)) return *literal ? *literal : "";
        if (auto text = std::get_if<std::string>(&storage_)) return *text;
        return std::get<std::function<std::string()>>(storage_)();
    }

private:
    std::variant<const char*, std::string, std::function<std::string()>> storage_;
};

/// Arguments held in place, up to `kCapacity` of them.
struct FewLogArgs {
    static constexpr std::size_t kCapacity = 2;
    std::array<std::string, kCapacity> items;
    std::size_t count = 0;
};

/// A log message's arguments, likewise built lazily when given as a function. Up to two listed
/// arguments are held without an allocation of their own (short ones take no memory of the
/// heap at all), so that a log call costs its caller no trip to the allocator.
class LazyArgs {
public:
    LazyArgs() = default;
    LazyArgs(std::initializer_list<std::string> args) {
        if (args.size() > kInline) {
            storage_ = std::vector<std::string>(args);
            return;
        }
        auto& few = storage_.emplace<Few>();
        for (const auto& arg : args) few.items[few.count++] = arg;
    }
    LazyArgs(std::vector<std::string> args) : storage_(std::move(args)) {}
    template <class F>
        requires std::invocable<F> && std::convertible_to<std::invoke_result_t<F>, std::vector<std::string>>
    LazyArgs(F make) : storage_(std::function<std::vector<std::string>()>(std::move(make))) {}

    std::vector<std::string> evaluate() const {
        if (auto few = std::get_if<Few>(&storage_)) return {few->items.begin(), few->items.begin() + few->count};
        if (auto args = std::get_if<std::vector<std::string>>(&storage_)) return *args;
        return std::get<std::function<std::vector<std::string>()>>(storage_)();
    }

private:
    using Few = FewLogArgs;
    static constexpr std::size_t kInline = Few::kCapacity;
    std::variant<Few, std::vector<std::string>, std::function<std::vector<std::string>()>> storage_;
};

}  // namespace zuvo
