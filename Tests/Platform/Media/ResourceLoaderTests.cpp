/*
 * Drives a resource loader through delegates that answer at once, decline, answer late from
 * another thread, stay silent or block, and checks what the caller gets back. load() waits for the
 * outcome in one call, while start() hands back the request so that a test can act before it
 * waits. A delegate claims a request by returning true, feeds it bytes through its data request
 * and ends it with finishLoading(). The last two tests are about lifetime: a loader dropped in the
 * middle of an answer must still free its queue, and a loader must not keep its delegate alive.
 */
#include "Core/Dispatch/SerialQueue.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/ResourceLoader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace zuvo::media {
namespace {

using namespace std::chrono_literals;

std::vector<std::uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

/// Answers requests in its scheme from memory, like the HLS engine's master-playlist loader.
class MemoryDelegate : public ResourceLoaderDelegate {
public:
    MemoryDelegate(std::string scheme, std::string body) : scheme_(std::move(scheme)), body_(std::move(body)) {}

    bool shouldWaitForLoadingOfRequestedResource(ResourceLoader&, const std::shared_ptr<LoadingRequest>& request) override {
        ++asked;
        // The url is tested before its scheme is read. Returning false declines the request, and
        // the loader turns that into a failure for the caller.
        if (!request->url() || request->url()->scheme() != scheme_) return false;
        // The body goes in before finishLoading(), since bytes given to a finished request are
        // dropped.
        if (auto* data = request->dataRequest()) data->respond(bytes(body_));
        request->finishLoading();
        return true;
    }

