#pragma once

namespace zuvo {

/// What trying again can do about an error: tells a stall or a passing failure, which a retry
/// or another attempt may get past, from a dead resource, which fails the same way every time.
enum class Recoverability {
    /// Dead: the resource is missing, refused or unusable, or the work was cancelled.
    fatal,
    /// No connection could be made (the host is unknown or unreachable, or refused it): the
    /// same request may succeed once the network is back.
    connectivity,
    /// The peer was reached but failed for now (a server error, a stall, a connection lost
    /// midway, no answer in time): a later attempt may succeed.
    transient,
};

/// The class of a failed HTTP answer: a server error (5xx), a request time-out (408) or a
/// request refused for its rate (429) may pass; every other status stays as it is.
constexpr Recoverability httpStatusRecoverability(int status) {
    bool passing = (status >= 500 && status < 600) || status == 408 || status == 429;
    return passing ? Recoverability::transient : Recoverability::fatal;
}

}  // namespace zuvo
