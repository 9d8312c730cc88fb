#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace zuvo {

/// The fully qualified, demangled name of `T` (for example "zuvo::PlayerLocale" or "int").
template <class T>
std::string qualifiedTypeName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(T).name());
}

template <>
inline std::string qualifiedTypeName<std::string>() {
    return "std::string";
}

}  // namespace zuvo
