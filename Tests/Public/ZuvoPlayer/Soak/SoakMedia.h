#pragma once

#include "Public/ZuvoPlayer/ZuvoPlayer.h"
#include "Support/HttpTestServer.h"

#include <array>
#include <string>

namespace zuvo::soak {

class SoakRandom;

/// The ways the storm loads content.
enum class Source {
    /// The three-quality HLS stream, by hash through the content service.
    hlsByHash,
    /// The same stream as the host's own HLS content.
    hlsContent,
    /// The 5.6 s MP4 file.
    mp4,
    /// The 2 s MP4 file, looping.
    loop,
};

constexpr std::array<Source, 4> allSources{Source::hlsByHash, Source::hlsContent, Source::mp4, Source::loop};

const char* name(Source source);
/// The length of the source's media in seconds (the loop's one pass).
double length(Source source);

/// The sample media and a content service on a local HTTP server, and the loads of each source.
class SoakMedia {
public:
    SoakMedia();

    /// Loads `source` the way a host would, with options drawn from `random` (autoplay, start
    /// position, preferred quality, `loadContent` or `loadProvider`); returns what it did.
    std::string load(ZuvoPlayer& player, Source source, SoakRandom& random) const;
    /// Loads `source` from its start with autoplay.
    void loadPlaying(ZuvoPlayer& player, Source source) const;
    /// Lets the server forget the requests it recorded (before a memory sample).
    void forgetRequests() { server_.forgetRequests(); }

private:
    Url media(const std::string& path) const;
    ContentType content(Source source, bool flag) const;
    ProviderPtr provider(Source source, bool flag) const;

    test::HttpTestServer server_;
};

}  // namespace zuvo::soak
