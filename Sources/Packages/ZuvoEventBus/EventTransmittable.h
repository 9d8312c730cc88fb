#pragma once

#include "Packages/ZuvoEventBus/BusEvents.h"
#include "Core/Dispatch/Queue.h"
#include "Core/ZuvoFoundation/Combine/AnyCancellable.h"

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace zuvo {

/// The side of an event bus that plugins see. Events are routed by their record type; the
/// named operations below filter by name on the receiving side (exact, case-sensitive).
/// Registering and sending happen on the main queue.
class EventTransmittable {
public:
    using Action = std::function<void(const BusEventRepresentable&)>;

    virtual ~EventTransmittable() = default;

    /// Delivers the event at once to the receivers of its record type registered now.
    virtual void send(BusEventPtr event) = 0;
    /// `action` runs synchronously inside each send of an event whose type is `eventType`.
    virtual AnyCancellable receive(std::type_index eventType, Action action) = 0;
    /// `action` runs later on `scheduler`, never inside the sender's call. The scheduler
    /// must outlive the handle (the main queue always does).
    virtual AnyCancellable receive(std::type_index eventType, dispatch::Queue& scheduler, Action action) = 0;

    template <class E>
        requires std::derived_from<E, BusEventRepresentable>
    void send(E event) {
        send(std::make_shared<const E>(std::move(event)));
    }

    template <class E>
        requires std::derived_from<E, BusEventRepresentable>
    AnyCancellable receive(std::function<void(const E&)> perform) {
        return receive(typeid(E), typed(std::move(perform)));
    }
    template <class E>
        requires std::derived_from<E, BusEventRepresentable>
    AnyCancellable receive(dispatch::Queue& scheduler, std::function<void(const E&)> action) {
        return receive(typeid(E), scheduler, typed(std::move(action)));
    }

    /// A `NamedBusEvent`.
    void send(std::string name);
    AnyCancellable receive(std::string name, std::function<void()> perform);
    AnyCancellable receive(std::string name, dispatch::Queue& scheduler, std::function<void()> action);

    /// A `ParamsBusEvent`; the receiver gets the parameters.
    void sendParams(std::string name, BusEventParams params);
    AnyCancellable receiveParams(std::string name, std::function<void(const BusEventParams&)> perform);
    AnyCancellable receiveParams(std::string name, dispatch::Queue& scheduler,
                                 std::function<void(const BusEventParams&)> action);

    /// A `DataBusEvent`; without a name it is named "COMMON".
    void sendData(std::string name, BusEventData data);
    void sendData(BusEventData data);
    AnyCancellable receiveData(std::string name, std::function<void(const BusEventData&)> perform);
    AnyCancellable receiveData(std::string name, dispatch::Queue& scheduler,
                               std::function<void(const BusEventData&)> action);

    /// A `SingleParamBusEvent`; the receiver gets the untyped argument.
    void sendArgument(std::string name, std::any argument);
    AnyCancellable receiveArgument(std::string name, std::function<void(const std::any&)> perform);
    AnyCancellable receiveArgument(std::string name, dispatch::Queue& scheduler,
                                   std::function<void(const std::any&)> action);

    static inline const std::string commonDataName = "COMMON";

private:
    template <class E>
    static Action typed(std::function<void(const E&)> perform) {
        return [perform = std::move(perform)](const BusEventRepresentable& event) {
            if (auto* e = dynamic_cast<const E*>(&event)) perform(*e);
        };
    }
};

using EventTransmittablePtr = std::shared_ptr<EventTransmittable>;

}  // namespace zuvo
