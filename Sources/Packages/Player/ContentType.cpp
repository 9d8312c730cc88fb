/*
 * Renders a content type as one line of text, testing the cases in turn.
 */
#include "Packages/Player/ContentType.h"

namespace zuvo {

std::string ContentType::description() const {
    auto flag = [](bool b) { return b ? std::string("true") : std::string("false"); };
    if (auto c = get<Auto>()) return "auto(url: " + c->url.absoluteString() + ")";
    if (auto c = get<Hls>()) return "hls(url: " + c->url.absoluteString() + ", autoReduceStalling: " + flag(c->autoReduceStalling) + ")";
    if (auto c = get<Dash>()) return "dash(url: " + c->url.absoluteString() + ")";
    if (auto c = get<Mp4>()) return "mp4(url: " + c->url.absoluteString() + ", loop: " + flag(c->loop) + ")";
    // Raw is the one case left. Its bytes are counted, not printed: three bytes give "raw(data: 3
    // bytes)".
    return "raw(data: " + std::to_string(get<Raw>()->data.size()) + " bytes)";
}

}  // namespace zuvo
