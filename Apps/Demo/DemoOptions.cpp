/*
 * Turns the command line into either a filled set of options or one error message. The parser
 * handles plain flags itself and looks up each option that takes a value in a table of small
 * setters, which convert the text, check its range and store it. Anything left that does not start
 * with a dash is taken as the URL. Rules that involve two options are checked only after the last
 * argument, so the order on the command line does not matter for them. The usage text is written
 * by hand beside the table, so a change to an option or a default has to be made in both places.
 */
#include "DemoOptions.h"

#include <charconv>
#include <functional>
#include <map>

namespace zuvo::demo {
namespace {

// Succeeds only when the whole text is a number: "12" passes, while "12x" fails because parsing
// stops before the end, and an empty text or one with a leading space fails at once. When the text
// does not start with a number or the number does not fit the type, `value` keeps what it had.
template <class T>
bool number(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

using Setter = std::function<bool(DemoOptions&, const std::string&)>;

// Options that take a value, with what they set.
const std::map<std::string, Setter>& valueOptions() {
    // A setter returns false to reject its value. Some store the value before checking it, which
    // does no harm because the parser then returns no options at all. The duration and the frame
    // count are read into a local first, since the fields are optionals that the number parser
    // cannot fill, and the comma expression stores them only once they are above zero.
    static const std::map<std::string, Setter> table = {
        {"--hash", [](DemoOptions& o, const std::string& v) { o.hash = v; return true; }},
        {"--service", [](DemoOptions& o, const std::string& v) { o.serviceBaseUrl = v; return true; }},
        {"--device", [](DemoOptions& o, const std::string& v) { o.device = v; return true; }},
        {"--subtitle", [](DemoOptions& o, const std::string& v) { o.subtitle = v; return !v.empty(); }},
        {"--locale", [](DemoOptions& o, const std::string& v) { o.locale = v; return v == "eng" || v == "rus"; }},
        {"--brightness", [](DemoOptions& o, const std::string& v) { return number(v, o.brightness) && o.brightness >= 0 && o.brightness <= 1; }},
        {"--position", [](DemoOptions& o, const std::string& v) { return number(v, o.position) && o.position >= 0; }},
        {"--media", [](DemoOptions& o, const std::string& v) { o.mediaDir = v; return true; }},
        {"--duration", [](DemoOptions& o, const std::string& v) { double d; return number(v, d) && d > 0 && (o.duration = d, true); }},
        {"--frames", [](DemoOptions& o, const std::string& v) { long n; return number(v, n) && n > 0 && (o.frames = n, true); }},
        {"--out", [](DemoOptions& o, const std::string& v) { o.outDir = v; return !v.empty(); }},
        {"--snapshot-every", [](DemoOptions& o, const std::string& v) { return number(v, o.snapshotInterval) && o.snapshotInterval > 0; }},
        {"--size", [](DemoOptions& o, const std::string& v) {
             // For "1280x720" the x is at index 4, so the width is read from "1280" and the height
             // from "720". "1280x720x2" is refused because the second part, "720x2", is not wholly
             // a number.
             const auto x = v.find('x');
             return x != std::string::npos && number(v.substr(0, x), o.width) && number(v.substr(x + 1), o.height) &&
                    o.width >= 160 && o.height >= 90;
         }},
    };
    return table;
}

}  // namespace

ParsedOptions parseDemoOptions(const std::vector<std::string>& arguments) {
    DemoOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Help does not end the parsing, so a mistake elsewhere on the command line is still
        // returned as an error.
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--headless") {
            options.headless = true;
        } else if (argument == "--no-audio") {
            options.audio = false;
        } else if (argument == "--loop") {
            options.loop = true;
        } else if (auto setter = valueOptions().find(argument); setter != valueOptions().end()) {
            // Checked before the index moves on, as there is no next argument to read when the
            // option comes last.
            if (i + 1 == arguments.size()) return {std::nullopt, argument + " needs a value"};
            // The next argument is taken as the value whatever it looks like, so a negative number
            // reaches its setter instead of being reported as an unknown option. Moving the index
            // here also keeps the loop from reading the value again as an argument of its own.
            if (!setter->second(options, arguments[++i])) return {std::nullopt, "bad value for " + argument + ": " + arguments[i]};
        } else if (!argument.empty() && argument[0] == '-') {
            return {std::nullopt, "unknown option " + argument};
        } else if (options.url) {
            return {std::nullopt, "only one URL can be played"};
        } else {
            options.url = argument;
        }
    }
    // A hash excludes a URL and the two checks below need one or the other, so a service cannot be
    // combined with a URL, nor looping with a hash.
    if (options.url && options.hash) return {std::nullopt, "give either a URL or --hash, not both"};
    if (options.serviceBaseUrl && !options.hash) return {std::nullopt, "--service needs --hash"};
    if (options.loop && !options.url) return {std::nullopt, "--loop needs a URL of an MP4 file"};
    return {options, ""};
}

// The defaults quoted here, such as 960x540, 0.5 and 2 seconds, repeat the initial values in
// DemoOptions.
std::string demoUsage() {
    return "usage: zuvo-demo [URL] [options]\n"
           "\n"
           "Plays the embedded sample (a local content service on 127.0.0.1 serving a three-quality\n"
           "HLS stream with English and Russian subtitles) with the default skin, or the given URL.\n"
           "\n"
           "  URL                  an HLS playlist (.m3u8) or MP4 file (.mp4) to play instead\n"
           "  --loop               play the MP4 URL as a file that repeats without end\n"
           "  --no-audio           neither decode nor play the sound\n"
           "  --hash HASH          ask the content service for this content hash\n"
           "  --service BASE_URL   the content service to ask (default: the embedded one); the hash\n"
           "                       follows BASE_URL directly, e.g. http://127.0.0.1:8000/play/opt/\n"
           "  --device CLASS       lay the skin out for a device class (iPhoneX, iPhone8, iPadSM,\n"
           "                       iPadMD, iPadLG, ...); by default it follows the window's size\n"
           "  --locale eng|rus     the language of the skin's texts (default eng)\n"
           "  --subtitle TITLE     show the subtitle track with this title (e.g. English) from the start\n"
           "  --position SECONDS   where playback starts\n"
           "  --brightness B       the screen brightness the picture starts at, 0 to 1 (default 0.5,\n"
           "                       as decoded); the skin's brightness slider changes it\n"
           "  --size WxH           the window's or headless view's size in points (default 960x540)\n"
           "  --media DIR          the generated sample media (default: the build tree's SampleMedia)\n"
           "  --headless           no window: print progress and write PNG files of the view\n"
           "                       (also chosen when no display can be opened)\n"
           "  --out DIR            where headless PNG files go (default ./zuvo-demo-frames)\n"
           "  --snapshot-every S   seconds between headless PNG files (default 2)\n"
           "  --duration SECONDS   end after this long\n"
           "  --frames N           end after N rendered frames of video\n"
           "  --help               this text\n"
           "\n"
           "Keys in the window: space play/pause, left/right seek 15 s, up/down volume, f full screen,\n"
           "m settings menu, s subtitles menu, p picture in picture, esc close the menu or leave full\n"
           "screen, q quit.\n"
           "Click the video to show the controls; double-click it for full screen.\n";
}

}  // namespace zuvo::demo
