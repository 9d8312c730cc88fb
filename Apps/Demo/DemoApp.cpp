#include "DemoApp.h"

#include "ContentService.h"
#include "DeviceClass.h"
#include "DemoScreen.h"
#include "FramePump.h"
#include "HeadlessHost.h"
#include "MediaWarmUp.h"
#include "PipWindow.h"
#include "SettingsMenu.h"
#include "WindowHost.h"

#include <Zuvo/Zuvo.h>

#include "Public/Mapper/DefaultQualityTitleMapper.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <mutex>
#include <ostream>

namespace zuvo::demo {
namespace {

// Taken while the program's statics are made, before main runs.
const auto processStart = std::chrono::steady_clock::now();

double secondsSinceStart() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - processStart).count();
}

// A folder given in the options wins over the one compiled in. The last fallback is relative, so
// it depends on the working directory.
std::string sampleMediaDir(const DemoOptions& options) {
    if (options.mediaDir) return *options.mediaDir;
#ifdef ZUVO_DEMO_SAMPLE_MEDIA_DIR
    return ZUVO_DEMO_SAMPLE_MEDIA_DIR;
#else
    return "SampleMedia";
#endif
}

// Formats whole seconds, dropping the fraction: 75.9 gives "01:15" and 3725 gives "1:02:05".
// Negative, infinite and NaN values become "00:00", which also keeps the cast to long defined for
// a duration that is not known or has no end.
std::string clock(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    const long total = static_cast<long>(seconds);
    char text[32];
    if (total >= 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    else
        std::snprintf(text, sizeof text, "%02ld:%02ld", total / 60, total % 60);
    return text;
}

/// Seconds the seek buttons and the arrow keys move.
constexpr double kSeekStep = 15;

bool isAuto(const PlayerQualityRecord& quality) {
    const auto size = quality.resolution();
    return size.width <= 0 && size.height <= 0 && quality.bandwidth() <= 0;
}

/// The fixed quality among `qualities` whose picture is `size` tall.
PlayerQualityRecordPtr qualityOfSize(const std::vector<PlayerQualityRecordPtr>& qualities, ui::Size size) {
    for (const auto& quality : qualities)
        if (quality && !isAuto(*quality) && std::lround(quality->resolution().height) == std::lround(size.height))
            return quality;
    return nullptr;
}

/// The view the demo shows: the player view with the host's menu above it, both filling it.
class DemoRootView : public ui::View {
public:
    DemoRootView(std::shared_ptr<ui::View> playerView, std::shared_ptr<SettingsMenu> menu)
        : playerView_(std::move(playerView)), menu_(std::move(menu)) {
        setBackgroundColor(ui::Color::black());
        addSubview(playerView_);
        ui::LayoutConstraint::activate({playerView_->leadingAnchor().constraintEqualTo(leadingAnchor()),
                                        playerView_->trailingAnchor().constraintEqualTo(trailingAnchor()),
                                        playerView_->topAnchor().constraintEqualTo(topAnchor()),
                                        playerView_->bottomAnchor().constraintEqualTo(bottomAnchor())});
        // Added after the player view so that it lies above it. It has no constraints;
        // layoutSubviews() gives it its frame.
        addSubview(menu_);
    }

    void layoutSubviews() override { menu_->setFrame(bounds()); }

private:
    std::shared_ptr<ui::View> playerView_;
    std::shared_ptr<SettingsMenu> menu_;
};

/// One playback: the player, its view and what the host does with both.
class DemoSession {
public:
    /// With `pictureInPicture` the player offers it and the skin shows its button.
    DemoSession(const DemoOptions& options, bool pictureInPicture, std::ostream& out) : options_(options), out_(out) {
        const auto locale = options.locale == "rus" ? PlayerLocale::rus : PlayerLocale::eng;
        player_ = ZuvoPlayer::create(ZuvoPlayerSettings(pictureInPicture), locale);
        menu_ = SettingsMenu::create();
        std::function<void(bool)> onPip;
        if (pictureInPicture) onPip = [this](bool) { togglePictureInPicture(); };
        auto skinSettings = std::make_shared<ZuvoPlayerSkinPlugin::Settings>(
            [this] { toggleMenu(); }, onPip,
            [this](bool fullscreen) {
                line(fullscreen ? "full screen: on" : "full screen: off");
                if (onFullscreen) onFullscreen(fullscreen);
            });
        // The quality menu names each quality by its class ("720р HD") in the player's language.
        titles_ = std::make_shared<DefaultQualityTitleMapper>(VideoQualityTitleFormat::common, locale);
        auto titles = std::make_shared<ZuvoQualityPlugin::Settings>(titles_);
        auto quality = PluginRecord(PlayerPluginKind::of<ZuvoQualityPlugin>(), PluginRecord::Priority::ui(800), titles);
        // The audio menu appears for streams with several audio renditions (languages).
        auto audio = PluginRecord(PlayerPluginKind::of<ZuvoAudioPlugin>(), PluginRecord::Priority::ui(810));
        view_ = ZuvoPlayerViewBuilder().attach({quality, audio}).defaultSkin(skinSettings).build(player_);
        root_ = std::make_shared<DemoRootView>(view_, menu_);
        observe();
    }

    const std::shared_ptr<ui::View>& root() const { return root_; }
    const std::shared_ptr<ZuvoPlayer>& player() const { return player_; }
    SettingsMenu& menu() { return *menu_; }

    void load(ProviderPtr provider) {
        out_ << "loading " << provider->description() << "\n";
        // Generous time-outs (milliseconds): the demo also runs on slow, busy machines.
        player_->loadProvider(std::move(provider), PlayerTimeouts(10000, 10000), true, options_.position);
    }

    /// Pauses while playing or on the way to it (buffering, seeking), plays otherwise.
    void togglePlay() {
        if (isPlaying()) player_->pause();
        else player_->play();
    }
    void seekBy(double seconds) {
        player_->seek(std::max(0.0, player_->currentTime().value() + seconds));
    }
    /// Full screen on or off as the skin's button does it, so that the button, the skin's
    /// layout and the window (through `onFullscreen`) stay one state.
    void toggleFullscreen() {
        const auto skin = skinPlugin();
        if (!skin) return;
        skin->viewModeChanged(skin->viewMode == ZuvoViewMode::fullscreen ? ZuvoViewMode::normal
                                                                        : ZuvoViewMode::fullscreen);
    }
    bool isFullscreen() const {
        const auto skin = skinPlugin();
        return skin && skin->viewMode == ZuvoViewMode::fullscreen;
    }
    /// Opens the menu at the subtitle list.
    void openSubtitlesMenu() {
        for (const auto& plugin : player_->plugins())
            if (auto subtitles = std::dynamic_pointer_cast<ZuvoSubtitlePlugin>(plugin)) {
                menu_->open(player_->menu());
                if (!subtitles->menu().empty()) menu_->showSubmenu(subtitles->menu().front());
                return;
            }
    }
    bool failed() const { return failed_; }

    /// Picture in picture on or off, through the player's controller.
    void togglePictureInPicture() {
        const auto pip = player_->pipController().value();
        if (!pip || !pip->isPossible().value()) {
            line("picture in picture: not possible now");
            return;
        }
        if (pip->isActive().value()) pip->stop();
        else pip->start();
    }
    /// Playing, or on the way back to it: what a play/pause button shows pause for.
    bool isPlaying() const {
        const auto state = player_->state().value();
        return state.is<PlayerState::Playing>() || state.is<PlayerState::Buffering>() ||
               (state.is<PlayerState::Seeking>() && wasPlaying_);
    }
    void volumeBy(float step) {
        player_->changeVolume(std::clamp(player_->volume().value() + step, 0.0f, 1.0f));
    }
    void toggleMenu() {
        if (menu_->isOpen()) menu_->close();
        else menu_->open(player_->menu());
    }

    std::string status() const {
        const double buffered = std::max(0.0, player_->cache().value() - player_->currentTime().value());
        char text[256];
        std::snprintf(text, sizeof text, "zuvo-demo | %s | %s / %s | quality %s | buffer %.1f s | volume %s",
                      shortState(player_->state().value()).c_str(), clock(player_->currentTime().value()).c_str(),
                      durationText().c_str(), qualityText().c_str(), buffered, volumeText().c_str());
        return text;
    }

    /// The quality as the menu names it; in auto, with the variant that plays now.
    std::string qualityText() const {
        const auto quality = player_->currentQuality().value();
        if (!quality) return "-";
        const std::string title = titles_->map(*quality).value_or("?");
        if (!isAuto(*quality)) return title;
        const auto playing = playingSize_ ? qualityOfSize(player_->qualities().value(), *playingSize_) : nullptr;
        return playing ? title + " (" + titles_->map(*playing).value_or("?") + ")" : title;
    }

    /// Called after each render with the picture's size, to name the variant auto plays.
    void pictureSize(std::optional<ui::Size> size) {
        if (!size || (playingSize_ && *playingSize_ == *size)) return;
        playingSize_ = size;
        const auto quality = player_->currentQuality().value();
        if (quality && isAuto(*quality)) line("quality: " + qualityText());
    }

    /// A statistics request the content service received (any thread).
    void statisticReceived(const std::string& method, const std::string& target, const std::string& body) {
        // Takes the same mutex as line(), so that a request reported from the service's thread
        // does not mix with a line from the main thread. The flush makes the text visible at once
        // to a program reading the output.
        std::lock_guard lock(outMutex_);
        out_ << "statistics received: " << method << " " << target << (body.empty() ? "" : " " + body) << "\n"
             << std::flush;
    }

    void line(const std::string& text) {
        std::lock_guard lock(outMutex_);
        out_ << text << "\n" << std::flush;
    }

    std::function<void(bool)> onFullscreen;
    /// Playback failed (after the error was printed).
    std::function<void()> onFailed;
    /// Playback ended (completed or failed).
    std::function<void()> onFinished;

    /// Reports where the settings button is while the controls show it, and the menu's rows
    /// while it is open, so that a viewer's clicks can be scripted.
    void reportControls() {
        // The button is looked up by tag on each call rather than kept, and it may be absent. An
        // empty `where` stands for both absent and hidden.
        const ui::View* button = root_->viewWithTag(SettingsButton::id());
        std::string where;
        if (button && shown(*button)) {
            const auto size = button->bounds().size;
            // The centre is taken in the button's own coordinates and converted to those of the
            // topmost view, the ones a scripted click needs.
            const auto centre = button->convertTo({size.width / 2, size.height / 2}, root_->rootView());
            where = std::to_string(int(centre.x)) + "," + std::to_string(int(centre.y));
        }
        // This runs after each render, so only a change is printed. The remembered text starts
        // empty, so controls that are hidden from the beginning produce no line.
        if (where != lastSettingsButton_) {
            lastSettingsButton_ = where;
            line(where.empty() ? std::string("controls: hidden") : "controls: settings button at " + where);
        }
        // Rows are listed once for each menu generation, so an open menu whose contents change is
        // reported again, with new positions.
        if (menu_->isOpen() && menu_->generation() != reportedMenu_) {
            reportedMenu_ = menu_->generation();
            line("menu: open");
            const auto titles = menu_->rowTitles();
            const auto centres = menu_->rowCentres();
            for (std::size_t i = 0; i < titles.size() && i < centres.size(); ++i)
                line("menu: row " + std::to_string(i) + " '" + titles[i] + "' at " + std::to_string(int(centres[i].x)) +
                     "," + std::to_string(int(centres[i].y)));
        }
        // Forgetting the generation on closing makes the next opening count as new, even if the
        // generation number is the same.
        if (!menu_->isOpen()) reportedMenu_ = -1;
    }

    /// Reports the subtitle cue on screen when it changes (after each render, so the label's
    /// frame is laid out).
    void reportSubtitle() {
        const auto view = subtitleView();
        if (!view || !view->label) return;
        // A hidden label counts as empty text. That empty text is remembered too, so a cue that
        // disappears and then returns with the same words is printed a second time.
        const std::string text = view->label->isHidden() ? "" : view->label->text();
        if (text == lastSubtitle_) return;
        lastSubtitle_ = text;
        if (text.empty()) return;
        const auto origin = view->label->convertTo({0, 0}, root_->rootView());
        const auto size = view->label->bounds().size;
        char where[96];
        std::snprintf(where, sizeof where, " at %d,%d %dx%d", int(origin.x), int(origin.y), int(size.width),
                      int(size.height));
        std::string oneLine = text;
        // A cue of two lines would otherwise break the rule of one report per output line.
        std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
        line("subtitle: " + oneLine + where);
    }

private:
    /// Visible on screen: neither it nor an ancestor hidden or transparent.
    static bool shown(const ui::View& view) {
        // Walks up to the topmost view, since a hidden or faded ancestor hides its children too.
        // With the limit at 0.5, a control in the middle of a fade counts as shown from half
        // opacity upwards.
        for (const ui::View* v = &view; v; v = v->superview())
            if (v->isHidden() || v->alpha() < 0.5) return false;
        return true;
    }

    std::shared_ptr<ZuvoSubtitleView> subtitleView() const {
        for (const auto& plugin : player_->plugins())
            if (auto subtitles = std::dynamic_pointer_cast<ZuvoSubtitlePlugin>(plugin))
                return std::dynamic_pointer_cast<ZuvoSubtitleView>(subtitles->view());
        return nullptr;
    }

    /// Chooses the subtitle track titled `title` from the menu, as a viewer would.
    bool chooseSubtitle(const std::string& title) {
        for (const auto& plugin : player_->plugins()) {
            auto subtitles = std::dynamic_pointer_cast<ZuvoSubtitlePlugin>(plugin);
            if (!subtitles) continue;
            if (performTitled(subtitles->menu(), title)) return true;
        }
        return false;
    }

    // Searches depth first and performs the first action with this exact title, then stops, so a
    // title used twice triggers only its first record. A submenu's own title is not compared, only
    // the records inside it. Returns false when nothing was performed.
    static bool performTitled(const std::vector<PlayerSettingsRecordPtr>& records, const std::string& title) {
        for (const auto& record : records) {
            const auto element = record->element();
            if (const auto* submenu = element.get<PlayerSettingsElementRecord::Submenu>()) {
                if (performTitled(submenu->records, title)) return true;
            } else if (const auto* action = element.get<PlayerSettingsElementRecord::Action>()) {
                if (record->title() == title && action->perform) {
                    action->perform(*record);
                    return true;
                }
            }
        }
        return false;
    }

    std::shared_ptr<ZuvoPlayerSkinPlugin> skinPlugin() const {
        for (const auto& plugin : player_->plugins())
            if (auto skin = std::dynamic_pointer_cast<ZuvoPlayerSkinPlugin>(plugin)) return skin;
        return nullptr;
    }

    /// The player has no volume of its own to tell until a content was ready.
    std::string volumeText() const {
        return sawReady_ ? std::to_string(std::lround(player_->volume().value() * 100)) + "%" : "-";
    }

    /// A live stream has no duration: it shows as the skin shows it.
    std::string durationText() const { return live_ ? "LIVE" : clock(player_->duration().value()); }

    static std::string shortState(const PlayerState& state) {
        const std::string text = state.description();
        // Cuts the details off a description such as "Name(details)", leaving "Name". Without a
        // bracket find() gives npos and substr() keeps the whole text.
        return text.substr(0, text.find('('));
    }

    void observe() {
        player_->state()
            .sink([this](const PlayerState& state) {
                line("state: " + state.description());
                if (!state.is<PlayerState::Seeking>()) wasPlaying_ = state.is<PlayerState::Playing>() || state.is<PlayerState::Buffering>();
                if (const auto* error = state.get<PlayerState::Error>()) {
                    failed_ = true;
                    line("error: " + error->error.fullDescription());
                    if (onFailed) onFailed();
                }
                if (const auto* ready = state.get<PlayerState::Ready>()) {
                    live_ = !ready->duration || !(*ready->duration > 0);
                    sawReady_ = true;
                }
                if ((state.is<PlayerState::Completed>() || state.isError()) && onFinished) onFinished();
                if (state.is<PlayerState::Ready>() && options_.subtitle && !subtitleChosen_) {
                    subtitleChosen_ = true;
                    // A command, so not from inside the player's own publication.
                    // The session may be gone by then (a run of one frame).
                    dispatch::mainQueue().async([this, alive = std::weak_ptr<int>(lifetime_)] {
                        if (alive.expired()) return;
                        line(chooseSubtitle(*options_.subtitle) ? "subtitles: " + *options_.subtitle
                                                                 : "subtitles: no track titled " + *options_.subtitle);
                    });
                }
            })
            .store(cancellables_);
        player_->currentTime()
            .sink([this](double time) {
                const long second = static_cast<long>(time);
                if (second == lastSecond_) return;
                lastSecond_ = second;
                line("time: " + clock(time) + " / " + durationText() + ", buffered to " +
                     clock(player_->cache().value()));
            })
            .store(cancellables_);
        player_->volume()
            .sink([this](float volume) {
                // Until a content is ready the player has no volume of its own to tell.
                const long percent = std::lround(volume * 100);
                if (sawReady_ && percent != lastVolume_) line("volume: " + std::to_string(percent) + "%");
                lastVolume_ = percent;
            })
            .store(cancellables_);
        player_->currentQuality()
            .sink([this](const PlayerQualityRecordPtr& quality) {
                if (quality) line("quality: " + qualityText());
            })
            .store(cancellables_);
    }

    const DemoOptions& options_;
    std::ostream& out_;
    /// Expires with the session: work it posted finds it gone.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
    std::mutex outMutex_;
    std::shared_ptr<ZuvoPlayer> player_;
    std::shared_ptr<DefaultQualityTitleMapper> titles_;
    std::optional<ui::Size> playingSize_;
    bool live_ = false;
    bool sawReady_ = false;
    /// Playing when the current seek began.
    bool wasPlaying_ = false;
    bool failed_ = false;
    std::shared_ptr<ZuvoPlayerView> view_;
    std::shared_ptr<SettingsMenu> menu_;
    std::shared_ptr<ui::View> root_;
    CancellableSet cancellables_;
    long lastSecond_ = -1;
    long lastVolume_ = -1;
    bool subtitleChosen_ = false;
    std::string lastSubtitle_;
    std::string lastSettingsButton_;
    int reportedMenu_ = -1;
};

/// The URL to play: as given, or a file's URL for a plain path to a file.
std::optional<Url> urlToPlay(const std::string& argument) {
    if (argument.find("://") != std::string::npos) return Url::fromString(argument);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(argument, ec)) return std::nullopt;
    return Url::fileUrl(std::filesystem::absolute(argument, ec).lexically_normal().string());
}

