#include "Platform/Net/Session.h"

#include "Core/Dispatch/MainQueue.h"
#include "Core/Dispatch/SerialQueue.h"
#include "Platform/Net/NetworkThread.h"
#include "Platform/Net/SessionCore.h"

#include <thread>

namespace zuvo::net {
namespace {

/// A session's own serial queue. Its last owner may be a block running on it (a completion that
/// held the session) or the network thread; joining the queue's worker there would deadlock or
/// stall every transfer, so the queue is then destroyed on a short-lived thread of its own.
std::shared_ptr<dispatch::Queue> makeSessionQueue(const char* label) {
    return std::shared_ptr<dispatch::SerialQueue>(
        new dispatch::SerialQueue(label), [](dispatch::SerialQueue* queue) {
            if (queue->isCurrent() || NetworkThread::isCurrentThread()) {
                std::thread([queue] { delete queue; }).detach();
            } else {
                delete queue;
            }
        });
}

}  // namespace

std::shared_ptr<Session> Session::shared() {
    // Never destroyed: tasks may still be in flight while the process exits.
    static auto* session = new std::shared_ptr<Session>(new Session(
        std::make_shared<SessionCore>(SessionConfiguration::defaultConfiguration(),
                                      makeSessionQueue("zuvo.net.shared")),
        true, SessionEnding::invalidateAndCancel));
    return *session;
}

std::shared_ptr<Session> Session::create(SessionConfiguration configuration,
                                         std::shared_ptr<dispatch::Queue> callbackQueue, SessionEnding ending) {
    if (!callbackQueue) callbackQueue = makeSessionQueue("zuvo.net.session");
    return std::shared_ptr<Session>(new Session(
        std::make_shared<SessionCore>(configuration, std::move(callbackQueue)), false, ending));
}

Session::Session(std::shared_ptr<SessionCore> core, bool isShared, SessionEnding ending)
    : core_(std::move(core)), isShared_(isShared), ending_(ending) {}

Session::~Session() {
    // Running tasks hold the core (configuration and callback queue), so in the finishing mode
    // they complete after the session object is gone.
    if (ending_ == SessionEnding::finishTasksAndInvalidate) {
        core_->finishTasksAndInvalidate();
    } else {
        core_->invalidateAndCancel();
    }
}

DataTaskPtr Session::dataTask(Request request, DataTask::Completion completion) {
    auto task = std::make_shared<DataTask>(core_, std::move(request), std::move(completion));
    core_->track(task);
    return task;
}

DataTaskPtr Session::dataTask(const Url& url, DataTask::Completion completion) {
    return dataTask(Request(url), std::move(completion));
}

const SessionConfiguration& Session::configuration() const { return core_->configuration(); }

dispatch::Queue& Session::callbackQueue() const { return core_->callbackQueue(); }

void Session::invalidateAndCancel() {
    if (!isShared_) core_->invalidateAndCancel();
}

void Session::finishTasksAndInvalidate() {
    if (!isShared_) core_->finishTasksAndInvalidate();
}

std::shared_ptr<dispatch::Queue> mainCallbackQueue() {
    return std::shared_ptr<dispatch::Queue>(&dispatch::mainQueue(), [](dispatch::Queue*) {});
}

}  // namespace zuvo::net
