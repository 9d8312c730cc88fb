#pragma once

namespace zuvo {

/// A visitor made of several lambdas, for `std::visit` over a tagged union's cases.
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

}  // namespace zuvo
