/*
 * Builds the named operations on top of routing by record type. Each send wraps its name and
 * payload in the record type of that operation and passes it to the typed `send`. Each receive
 * wraps the callback in a name filter and registers it for the same record type. The two sides
 * therefore meet only when both the kind of operation and the name agree.
 */
#include "Packages/ZuvoEventBus/EventTransmittable.h"

namespace zuvo {

namespace {

/// Keeps only the events of `E` named `name` and hands `payload(event)` to `receive`.
template <class E, class Receive, class Payload>
std::function<void(const E&)> named(std::string name, Receive receive, Payload payload) {
    // The closure owns the name and the callback, because it is kept by the registration after
    // this call has returned.
    return [name = std::move(name), receive = std::move(receive), payload](const E& event) {
        // A receiver of data named "play" runs for a `DataBusEvent` "play", but not for "Play",
        // and not for a `NamedBusEvent` "play", which is routed elsewhere.
        if (event.name == name) payload(receive, event);
    };
}

const auto nothing = [](const std::function<void()>& receive, const NamedBusEvent&) { receive(); };
// The callback gets a reference into the event, so a receiver that needs the values after it
// returns must copy them.
const auto params = [](const auto& receive, const ParamsBusEvent& event) { receive(event.params); };
const auto data = [](const auto& receive, const DataBusEvent& event) { receive(event.data); };
const auto argument = [](const auto& receive, const SingleParamBusEvent& event) { receive(event.argument); };

}  // namespace

// Wrapping the name in a record selects the typed `send`; passing the string on would call this
// overload again.
void EventTransmittable::send(std::string name) { send(NamedBusEvent(std::move(name))); }

AnyCancellable EventTransmittable::receive(std::string name, std::function<void()> perform) {
    return receive<NamedBusEvent>(named<NamedBusEvent>(std::move(name), std::move(perform), nothing));
}

AnyCancellable EventTransmittable::receive(std::string name, dispatch::Queue& scheduler, std::function<void()> action) {
    // The filter is part of the action, so names are compared on `scheduler` and not inside the
    // sender's call.
    return receive<NamedBusEvent>(scheduler, named<NamedBusEvent>(std::move(name), std::move(action), nothing));
}

void EventTransmittable::sendParams(std::string name, BusEventParams values) {
    send(ParamsBusEvent(std::move(name), std::move(values)));
}

AnyCancellable EventTransmittable::receiveParams(std::string name,
                                                 std::function<void(const BusEventParams&)> perform) {
    return receive<ParamsBusEvent>(named<ParamsBusEvent>(std::move(name), std::move(perform), params));
}

AnyCancellable EventTransmittable::receiveParams(std::string name, dispatch::Queue& scheduler,
                                                 std::function<void(const BusEventParams&)> action) {
    return receive<ParamsBusEvent>(scheduler, named<ParamsBusEvent>(std::move(name), std::move(action), params));
}

void EventTransmittable::sendData(std::string name, BusEventData bytes) {
    send(DataBusEvent(std::move(name), std::move(bytes)));
}

// Bytes sent without a name reach the receivers registered under `commonDataName`; there is no
// receive without a name.
void EventTransmittable::sendData(BusEventData bytes) { sendData(commonDataName, std::move(bytes)); }

AnyCancellable EventTransmittable::receiveData(std::string name, std::function<void(const BusEventData&)> perform) {
    return receive<DataBusEvent>(named<DataBusEvent>(std::move(name), std::move(perform), data));
}

AnyCancellable EventTransmittable::receiveData(std::string name, dispatch::Queue& scheduler,
                                               std::function<void(const BusEventData&)> action) {
    return receive<DataBusEvent>(scheduler, named<DataBusEvent>(std::move(name), std::move(action), data));
}

// The receiver must ask for the exact type stored here: a string literal is held as `const char*`,
// so casting it to `std::string` fails.
void EventTransmittable::sendArgument(std::string name, std::any value) {
    send(SingleParamBusEvent(std::move(name), std::move(value)));
}

AnyCancellable EventTransmittable::receiveArgument(std::string name, std::function<void(const std::any&)> perform) {
    return receive<SingleParamBusEvent>(named<SingleParamBusEvent>(std::move(name), std::move(perform), argument));
}

AnyCancellable EventTransmittable::receiveArgument(std::string name, dispatch::Queue& scheduler,
                                                   std::function<void(const std::any&)> action) {
    return receive<SingleParamBusEvent>(scheduler,
                                        named<SingleParamBusEvent>(std::move(name), std::move(action), argument));
}

}  // namespace zuvo
