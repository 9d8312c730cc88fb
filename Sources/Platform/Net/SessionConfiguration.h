#pragma once

#include <cstdint>

namespace zuvo::net {

/// The default longest body a transfer holds in memory: far above any playlist, content
/// description or subtitle file, yet it keeps a runaway answer from taking the process down.
inline constexpr std::uint64_t defaultMaximumBodyBytes = 64ull * 1024 * 1024;

/// How a session's transfers behave. Time-outs are in seconds; zero or less means none.
struct SessionConfiguration {
    static SessionConfiguration defaultConfiguration() { return {}; }

    /// The longest a transfer may go without a byte moving, connecting included. A request's own
    /// `timeoutInterval` shortens it.
    double timeoutIntervalForRequest = 60;
    /// The longest a whole transfer may take, waiting for connectivity and redirects included.
    double timeoutIntervalForResource = 7 * 24 * 3600;
    /// When set, a transfer whose connection cannot be made keeps trying (with growing pauses)
    /// until its resource time-out, instead of failing at once.
    bool waitsForConnectivity = false;
    /// The longest answer body a transfer keeps, in bytes (after any content decoding); zero
    /// means none. A longer one stops the transfer as soon as it passes the limit (or at once,
    /// when its announced length does) with `NetError::Code::dataLengthExceedsMaximum`. A
    /// request's own `maximumBodyBytes` lowers it.
    std::uint64_t maximumBodyBytes = defaultMaximumBodyBytes;
};

}  // namespace zuvo::net
