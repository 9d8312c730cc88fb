#include "Packages/Plugins/ZuvoSubtitlePlugin/Parser/SRTSubtitlesParser.h"

#include "Packages/Plugins/ZuvoSubtitlePlugin/Parser/SRTText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zuvo {
namespace {

using namespace srt;

constexpr std::size_t timingLength = TimecodeRegex::standardMatchLength;

// CR characters do not count anywhere: the text is read as if they were removed. The scanner
// and the standard block reader skip them where they read, so a text needs no copy.

/// Where a standard timing line starts at `p`, CRs skipped: the end of its 29th character,
/// or nullptr.
const char* timingEndSkippingCR(const char* p, const char* end) {
    static constexpr char shape[] = "00:00:00,000 --> 00:00:00,000";
    if (end - p >= static_cast<std::ptrdiff_t>(timingLength) && TimecodeRegex::isStandardMatchAt(p)) {
        return p + timingLength;
    }
    for (std::size_t i = 0; i < timingLength; ++i, ++p) {
        while (p < end && *p == '\r') ++p;
        if (p == end) return nullptr;
        if (shape[i] == '0' ? !isDigit(*p) : *p != shape[i]) return nullptr;
    }
    return p;
}

/// Finds the line feeds that may start a timing line (the next byte a digit or a CR), 64
/// bytes at a time: a bit mask per 64-byte block, kept while the search stays in it. Most
/// lines of a subtitle file are short and start with a letter; a call per line would cost more
/// than the search itself.
class TimingLineFeeds {
public:
    TimingLineFeeds(const char* data, std::size_t size) : data_(data), size_(size) {}

    /// The first such line feed at or after `from`, or the text's size.
    std::size_t next(std::size_t from) {
        while (from < size_) {
            const std::size_t block = from & ~std::size_t{63};
            if (block != block_) {
                block_ = block;
                mask_ = maskAt(block);
            }
            const std::uint64_t later = mask_ & (~std::uint64_t{0} << (from - block));
            if (later) return block + static_cast<std::size_t>(__builtin_ctzll(later));
            from = block + 64;
        }
        return size_;
    }

private:
    std::uint64_t maskAt(std::size_t block) const {
        std::uint64_t mask = 0;
#if defined(__SSE2__)
        if (block + 65 <= size_) {
            const __m128i lineFeed = _mm_set1_epi8('\n');
            const __m128i carriageReturn = _mm_set1_epi8('\r');
            const __m128i zero = _mm_set1_epi8('0');
            const __m128i nine = _mm_set1_epi8(9);
            for (int i = 0; i < 4; ++i) {
                const char* at = data_ + block + 16 * i;
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
                const __m128i following = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
                const __m128i digitValue = _mm_sub_epi8(following, zero);
                const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(digitValue, nine), digitValue);
                const __m128i opens = _mm_or_si128(digit, _mm_cmpeq_epi8(following, carriageReturn));
                const __m128i hit = _mm_and_si128(_mm_cmpeq_epi8(bytes, lineFeed), opens);
                const auto bits = static_cast<std::uint32_t>(_mm_movemask_epi8(hit));
                mask |= static_cast<std::uint64_t>(bits) << (16 * i);
            }
            return mask;
        }
#endif
        const std::size_t end = std::min(block + 64, size_);
        for (std::size_t i = block; i < end; ++i) {
            if (data_[i] == '\n' && i + 1 < size_ && (isDigit(data_[i + 1]) || data_[i + 1] == '\r')) {
                mask |= std::uint64_t{1} << (i - block);
            }
        }
        return mask;
    }

    const char* data_;
    std::size_t size_;
    std::size_t block_ = ~std::size_t{0};
    std::uint64_t mask_ = 0;
};

/// One match of the block-start pattern "[0-9]+[ \t]*\n" + standard timing.
struct BlockStart {
    std::size_t start;      // the first digit
    std::size_t lineFeed;   // the line feed after the number
    std::size_t timingEnd;  // just after the timing
};

