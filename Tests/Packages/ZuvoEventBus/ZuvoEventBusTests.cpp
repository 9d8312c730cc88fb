/*
 * Shows how the event bus routes: the record type picks the listener, and the name then picks the
 * receivers behind it. A receiver without a queue runs inside the send, one with a queue on a
 * later turn. A registration lasts as long as the handle it returned, so handles that look unused
 * are kept in locals on purpose.
 */
#include "Packages/ZuvoEventBus/ZuvoEventBus.h"
#include "Support/VirtualTimeTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zuvo {
namespace {

class ZuvoEventBusTests : public test::VirtualTimeTest {
protected:
    // Each test gets a new fixture and with it a new bus, so listener counts start from zero.
    ZuvoEventBus bus{"bus-1"};
    std::vector<std::string> log;
};

TEST_F(ZuvoEventBusTests, AnEventSentBeforeAnyReceiverRegisteredReachesNobodyNowOrLater) {
    // The bus does not store events: this true has no receiver and is lost. The single entry
    // logged at the end comes from the false sent after registration.
    bus.sendArgument("ZuvoBlackoutPlugin.Panel.isVisible", true);
    auto handle = bus.receiveArgument("ZuvoBlackoutPlugin.Panel.isVisible", dispatch::mainQueue(),
                                      [&](const std::any&) { log.push_back("late"); });
    runUntilIdle();
    EXPECT_TRUE(log.empty());
    bus.sendArgument("ZuvoBlackoutPlugin.Panel.isVisible", false);
    runUntilIdle();
    EXPECT_EQ(log, std::vector<std::string>{"late"});
}

TEST_F(ZuvoEventBusTests, ReceiversOfOneRecordTypeGetOnlyTheirNameAndShareOneListener) {
    auto margin = bus.receiveArgument("ZuvoSubtitlePlugin.BottomPanel.margin", [&](const std::any& value) {
        // any_cast needs the exact type that was sent. The 12.0 below is a double; sending the
        // integer 12 would make this cast throw.
        log.push_back("margin " + std::to_string(std::any_cast<double>(value)));
    });
    auto visible = bus.receiveArgument("ZuvoBlackoutPlugin.Panel.isVisible", [&](const std::any& value) {
        log.push_back(std::string("visible ") + (std::any_cast<bool>(value) ? "yes" : "no"));
    });
    // Names are compared with case, so this receiver stays silent although its name differs from
    // the one above in nothing else.
    auto wrongCase = bus.receiveArgument("zuvoblackoutplugin.panel.isvisible", [&](const std::any&) {
        log.push_back("wrong case");
    });
    bus.sendArgument("ZuvoSubtitlePlugin.BottomPanel.margin", 12.0);
    bus.sendArgument("ZuvoBlackoutPlugin.Panel.isVisible", true);
    EXPECT_EQ(log, (std::vector<std::string>{"margin 12.000000", "visible yes"}));
    // Three receivers but one listener, because they all wait for the same record type and differ
    // just in name.
    ASSERT_EQ(bus.listenersRegistry().listeners.size(), 1u);
    EXPECT_EQ(bus.listenersRegistry().listeners[0]->eventType, std::type_index(typeid(SingleParamBusEvent)));
}

TEST_F(ZuvoEventBusTests, EachRecordKindReachesOnlyItsOwnReceiversWithItsPayload) {
    // The four receivers share the name on purpose: what keeps them apart is the record type
    // behind each method.
    auto named = bus.receive("tick", [&] { log.push_back("named"); });
    auto params = bus.receiveParams("tick", [&](const BusEventParams& p) {
        log.push_back("params " + std::any_cast<std::string>(p.at("key")));
    });
    auto data = bus.receiveData("tick", [&](const BusEventData& d) { log.push_back("data " + std::to_string(d.size())); });
    auto argument = bus.receiveArgument("tick", [&](const std::any& a) {
        log.push_back("argument " + std::to_string(std::any_cast<int>(a)));
    });
    bus.sendArgument("tick", 7);
    bus.sendData("tick", {1, 2, 3});
    // The explicit std::string matters: a plain literal would be stored as a character pointer,
    // and the receiver's cast to std::string would throw.
    bus.sendParams("tick", {{"key", std::string("v")}});
    bus.send("tick");
    EXPECT_EQ(log, (std::vector<std::string>{"argument 7", "data 3", "params v", "named"}));
    EXPECT_EQ(bus.listenersRegistry().listeners.size(), 4u);
}

TEST_F(ZuvoEventBusTests, DataWithoutANameTravelsAsCommon) {
    std::vector<std::uint8_t> received;
    auto common = bus.receiveData("COMMON", [&](const BusEventData& d) { received = d; });
    std::vector<std::string> names;
    // Receiving by record type, without a name, gives access to the whole event, so the name
    // filled in by the bus can be checked.
    auto raw = bus.receive<DataBusEvent>([&](const DataBusEvent& e) { names.push_back(e.name); });
    bus.sendData({9, 8});
    EXPECT_EQ(received, (std::vector<std::uint8_t>{9, 8}));
    EXPECT_EQ(names, std::vector<std::string>{"COMMON"});
}

TEST_F(ZuvoEventBusTests, AScheduledReceiverRunsAfterTheSendReturnedAndASynchronousOneInsideIt) {
    // Registered first yet logged last: for this receiver, the send just queues the delivery.
    auto later = bus.receive("go", dispatch::mainQueue(), [&] { log.push_back("scheduled"); });
    auto now = bus.receive("go", [&] { log.push_back("synchronous"); });
    bus.send("go");
    log.push_back("send returned");
    runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"synchronous", "send returned", "scheduled"}));
}

TEST_F(ZuvoEventBusTests, DroppingAHandleStopsOnlyThatReceiverEvenForQueuedDeliveries) {
    auto kept = bus.receive("go", [&] { log.push_back("kept"); });
    // Held by pointer so that the test can end the registration at a chosen moment and not at the
    // end of the scope.
    auto dropped = std::make_unique<AnyCancellable>(bus.receive("go", [&] { log.push_back("dropped"); }));
    auto queued = std::make_unique<AnyCancellable>(
        bus.receive("go", dispatch::mainQueue(), [&] { log.push_back("queued"); }));
    dropped.reset();
    bus.send("go");
    // By now the delivery is already waiting in the main queue. Dropping the handle must still
    // stop it, so cancelling affects more than future sends.
    queued.reset();
    runUntilIdle();
    EXPECT_EQ(log, std::vector<std::string>{"kept"});
    EXPECT_EQ(bus.listenersRegistry().listeners.size(), 1u);
}

struct CustomEvent : BusEventRepresentable {
    int value = 0;
};
// Adds nothing but a type of its own, which is enough to change where the bus sends it.
struct DerivedEvent final : CustomEvent {};

TEST_F(ZuvoEventBusTests, RoutingIsByTheExactRecordType) {
    std::vector<int> custom;
    auto customHandle = bus.receive<CustomEvent>([&](const CustomEvent& e) { custom.push_back(e.value); });
    auto namedHandle = bus.receive("x", [&] { log.push_back("named"); });
    DerivedEvent derived;
    derived.value = 2;
    // The derived event does not fall back to receivers of its base type. Its value 2 is therefore
    // missing from the result, and just the 5 sent as CustomEvent arrives.
    bus.send(derived);
    CustomEvent event;
    event.value = 5;
    bus.send(event);
    EXPECT_EQ(custom, std::vector<int>{5});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(bus.id(), "bus-1");
}

}  // namespace
}  // namespace zuvo
