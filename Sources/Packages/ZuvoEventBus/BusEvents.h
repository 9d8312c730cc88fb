#pragma once

#include "Packages/ZuvoEventBus/BusEventRepresentable.h"

#include <any>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zuvo {

/// The parameters of a `ParamsBusEvent`, by key.
using BusEventParams = std::map<std::string, std::any>;
using BusEventData = std::vector<std::uint8_t>;

/// An event that is only a name.
struct NamedBusEvent final : BusEventRepresentable {
    explicit NamedBusEvent(std::string name) : name(std::move(name)) {}
    std::string name;
};

/// A named event with a dictionary of untyped values.
struct ParamsBusEvent final : BusEventRepresentable {
    ParamsBusEvent(std::string name, BusEventParams params) : name(std::move(name)), params(std::move(params)) {}
    std::string name;
    BusEventParams params;
};

/// A named event with bytes.
struct DataBusEvent final : BusEventRepresentable {
    DataBusEvent(std::string name, BusEventData data) : name(std::move(name)), data(std::move(data)) {}
    std::string name;
    BusEventData data;
};

/// A named event with one untyped value; the receiver converts it.
struct SingleParamBusEvent final : BusEventRepresentable {
    SingleParamBusEvent(std::string name, std::any argument) : name(std::move(name)), argument(std::move(argument)) {}
    std::string name;
    std::any argument;
};

}  // namespace zuvo