/// Finds the block starts from the start of the text, the matches not overlapping.
class BlockScanner {
public:
    explicit BlockScanner(std::string_view text)
        : data_(text.data()), size_(text.size()), lineFeeds_(text.data(), text.size()) {}

    /// The next block start into `block`; false when there is none. Filled in place: a block
    /// start handed back by value is copied in 16-byte moves right after being written in
    /// 8-byte stores, which stalls on every block.
    bool next(BlockStart& block) {
        while (pos_ < size_) {
            const std::size_t lineFeed = lineFeeds_.next(pos_);
            if (lineFeed == size_) break;
            pos_ = lineFeed + 1;
            const char* timingEnd = timingEndSkippingCR(data_ + pos_, data_ + size_);
            if (!timingEnd) continue;
            std::size_t digitsEnd = lineFeed;
            while (digitsEnd > taken_ && (isBlank(data_[digitsEnd - 1]) || data_[digitsEnd - 1] == '\r')) --digitsEnd;
            std::size_t start = digitsEnd;
            while (start > taken_ && (isDigit(data_[start - 1]) || data_[start - 1] == '\r')) --start;
            while (start < digitsEnd && data_[start] == '\r') ++start;
            if (start == digitsEnd) continue;
            taken_ = pos_ = static_cast<std::size_t>(timingEnd - data_);
            block.start = start;
            block.lineFeed = lineFeed;
            block.timingEnd = taken_;
            return true;
        }
        return false;
    }

private:
    const char* data_;
    std::size_t size_;
    TimingLineFeeds lineFeeds_;
    std::size_t pos_ = 0;
    std::size_t taken_ = 0;
};

/// The digits from `p` on (CRs skipped), clamped to the 64-bit range.
std::int64_t blockNumber(const char* p, const char* end) {
    constexpr auto limit = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (; p < end && (isDigit(*p) || *p == '\r'); ++p) {
        if (*p == '\r') continue;
        const int digit = *p - '0';
        if (value > limit / 10 || (value == limit / 10 && digit > limit % 10)) return limit;
        value = value * 10 + digit;
    }
    return value;
}

/// The cues found so far, their texts appended to one buffer.
class Cues {
public:
    explicit Cues(std::size_t expectedBytes) {
        // About one cue per hundred bytes in usual files, its text taking about half of them.
        pending_.reserve(expectedBytes / 100);
        texts_.resize(expectedBytes / 2);
    }

    /// Adds a cue whose text is `region` without CRs, trimmed of line terminators and without
    /// tags; a text that trims to nothing adds no cue. `region` lies in a text that ends at
    /// `textEnd`.
    void add(std::int64_t number, std::string_view region, const char* textEnd, SubtitleRecord::Timecode timecode) {
        const std::size_t offset = used_;
        const std::string_view trimmed = trimLineBreaks(region);
        makeRoom(trimmed.size() + 16);
        const auto readable = static_cast<std::size_t>(textEnd - trimmed.data());
        char* at = texts_.data() + offset;
        const auto [characters, copied] = copyWithoutCarriageReturns(at, trimmed, readable);
        std::size_t size = copied;
        if (characters.carriageReturn) {
            // Trimmed again without the CRs: one may have split a multi-byte line terminator.
            const std::string_view cue = trimLineBreaks({at, size});
            std::memmove(at, cue.data(), cue.size());
            size = cue.size();
        }
        if (size == 0) return;
        if (characters.lessThan) size = removeTags(at, size);
        used_ = offset + size;
        pending_.push_back({number, offset, size, timecode});
    }

