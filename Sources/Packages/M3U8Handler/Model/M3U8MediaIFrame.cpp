/*
 * Builds an I-frame stream from the attributes of its tag; both public overloads wrap their
 * container in a lookup and share one template, so the defaults cannot differ between them.
 */
#include "Packages/M3U8Handler/Model/M3U8MediaIFrame.h"

#include "Packages/M3U8Handler/Parser/M3U8Values.h"

namespace zuvo {

template <class Lookup>
std::shared_ptr<M3U8MediaIFrame> M3U8MediaIFrame::parseWith(const Lookup& lookup) {
    // The tag type is private, so outside code cannot name it, yet make_shared can still call the
    // public constructor.
    auto iframe = std::make_shared<M3U8MediaIFrame>(MadeByParse{});
    auto integerOrZero = [&](std::string_view name) {
        const auto text = lookup(name);
        return text ? m3u8values::integer(*text).value_or(0) : 0;
    };
    iframe->averageBandwidth_ = integerOrZero("AVERAGE-BANDWIDTH");
    iframe->bandwidth_ = integerOrZero("BANDWIDTH");
    if (const auto codecs = lookup("CODECS")) iframe->codecs_.assign(*codecs);
    if (const auto resolution = lookup("RESOLUTION")) iframe->resolution_ = m3u8values::size(*resolution);
    // Stays unset without a URI, whereas URI="" gives a set but empty path.
    if (const auto uri = lookup("URI")) iframe->urlPath_.emplace(*uri);
    return iframe;
}

std::shared_ptr<M3U8MediaIFrame> M3U8MediaIFrame::parse(const M3U8Attributes& params) {
    return parseWith(m3u8values::lookupIn(params));
}

std::shared_ptr<M3U8MediaIFrame> M3U8MediaIFrame::parse(const M3U8AttributeList& params) {
    return parseWith(m3u8values::lookupIn(params));
}

}  // namespace zuvo