ProviderPtr providerFor(const DemoOptions& options, const ContentService* service) {
    if (options.url) {
        const auto url = urlToPlay(*options.url);
        if (!url) return nullptr;
        const ContentType content = options.loop ? ContentType::mp4(*url, true) : ContentType::autoType(*url);
        return std::make_shared<CommonProvider>(std::make_shared<CommonPlayerContent>(
            content, std::vector<PlayerStatisticRecordPtr>{}, std::vector<PlayerSubtitleRecordPtr>{}));
    }
    const std::string hash = options.hash.value_or(ContentService::kSampleHash);
    const std::string base = options.serviceBaseUrl.value_or(service ? service->playBaseUrl() : ZuvoProvider::defaultBaseUrl);
    return std::make_shared<ZuvoProvider>(hash, std::nullopt, base);
}

void handleKey(const std::string& key, DemoSession& session, WindowHost& window) {
    if (key == "Space") session.togglePlay();
    else if (key == "Left") session.seekBy(-kSeekStep);
    else if (key == "Right") session.seekBy(kSeekStep);
    else if (key == "Up") session.volumeBy(0.1f);
    else if (key == "Down") session.volumeBy(-0.1f);
    else if (key == "F") session.toggleFullscreen();
    else if (key == "M") session.toggleMenu();
    else if (key == "S") session.openSubtitlesMenu();
    else if (key == "P") session.togglePictureInPicture();
    else if (key == "Escape" && session.menu().isOpen()) session.menu().close();
    else if (key == "Escape" && session.isFullscreen()) session.toggleFullscreen();
    else if (key == "Q" || key == "Escape") window.quit();
    else return;
    session.line("key: " + key);
}

