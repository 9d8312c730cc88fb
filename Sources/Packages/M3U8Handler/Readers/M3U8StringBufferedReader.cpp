/*
 * Constructs the in-memory line source over either its own text or the caller's.
 */
#include "Packages/M3U8Handler/Readers/M3U8StringBufferedReader.h"


namespace zuvo {

// `text_` must view `owned_`, not the moved-from parameter, so `owned_` has to be declared before
// it.
M3U8StringBufferedReader::M3U8StringBufferedReader(std::string string)
    : owned_(std::move(string)), text_(owned_) {}

M3U8StringBufferedReader::M3U8StringBufferedReader(Borrowed, std::string_view string)
    : text_(string) {}

std::shared_ptr<M3U8StringBufferedReader> M3U8StringBufferedReader::borrowing(std::string_view string) {
    return std::shared_ptr<M3U8StringBufferedReader>(new M3U8StringBufferedReader(Borrowed{}, string));
}

}  // namespace zuvo
