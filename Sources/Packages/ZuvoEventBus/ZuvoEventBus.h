#pragma once

#include "Packages/ZuvoEventBus/EventTransmittable.h"
#include "Core/ZuvoFoundation/Combine/PassthroughSubject.h"

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace zuvo {

/// A player's event bus. It has no queue of its own: a send reaches, at once, the receivers of
/// the event's record type registered at that moment; an event nobody listens for is dropped.
/// One listener per record type is made on the first `receive` of that type and kept for the
/// bus's life; dropping a receiver's handle ends only that receiver's deliveries. Not
/// synchronised: register and send on the main queue.
class ZuvoEventBus final : public EventTransmittable {
public:
    /// The routing point of one record type.
    class EventListener {
    public:
        explicit EventListener(std::type_index eventType);

        /// A fresh UUID string; not used for lookup.
        const std::string id;
        const std::type_index eventType;
        const std::shared_ptr<PassthroughSubject<BusEventPtr>> publisher;

        /// Synchronous delivery of every value of `eventType`.
        AnyCancellable registerAction(Action action) const;
        /// Delivery moved onto `scheduler`.
        AnyCancellable registerAction(dispatch::Queue& scheduler, Action action) const;

    private:
        std::function<void(const BusEventPtr&)> deliver(Action action) const;
    };

    /// The listeners in registration order; it only grows.
    class ListenersRegistry {
    public:
        std::vector<std::shared_ptr<EventListener>> listeners;
    };

    explicit ZuvoEventBus(std::string id);

    const std::string& id() const { return id_; }
    const ListenersRegistry& listenersRegistry() const { return listenersRegistry_; }

    using EventTransmittable::receive;
    using EventTransmittable::send;

    void send(BusEventPtr event) override;
    AnyCancellable receive(std::type_index eventType, Action action) override;
    AnyCancellable receive(std::type_index eventType, dispatch::Queue& scheduler, Action action) override;

private:
    /// First listener of exactly `eventType`, in registration order.
    std::shared_ptr<EventListener> listener(std::type_index eventType) const;
    std::shared_ptr<EventListener> getOrCreateListener(std::type_index eventType);
    std::shared_ptr<EventListener> create(std::type_index eventType);

    ListenersRegistry listenersRegistry_;
    std::string id_;
};

}  // namespace zuvo