    /// The records by number, equal numbers in file order.
    std::vector<SubtitleRecord> records() && {
        const bool ordered = std::is_sorted(pending_.begin(), pending_.end(),
                                            [](const Pending& a, const Pending& b) { return a.number < b.number; });
        if (!ordered) {
            std::stable_sort(pending_.begin(), pending_.end(),
                             [](const Pending& a, const Pending& b) { return a.number < b.number; });
        }
        texts_.resize(used_);
        const auto storage = std::make_shared<const std::string>(std::move(texts_));
        std::vector<SubtitleRecord> records;
        records.reserve(pending_.size());
        for (const Pending& cue : pending_) {
            records.push_back({SubtitleText(storage, cue.offset, cue.length), cue.timecode});
        }
        return records;
    }

private:
    struct Pending {
        std::int64_t number;
        std::size_t offset;
        std::size_t length;
        SubtitleRecord::Timecode timecode;
    };

    /// Room for `size` bytes after the texts so far.
    void makeRoom(std::size_t size) {
        if (texts_.size() - used_ < size) texts_.resize(std::max(2 * texts_.size(), used_ + size));
    }

    std::vector<Pending> pending_;
    std::string texts_;  // the texts in its first `used_` bytes, room after them
    std::size_t used_ = 0;
};

/// Reads blocks with the standard timing pattern, in place: the timing follows the number's
/// line feed.
void readStandardBlocks(std::string_view text, Cues& cues) {
    BlockScanner scanner(text);
    BlockStart blocks[2];  // the current block and the one after it, their roles alternating
    std::size_t current = 0;
    for (bool more = scanner.next(blocks[0]); more; current ^= 1) {
        more = scanner.next(blocks[current ^ 1]);
        const std::size_t blockEnd = more ? blocks[current ^ 1].start : text.size();
        const BlockStart& block = blocks[current];

        const char* timing = text.data() + block.lineFeed + 1;
        char gathered[timingLength];
        if (block.timingEnd - block.lineFeed - 1 != timingLength) {
            std::size_t n = 0;
            for (const char* p = timing; n < timingLength; ++p) {
                if (*p != '\r') gathered[n++] = *p;
            }
            timing = gathered;
        }
        const auto timecode = standardTiming(timing);
        if (!timecode) continue;
        cues.add(blockNumber(text.data() + block.start, text.data() + block.lineFeed),
                 text.substr(block.timingEnd, blockEnd - block.timingEnd), text.data() + text.size(), *timecode);
    }
}

/// Reads blocks with another timing pattern from a text without CRs.
void readBlocks(std::string_view text, const TimecodeRegex& regex, Cues& cues) {
    BlockScanner scanner(text);
    BlockStart blocks[2];
    std::size_t current = 0;
    for (bool more = scanner.next(blocks[0]); more; current ^= 1) {
        more = scanner.next(blocks[current ^ 1]);
        const std::size_t blockEnd = more ? blocks[current ^ 1].start : text.size();
        const std::string_view block = trimLineBreaks(text.substr(blocks[current].start, blockEnd - blocks[current].start));

        const auto match = regex.firstMatch(block);
        if (!match) continue;
        const std::string_view cue = trimLineBreaks(block.substr(match->position + match->length));
        if (cue.empty()) continue;
        std::string_view head = block;
        const auto number = scanInteger(head);
        if (!number) continue;
        const auto timecode = scanTiming(block.substr(match->position, match->length));
        if (!timecode) continue;
        cues.add(*number, cue, text.data() + text.size(), *timecode);
    }
}

}  // namespace

SRTSubtitlesParser SRTSubtitlesParser::withStandardTimecode() {
    return SRTSubtitlesParser(TimecodeRegex::compile(std::string(TimecodeRegex::standardPattern)));
}

bool SRTSubtitlesParser::canParse(const std::string& format) const {
    return format.size() == 3 && (format[0] | 0x20) == 's' && (format[1] | 0x20) == 'r' && (format[2] | 0x20) == 't';
}

std::vector<SubtitleRecord> SRTSubtitlesParser::parse(const std::string& rawString) const {
    if (!timecodeRegex) return {};
    Cues cues(rawString.size());
    if (timecodeRegex->isStandard()) {
        readStandardBlocks(rawString, cues);
    } else {
        readBlocks(withoutCarriageReturns(rawString), *timecodeRegex, cues);
    }
    return std::move(cues).records();
}
}  // namespace zuvo