/// The plain headless run of the sample shows each menu once: the settings menu, then each of its lists,
/// one per PNG file, then closes it.
void tourMenus(DemoSession& session, int snapshot) {
    auto& menu = session.menu();
    if (snapshot == 1) {
        session.toggleMenu();
        return;
    }
    if (!menu.isOpen()) return;
    const int list = snapshot - 2;
    session.toggleMenu();  // closes it
    session.toggleMenu();  // at its top level again
    const auto lists = menu.submenus();
    if (list >= 0 && std::size_t(list) < lists.size()) menu.showSubmenu(lists[std::size_t(list)]);
    else menu.close();
}

bool isDefaultRun(const DemoOptions& options) { return !options.url && !options.hash && !options.serviceBaseUrl; }

void postFocus(bool focused) {
    NotificationCenter::defaultCenter()->post(focused ? ApplicationNotification::didBecomeActive
                                                      : ApplicationNotification::willResignActive);
}

}  // namespace

int runDemo(const DemoOptions& options, std::ostream& out, std::ostream& err) {
    auto loop = std::make_shared<dispatch::RunLoop>();
    dispatch::MainQueue::install(loop);
    if (options.device && !setLayoutDeviceClass(*options.device)) {
        err << "zuvo-demo: unknown device class " << *options.device << "\n";
        return 2;
    }
    media::MediaBackend::setPlaysAudio(options.audio);
    const MediaWarmUp warmUp;
    ui::Screen::main().setBrightness(options.brightness);

    DemoSession* sessionForStatistics = nullptr;
    std::mutex statisticsMutex;
    std::unique_ptr<ContentService> service;
    if (!options.url && !options.serviceBaseUrl) {
        service = std::make_unique<ContentService>(
            sampleMediaDir(options), [&](const std::string& method, const std::string& target, const std::string& body) {
                std::lock_guard lock(statisticsMutex);
                if (sessionForStatistics) sessionForStatistics->statisticReceived(method, target, body);
            });
        if (!service->start()) {
            err << "zuvo-demo: " << service->error() << "\n";
            return 1;
        }
        out << "content service: " << service->playBaseUrl() << ContentService::kSampleHash << "\n";
    }
    const ProviderPtr provider = providerFor(options, service.get());
    if (!provider) {
        err << "zuvo-demo: neither a URL nor a file: " << options.url.value_or("") << "\n";
        return 2;
    }

    std::unique_ptr<WindowHost> window;
    if (!options.headless) {
        std::string error;
        window = WindowHost::open("zuvo-demo", options.width, options.height, error);
        if (!window) out << "no display (" << error << "): running headless\n";
    }
    if (!options.device) followWindowSize(options.width, options.height);
    out << "laid out for the " << layoutDeviceClassName() << " class\n";

    // The default headless run shows the sample's subtitles, as a viewer would turn them on.
    DemoOptions run = options;
    const bool showsTheSample = !window && isDefaultRun(options) && !options.subtitle;
    if (showsTheSample) run.subtitle = "English";
    DemoScreen screen(options.width, options.height);
    auto session = std::make_unique<DemoSession>(run, window != nullptr, out);
    std::shared_ptr<PipWindow> pip;
    if (window) {
        pip = std::make_shared<PipWindow>(PipView::Actions{[&] { session->togglePlay(); },
                                                           [&](double seconds) { session->seekBy(seconds); }, nullptr,
                                                           [&] { return session->isPlaying(); }});
        pip->onChange = [&](bool open) { session->line(open ? "picture in picture: on" : "picture in picture: off"); };
        media::MediaBackend::current()->setPictureInPictureHost(pip);
    }
    {
        std::lock_guard lock(statisticsMutex);
        sessionForStatistics = session.get();
    }
    screen.setContent(session->root());
    FrameCounter counter;
    counter.afterRender = [&] {
        session->reportSubtitle();
        session->reportControls();
        session->pictureSize(shownVideoSize(screen.window()->layer()));
    };
    counter.onFirstVideoFrame = [&] {
        char text[96];
        std::snprintf(text, sizeof text, "first frame rendered %.3f s after start", secondsSinceStart());
        session->line(text);
    };
    session->load(provider);

    const RunLimits limits{options.duration, options.frames};
    // A failed playback ends a run that was to end by itself; in a window without limits the
    // error stays on screen for the viewer.
    const bool endsByItself = !window || limits.seconds || limits.videoFrames;
    if (window) {
        session->onFullscreen = [&](bool fullscreen) { window->setFullscreen(fullscreen); };
        if (endsByItself) session->onFailed = [&] { window->quit(); };
        WindowEvents events;
        events.onKey = [&](const std::string& key) { handleKey(key, *session, *window); };
        events.onDoubleClick = [&] { session->toggleFullscreen(); };
        events.onFocus = postFocus;
        events.onResize = [&](int width, int height) {
            if (!options.device && followWindowSize(width, height))
                session->line("laid out for the " + layoutDeviceClassName() + " class");
        };
        events.status = [&] { return session->status(); };
        events.afterPresent = [&] { pip->renderFrame(); };
        events.otherWindow = [&](const SDL_Event& event) { pip->handle(event); };
        window->run(screen, *loop, counter, events, limits);
    } else {
        HeadlessHost headless(options.outDir, options.snapshotInterval);
        int snapshots = 0;
        headless.onSnapshot = [&](const std::string& path) {
            session->line("wrote " + path);
            if (showsTheSample) tourMenus(*session, ++snapshots);
        };
        // Without a limit a headless run lasts as long as the content, and a moment more.
        if (!limits.seconds && !limits.videoFrames)
            session->onFinished = [&] { dispatch::mainQueue().asyncAfter(1.5, [&] { headless.quit(); }); };
        session->onFailed = [&] { dispatch::mainQueue().asyncAfter(1.5, [&] { headless.quit(); }); };
        headless.run(screen, *loop, counter, limits);
        out << "headless frames are in " << options.outDir << "\n";
    }
    out << "rendered " << counter.frames() << " frames; " << session->status() << "\n";
    {
        std::lock_guard lock(statisticsMutex);
        sessionForStatistics = nullptr;
    }
    screen.setContent(nullptr);
    const bool failed = session->failed();
    if (pip) {
        media::MediaBackend::current()->setPictureInPictureHost(nullptr);
        pip.reset();
    }
    session.reset();
    loop->runPending();
    return failed && endsByItself ? 1 : 0;
}

}  // namespace zuvo::demo
