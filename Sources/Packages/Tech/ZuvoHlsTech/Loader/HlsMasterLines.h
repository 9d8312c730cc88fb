#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Core/Url/Url.h"

namespace zuvo {

/// The lines of a master playlist that say which media a variant plays: each variant's
/// EXT-X-STREAM-INF line with its URI line, and each EXT-X-MEDIA rendition, as written. Used to
/// tell audio-only variants apart and to write the master of one variant with its renditions.
class HlsMasterLines {
public:
    struct Rendition {
        std::string line;
        std::string type;
        std::string groupId;
        std::string name;
        std::string language;
        bool isDefault = false;
        std::optional<std::string> uri;
    };
    /// A variant's lines are views of the text parsed (a master may have many variants).
    struct Variant {
        std::string_view line;
        std::string_view uri;
        std::optional<std::string> codecs;
        bool hasResolution = false;
        /// GROUP-ID named by each rendition attribute (AUDIO, VIDEO, SUBTITLES, CLOSED-CAPTIONS).
        std::vector<std::pair<std::string, std::string>> groups;
    };

    /// The lines of `text`, which must outlive them: the variants' lines are views of it.
    static HlsMasterLines parse(std::string_view text);

    // The look-ups refer to the lines held: a copy would refer to the original's.
    HlsMasterLines(const HlsMasterLines&) = delete;
    HlsMasterLines& operator=(const HlsMasterLines&) = delete;
    HlsMasterLines(HlsMasterLines&&) = default;
    HlsMasterLines& operator=(HlsMasterLines&&) = default;

    const std::vector<Variant>& variants() const { return variants_; }
    const std::vector<Rendition>& renditions() const { return renditions_; }
    /// The first variant whose URI line is `uri`, as written.
    const Variant* variant(std::string_view uri) const;
    /// The same, the variant at `hint` (its place among the variants) compared first: in a large
    /// master a look-up misses the cache.
    const Variant* variant(std::string_view uri, std::size_t hint) const;
    /// The renditions of the groups `variant` names, in file order.
    std::vector<const Rendition*> renditionsOf(const Variant& variant) const;
    /// Carries no picture: its CODECS name only audio codecs; or, without a video codec named,
    /// its URI is an audio rendition's, or it lacks the RESOLUTION that other variants have.
    bool isAudioOnly(const Variant& variant) const;

    /// A master of `variant` alone, playing `variantUrl`, with the session lines that apply to
    /// all of it (EXTM3U, version, independent segments, start) and the renditions of the groups
    /// it names, their URIs joined to `masterUrl`. Empty when none of those renditions has a URI:
    /// the variant's own playlist then plays the same.
    std::string oneVariantMaster(const Variant& variant, const Url& variantUrl, const Url& masterUrl) const;

    /// `text` without the variants (EXT-X-STREAM-INF line and URI line) whose URI is in `uris`.
    static std::string removingVariants(std::string_view text, const std::set<std::string, std::less<>>& uris);

    /// `text` with the audio renditions named `name` in `language` as the default of their
    /// groups and every other audio rendition not; all other bytes stay.
    static std::string choosingAudio(std::string_view text, std::string_view name, std::string_view language);

private:
    /// The look-ups over the lines, so that large masters cost linear time.
    void index();

    std::vector<std::string> sessionLines_;
    std::vector<Variant> variants_;
    std::vector<Rendition> renditions_;
    HlsMasterLines() = default;

    /// Views of the variants' URIs, which stay where they are when the lines are moved.
    std::unordered_map<std::string_view, std::size_t> variantByUri_;
    std::vector<bool> firstOfItsUri_;  // per variant
    std::map<std::pair<std::string, std::string>, std::vector<std::size_t>> renditionsByGroup_;
    std::unordered_set<std::string_view> audioRenditionUris_;  // views of the renditions' URIs
    bool anyResolution_ = false;
};

}  // namespace zuvo
