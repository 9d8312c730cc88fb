/*
 * Collects the bytes that answer one resource request and hands them, or an error, to the thread
 * that waits. One mutex guards the state, and the first outcome (a finish, a cancel or a timeout
 * in wait) is final: later ones change nothing, and data arriving after it is dropped.
 */
#include "Platform/Media/LoadingRequest.h"

#include "Platform/Media/MediaError.h"

namespace zuvo::media {

void DataRequest::respond(const std::vector<std::uint8_t>& data) { owner_.append(data); }

LoadingRequest::LoadingRequest(std::optional<Url> url, bool withDataRequest) : url_(std::move(url)) {
    // The data request appends through a reference to this object, so it must not outlive it.
    if (withDataRequest) dataRequest_.emplace(DataRequest(*this));
}

std::shared_ptr<LoadingRequest> LoadingRequest::create(Url url, bool withDataRequest) {
    return std::make_shared<LoadingRequest>(std::move(url), withDataRequest);
}

void LoadingRequest::append(const std::vector<std::uint8_t>& data) {
    std::lock_guard lock(mutex_);
    if (isFinished_ || isCancelled_) return;
    bytes_.insert(bytes_.end(), data.begin(), data.end());
}

void LoadingRequest::finishLoading() { finish(nullptr); }

void LoadingRequest::finishLoading(ErrorPtr error) {
    // A null error is replaced by a general one, because finish takes null to mean success.
    finish(error ? std::move(error) : MediaError::make(MediaError::Code::resourceLoader, "loading request failed"));
}

void LoadingRequest::finish(ErrorPtr error) {
    {
        std::lock_guard lock(mutex_);
        if (isFinished_) return;
        isFinished_ = true;
        error_ = std::move(error);
    }
    finished_.notify_all();
}

bool LoadingRequest::isFinished() const {
    std::lock_guard lock(mutex_);
    return isFinished_;
}

bool LoadingRequest::isCancelled() const {
    std::lock_guard lock(mutex_);
    return isCancelled_;
}

void LoadingRequest::cancel() {
    {
        std::lock_guard lock(mutex_);
        // A request that already finished keeps its result, and isCancelled stays false for it.
        if (isFinished_) return;
        isCancelled_ = true;
        isFinished_ = true;
        error_ = MediaError::make(MediaError::Code::cancelled, "loading request cancelled");
    }
    finished_.notify_all();
}

Result<std::vector<std::uint8_t>, ErrorPtr> LoadingRequest::wait(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // The predicate returns at once when the outcome is already there and ignores spurious
    // wakeups. A timeout closes the request as cancelled, so a late answer cannot change the error
    // returned here.
    if (!finished_.wait_for(lock, timeout, [this] { return isFinished_; })) {
        isCancelled_ = true;
        isFinished_ = true;
        error_ = MediaError::make(MediaError::Code::resourceLoader,
                                  "no answer for " + (url_ ? url_->absoluteString() : std::string("?")));
    }
    if (error_) return Result<std::vector<std::uint8_t>, ErrorPtr>::failure(error_);
    return Result<std::vector<std::uint8_t>, ErrorPtr>::success(bytes_);
}

std::optional<Result<std::vector<std::uint8_t>, ErrorPtr>> LoadingRequest::result() const {
    std::lock_guard lock(mutex_);
    if (!isFinished_) return std::nullopt;
    if (error_) return Result<std::vector<std::uint8_t>, ErrorPtr>::failure(error_);
    return Result<std::vector<std::uint8_t>, ErrorPtr>::success(bytes_);
}

}  // namespace zuvo::media