    // Atomic because the delegate may be asked on its queue's thread while the test thread reads
    // the count.
    std::atomic<int> asked{0};

private:
    std::string scheme_;
    std::string body_;
};

// MemoryDelegate matches on the scheme alone, so the host and path here play no part in its
// answer.
const Url customUrl = *Url::fromString("tech.zuvo.custom.scheme://127.0.0.1/master.m3u8");

TEST(ResourceLoaderTests, TheDelegateAnswersFromMemoryOnItsQueue) {
    auto loader = ResourceLoader::create();
    EXPECT_EQ(loader->scheme(), "");
    auto delegate = std::make_shared<MemoryDelegate>("tech.zuvo.custom.scheme", "#EXTM3U\n");
    auto queue = std::make_shared<dispatch::SerialQueue>("test.delegate");
    loader->setDelegate(delegate, "tech.zuvo.custom.scheme", queue);
    EXPECT_EQ(loader->scheme(), "tech.zuvo.custom.scheme");
    auto result = loader->load(customUrl, 2000ms);
    ASSERT_TRUE(result.isSuccess()) << result.error()->description();
    EXPECT_EQ(result.value(), bytes("#EXTM3U\n"));
    // Every request gets the same bytes.
    EXPECT_EQ(loader->load(customUrl, 2000ms).value(), bytes("#EXTM3U\n"));
    // Two loads of one url ask the delegate twice, so the first answer is not reused for the
    // second.
    EXPECT_EQ(delegate->asked, 2);
}

TEST(ResourceLoaderTests, ADeclinedRequestOrAMissingDelegateFails) {
    auto loader = ResourceLoader::create();
    auto none = loader->load(customUrl, 2000ms);
    ASSERT_TRUE(none.isFailure());
    // The result carries its error as a base type, so it is cast down to reach the code.
    EXPECT_EQ(std::dynamic_pointer_cast<const MediaError>(none.error())->code(), MediaError::Code::resourceLoader);

    auto delegate = std::make_shared<MemoryDelegate>("other.scheme", "x");
    // The loader is set up for the custom scheme but this delegate accepts only "other.scheme", so
    // the request reaches it and is declined there.
    loader->setDelegate(delegate, "tech.zuvo.custom.scheme");
    auto declined = loader->load(customUrl, 2000ms);
    ASSERT_TRUE(declined.isFailure());
    EXPECT_NE(declined.error()->description().find("declined"), std::string::npos);
}

TEST(ResourceLoaderTests, AnAnswerMayComeLaterFromAnotherThreadAndASilentDelegateTimesOut) {
    class LateDelegate : public ResourceLoaderDelegate {
    public:
        bool shouldWaitForLoadingOfRequestedResource(ResourceLoader&, const std::shared_ptr<LoadingRequest>& r) override {
            // Claims the request and then never answers, which leaves the time-out of the wait as
            // its only end.
            if (silent) return true;
            // The lambda copies the shared pointer, so the request stays alive for the detached
            // thread after this method has returned.
            std::thread([r] {
                std::this_thread::sleep_for(20ms);
                r->dataRequest()->respond(bytes("ab"));
                r->dataRequest()->respond(bytes("cd"));
                r->finishLoading();
                r->dataRequest()->respond(bytes("ignored after finishing"));
            }).detach();
            return true;
        }
        bool silent = false;
    };
    auto loader = ResourceLoader::create();
    auto delegate = std::make_shared<LateDelegate>();
    loader->setDelegate(delegate, "tech.zuvo.custom.scheme");
    EXPECT_EQ(loader->load(customUrl, 2000ms).value(), bytes("abcd"));

    delegate->silent = true;
    auto request = loader->start(customUrl);
    auto result = request->wait(50ms);
    ASSERT_TRUE(result.isFailure());
    // Running out of time finishes the request with a failure, and that first outcome stands: the
    // finishLoading() below cannot turn it into a success.
    EXPECT_TRUE(request->isFinished());
    request->finishLoading();  // too late: the request already failed
    EXPECT_TRUE(request->result()->isFailure());
}

TEST(ResourceLoaderTests, ALoaderReleasedWhileItsDelegateAnswersLetsItsQueueGoElsewhere) {
    // The delegate holds the request until the test has dropped the loader, so the block on the
    // delegate's queue holds the last reference to the loader, which holds the queue.
    class HoldingDelegate : public ResourceLoaderDelegate {
    public:
        bool shouldWaitForLoadingOfRequestedResource(ResourceLoader&, const std::shared_ptr<LoadingRequest>& r) override {
            std::unique_lock lock(mutex);
            asked = true;
            changed.notify_all();
            // The wait gives up the mutex, so the test thread can take it to set the flag. The
            // two-second bound keeps a failing test from blocking the queue for good.
            changed.wait_for(lock, 2s, [this] { return released; });
            r->finishLoading();
            return true;
        }
        std::mutex mutex;
        std::condition_variable changed;
        bool asked = false;
        bool released = false;
    };
    auto delegate = std::make_shared<HoldingDelegate>();
    auto queue = std::make_shared<dispatch::SerialQueue>("test.holding");
    std::weak_ptr<dispatch::SerialQueue> weakQueue = queue;
    auto loader = ResourceLoader::create();
    // The queue is moved in, so the test keeps only the weak pointer and its expiry shows that
    // everyone else has let go.
    loader->setDelegate(delegate, "tech.zuvo.custom.scheme", std::move(queue));
    auto request = loader->start(customUrl);
    {
        std::unique_lock lock(delegate->mutex);
        // Dropping the loader before the delegate has been asked would not test an answer in
        // progress, so the test waits for the flag first.
        ASSERT_TRUE(delegate->changed.wait_for(lock, 2s, [&] { return delegate->asked; }));
    }
    loader.reset();
    {
        std::lock_guard lock(delegate->mutex);
        delegate->released = true;
    }
    delegate->changed.notify_all();
    EXPECT_TRUE(request->wait(2000ms).isSuccess());
    // The block lets go of the loader on another thread, perhaps after the request has finished,
    // so this polls for up to 200 times 5 ms, one second.
    for (int i = 0; i < 200 && !weakQueue.expired(); ++i) std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(weakQueue.expired()) << "the queue was never released";
}

TEST(ResourceLoaderTests, TheDelegateIsHeldWeakly) {
    auto loader = ResourceLoader::create();
    auto delegate = std::make_shared<MemoryDelegate>("tech.zuvo.custom.scheme", "x");
    loader->setDelegate(delegate, "tech.zuvo.custom.scheme");
    EXPECT_TRUE(loader->hasDelegate());
    // This was the only strong reference, so the loader's weak one is now empty and a load fails
    // as if no delegate had been set.
    delegate.reset();
    EXPECT_FALSE(loader->hasDelegate());
    EXPECT_TRUE(loader->load(customUrl, 500ms).isFailure());
}

}  // namespace
}  // namespace zuvo::media
