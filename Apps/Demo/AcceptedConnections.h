#pragma once

namespace zuvo::demo {

/// Shuts down every connection this process accepted on `port` of 127.0.0.1, so that a server
/// thread waiting on an idle keep-alive connection sees it end at once. Connections this process
/// opened to that port (its own clients) are left alone.
void shutDownAcceptedConnections(int port);

}  // namespace zuvo::demo
