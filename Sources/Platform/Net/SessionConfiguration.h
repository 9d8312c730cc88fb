#pragma once

namespace zuvo::net {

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
};

}  // namespace zuvo::net
