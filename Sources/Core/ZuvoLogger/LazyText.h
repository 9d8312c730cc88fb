#pragma once

#include <concepts>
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

/// A log message's arguments, likewise built lazily when given as a function.
class LazyArgs {
public:
    LazyArgs() = default;
    LazyArgs(std::initializer_list<std::string> args) : storage_(std::vector<std::string>(args)) {}
    LazyArgs(std::vector<std::string> args) : storage_(std::move(args)) {}
    template <class F>
        requires std::invocable<F> && std::convertible_to<std::invoke_result_t<F>, std::vector<std::string>>
    LazyArgs(F make) : storage_(std::function<std::vector<std::string>()>(std::move(make))) {}

    std::vector<std::string> evaluate() const {
        if (auto args = std::get_if<std::vector<std::string>>(&storage_)) return *args;
        return std::get<std::function<std::vector<std::string>()>>(storage_)();
    }

private:
    std::variant<std::vector<std::string>, std::function<std::vector<std::string>()>> storage_;
};

}  // namespace zuvo
