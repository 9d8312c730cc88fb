/*
 * Routes each sent event by its exact type to one listener, whose publisher hands it to the
 * registered actions. Receiving creates a missing listener, while sending only looks one up, so a
 * send never grows the registry.
 */
#include "Packages/ZuvoEventBus/ZuvoEventBus.h"

#include "Core/ZuvoFoundation/Extensions/UUID.h"

#include <typeinfo>

namespace zuvo {

ZuvoEventBus::EventListener::EventListener(std::type_index eventType)
    : id(makeUUIDString()), eventType(eventType), publisher(PassthroughSubject<BusEventPtr>::create()) {}

std::function<void(const BusEventPtr&)> ZuvoEventBus::EventListener::deliver(Action action) const {
    // The closure holds its own copy of the type and the action instead of `this`, so a
    // subscription does not depend on the listener object.
    return [type = eventType, action = std::move(action)](const BusEventPtr& event) {
        if (event && std::type_index(typeid(*event)) == type) action(*event);
    };
}

AnyCancellable ZuvoEventBus::EventListener::registerAction(Action action) const {
    return publisher->eraseToAnyPublisher().sink(deliver(std::move(action)));
}

AnyCancellable ZuvoEventBus::EventListener::registerAction(dispatch::Queue& scheduler, Action action) const {
    // `receiveOn` comes before `sink`, so both the type check and the action run on `scheduler`.
    return publisher->eraseToAnyPublisher().receiveOn(scheduler).sink(deliver(std::move(action)));
}

ZuvoEventBus::ZuvoEventBus(std::string id) : id_(std::move(id)) {}

void ZuvoEventBus::send(BusEventPtr event) {
    if (!event) return;
    // The search has finished and `target` shares ownership before delivery starts, so an action
    // that registers a new type can grow the vector without disturbing this send.
    if (auto target = listener(typeid(*event))) target->publisher->send(event);
}

AnyCancellable ZuvoEventBus::receive(std::type_index eventType, Action action) {
    return getOrCreateListener(eventType)->registerAction(std::move(action));
}

AnyCancellable ZuvoEventBus::receive(std::type_index eventType, dispatch::Queue& scheduler, Action action) {
    return getOrCreateListener(eventType)->registerAction(scheduler, std::move(action));
}

std::shared_ptr<ZuvoEventBus::EventListener> ZuvoEventBus::listener(std::type_index eventType) const {
    for (const auto& candidate : listenersRegistry_.listeners) {
        if (candidate->eventType == eventType) return candidate;
    }
    return nullptr;
}

std::shared_ptr<ZuvoEventBus::EventListener> ZuvoEventBus::getOrCreateListener(std::type_index eventType) {
    if (auto existing = listener(eventType)) return existing;
    return create(eventType);
}

std::shared_ptr<ZuvoEventBus::EventListener> ZuvoEventBus::create(std::type_index eventType) {
    auto made = std::make_shared<EventListener>(eventType);
    listenersRegistry_.listeners.push_back(made);
    return made;
}

}  // namespace zuvo
