#pragma once

#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

#include "Core/ZuvoFoundation/Geometry/Size.h"
#include "Core/Url/Url.h"
#include "Core/ZuvoFoundation/TaggedUnion.h"

namespace zuvo {

/// One playable quality of an HLS stream, as the content loader finds it.
struct HlsQualityRecord {
    /// What to play: the master playlist itself (adaptive), or one fixed variant.
    class RecordType : public TaggedUnion<RecordType> {
    public:
        /// The master playlist, with `data` the rewritten master that the engine serves to the
        /// media player in place of a fresh download.
        struct Auto {
            Url url;
            std::vector<std::uint8_t> data;
            friend bool operator==(const Auto&, const Auto&) = default;
        };
        /// One variant's media playlist. When the variant names renditions (a separate audio
        /// group), `master` is a master of this variant alone with those renditions, all URIs
        /// absolute, which the engine serves in place of the media playlist; empty otherwise.
        struct Playlist {
            Url url;
            std::vector<std::uint8_t> master;
            friend bool operator==(const Playlist&, const Playlist&) = default;
        };

        static RecordType auto_(Url url, std::vector<std::uint8_t> data) {
            return RecordType(Auto{std::move(url), std::move(data)});
        }
        static RecordType playlist(Url url, std::vector<std::uint8_t> master = {}) {
            return RecordType(Playlist{std::move(url), std::move(master)});
        }

        /// The URL of either case.
        const Url& url() const {
            return is<Auto>() ? get<Auto>()->url : get<Playlist>()->url;
        }

        friend bool operator==(const RecordType& a, const RecordType& b) { return a.cases_ == b.cases_; }

    private:
        using Storage = std::variant<Auto, Playlist>;
        explicit RecordType(Storage storage) : cases_(std::move(storage)) {}
        static constexpr std::string_view caseNames[] = {"auto", "playlist"};
        friend TaggedUnion<RecordType>;
        Storage cases_;
    };

    RecordType type;
    /// Bits per second; 0 for the automatic record.
    std::int64_t bandwidth = 0;
    /// 0 x 0 for the automatic record or when unknown.
    Size resolution;

    friend bool operator==(const HlsQualityRecord&, const HlsQualityRecord&) = default;
};

}  // namespace zuvo
