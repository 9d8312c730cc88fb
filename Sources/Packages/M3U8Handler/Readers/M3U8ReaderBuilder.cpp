/*
 * Turns a tagged description of a playlist input into the matching line reader, moving the text,
 * path or URL into it.
 */
#include "Packages/M3U8Handler/Readers/M3U8ReaderBuilder.h"

#include "Packages/M3U8Handler/Readers/M3U8FileBufferedReader.h"
#include "Packages/M3U8Handler/Readers/M3U8StringBufferedReader.h"
#include "Packages/M3U8Handler/Readers/M3U8URLBufferedReader.h"

namespace zuvo {

M3U8ReaderBuilder& M3U8ReaderBuilder::shared() {
    static M3U8ReaderBuilder builder;
    return builder;
}

std::shared_ptr<M3U8BufferedReader> M3U8ReaderBuilder::createReader(ReaderType type) const {
    if (type.is<ReaderType::String>()) {
        return std::make_shared<M3U8StringBufferedReader>(std::move(type.get<ReaderType::String>()->value));
    }
    if (type.is<ReaderType::File>()) {
        return std::make_shared<M3U8FileBufferedReader>(std::move(type.get<ReaderType::File>()->path));
    }
    // Only the http case is left here, so its payload is present without a test. The reader starts
    // its transfer when made, before the first `readLine()`.
    return std::make_shared<M3U8URLBufferedReader>(std::move(type.get<ReaderType::Http>()->url));
}

}  // namespace zuvo
