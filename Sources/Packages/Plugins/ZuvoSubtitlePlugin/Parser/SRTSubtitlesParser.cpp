#include "Packages/Plugins/ZuvoSubtitlePlugin/Parser/SRTSubtitlesParser.h"

#include "Packages/Plugins/ZuvoSubtitlePlugin/Parser/SRTText.h"

#include <algorithm>
#include <cstring>
#include <numeric>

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

/// One match of the block-start pattern "[0-9]+[ \t]*\n" + standard timing.
struct BlockStart {
    std::size_t start;      // the first digit
    std::size_t lineFeed;   // the line feed after the number
    std::size_t timingEnd;  // just after the timing
};

/// Finds the block starts from the start of the text, the matches not overlapping.
class BlockScanner {
public:
    explicit BlockScanner(std::string_view text) : data_(text.data()), size_(text.size()) {}

    std::optional<BlockStart> next() {
        while (pos_ < size_) {
            const void* found = std::memchr(data_ + pos_, '\n', size_ - pos_);
            if (!found) break;
            const auto lineFeed = static_cast<std::size_t>(static_cast<const char*>(found) - data_);
            pos_ = lineFeed + 1;
            if (pos_ == size_ || !(isDigit(data_[pos_]) || data_[pos_] == '\r')) continue;
            const char* timingEnd = timingEndSkippingCR(data_ + pos_, data_ + size_);
            if (!timingEnd) continue;
            std::size_t digitsEnd = lineFeed;
            while (digitsEnd > taken_ && (isBlank(data_[digitsEnd - 1]) || data_[digitsEnd - 1] == '\r')) --digitsEnd;
            std::size_t start = digitsEnd;
            while (start > taken_ && (isDigit(data_[start - 1]) || data_[start - 1] == '\r')) --start;
            while (start < digitsEnd && data_[start] == '\r') ++start;
            if (start == digitsEnd) continue;
            taken_ = pos_ = static_cast<std::size_t>(timingEnd - data_);
            return BlockStart{start, lineFeed, taken_};
        }
        return std::nullopt;
    }

private:
    const char* data_;
    std::size_t size_;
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

std::string cueText(std::string_view cue) {
    std::string text = std::memchr(cue.data(), '\r', cue.size()) ? withoutCarriageReturns(cue) : std::string(cue);
    if (std::memchr(text.data(), '<', text.size())) return withoutTags(text);
    return text;
}

struct Cues {
    std::vector<SubtitleRecord> records;
    std::vector<std::int64_t> numbers;

    void add(std::int64_t number, SubtitleRecord record) {
        records.push_back(std::move(record));
        numbers.push_back(number);
    }

    /// The records by number, equal numbers in file order.
    std::vector<SubtitleRecord> sorted() && {
        if (std::is_sorted(numbers.begin(), numbers.end())) return std::move(records);
        std::vector<std::size_t> order(records.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return numbers[a] < numbers[b]; });
        std::vector<SubtitleRecord> result;
        result.reserve(records.size());
        for (std::size_t i : order) result.push_back(std::move(records[i]));
        return result;
    }
};

/// Reads blocks with the standard timing pattern, in place: the timing follows the number's
/// line feed. Line terminators are trimmed before CRs are removed, which gives the same text
/// as the other way round, since CR is one of them.
void readStandardBlocks(std::string_view text, Cues& cues) {
    BlockScanner scanner(text);
    auto current = scanner.next();
    while (current) {
        const auto following = scanner.next();
        const std::size_t blockEnd = following ? following->start : text.size();
        const BlockStart block = *current;
        current = following;

        const std::string_view cue = trimLineBreaks(text.substr(block.timingEnd, blockEnd - block.timingEnd));
        if (cue.empty()) continue;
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
        cues.add(blockNumber(text.data() + block.start, text.data() + block.lineFeed), {cueText(cue), *timecode});
    }
}

/// Reads blocks with another timing pattern from a text without CRs.
void readBlocks(std::string_view text, const TimecodeRegex& regex, Cues& cues) {
    BlockScanner scanner(text);
    auto current = scanner.next();
    while (current) {
        const auto following = scanner.next();
        const std::size_t blockEnd = following ? following->start : text.size();
        const std::string_view block = trimLineBreaks(text.substr(current->start, blockEnd - current->start));
        current = following;

        const auto match = regex.firstMatch(block);
        if (!match) continue;
        const std::string_view cue = trimLineBreaks(block.substr(match->position + match->length));
        if (cue.empty()) continue;
        std::string_view head = block;
        const auto number = scanInteger(head);
        if (!number) continue;
        const auto timecode = scanTiming(block.substr(match->position, match->length));
        if (!timecode) continue;
        cues.add(*number, {cueText(cue), *timecode});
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
    Cues cues;
    // About one cue per hundred bytes in usual files; growth covers the rest.
    cues.records.reserve(rawString.size() / 100);
    cues.numbers.reserve(rawString.size() / 100);
    if (timecodeRegex->isStandard()) {
        readStandardBlocks(rawString, cues);
    } else {
        readBlocks(withoutCarriageReturns(rawString), *timecodeRegex, cues);
    }
    return std::move(cues).sorted();
}

}  // namespace zuvo
