/*
 * Turns a list of menu records into a panel of buttons and keeps a stack of the lists opened so
 * far, with the one shown on top. `open` starts a fresh stack, and `show` rebuilds the rows and
 * pushes its list. Taps and outside callers both end in `choose`, which runs the action stored for
 * that row: go back, go deeper, or close and perform.
 */
#include "SettingsMenu.h"

#include <algorithm>

namespace zuvo::demo {
namespace {

constexpr double kRowHeight = 36;
constexpr double kPanelWidth = 260;

// A submenu gets a trailing arrow and no mark; another record gets a bullet when active, or blanks
// in its place when not.
std::string rowTitle(const PlayerSettingsRecord& record) {
    const auto element = record.element();
    if (element.is<PlayerSettingsElementRecord::Submenu>()) return record.title() + "  >";
    return (record.isActive() ? "\u2022 " : "   ") + record.title();
}

}  // namespace

std::shared_ptr<SettingsMenu> SettingsMenu::create() { return std::make_shared<SettingsMenu>(); }

SettingsMenu::SettingsMenu() : panel_(ui::View::create()) {
    setBackgroundColor(ui::Color::rgba(0, 0, 0, 0.35));
    panel_->setBackgroundColor(ui::Color::rgba(0.12, 0.12, 0.14, 0.94));
    panel_->layer().setCornerRadius(8);
    addSubview(panel_);
    auto outside = ui::TapGestureRecognizer::create([this](ui::GestureRecognizer&) { close(); });
    addGestureRecognizer(outside);
    setHidden(true);
}

void SettingsMenu::open(std::vector<PlayerSettingsRecordPtr> records) {
    levels_.clear();
    show(std::move(records), false);
    setHidden(false);
}

void SettingsMenu::close() {
    // Closing a menu that is already hidden does nothing, so `onClose` runs at most once per
    // opening.
    if (isHidden()) return;
    setHidden(true);
    levels_.clear();
    if (onClose) onClose();
}

void SettingsMenu::show(std::vector<PlayerSettingsRecordPtr> records, bool nested) {
    for (auto& row : rows_) row->removeFromSuperview();
    rows_.clear();
    titles_.clear();
    actions_.clear();
    levels_.push_back(records);
    if (nested) {
        addRow("<  Back", [this] {
            // `show` pushes the list it is given, so the parent is copied and popped too, or it
            // would be stacked twice. From [A, B], B and A are popped, the stack is empty and A is
            // shown without a back row; from [A, B, C], [A] remains and B keeps its back row.
            levels_.pop_back();
            auto previous = levels_.back();
            levels_.pop_back();
            show(previous, !levels_.empty());
        });
    }
    for (const auto& record : records) {
        const auto element = record->element();
        // Separators take no row, and a nested level starts with the back row, so a row's index is
        // not its record's index.
        if (element.is<PlayerSettingsElementRecord::Separator>()) continue;
        if (const auto* submenu = element.get<PlayerSettingsElementRecord::Submenu>()) {
            auto nestedRecords = submenu->records;
            addRow(rowTitle(*record), [this, nestedRecords] { show(nestedRecords, true); });
        } else if (const auto* action = element.get<PlayerSettingsElementRecord::Action>()) {
            auto perform = action->perform;
            addRow(rowTitle(*record), [this, perform, record] {
                // The menu is hidden and `onClose` has run before the choice takes effect, so
                // `perform` may open the menu again without it being closed afterwards.
                close();
                if (perform) perform(*record);
            });
        }
    }
    // Reached only at the top level, since a nested list has at least its back row.
    if (rows_.empty()) addRow("   (nothing to choose yet)", [this] { close(); });
    ++generation_;
    setNeedsLayout();
}

void SettingsMenu::addRow(const std::string& title, std::function<void()> action) {
    auto row = ui::Button::create();
    row->setTitle(title);
    row->setTitleColor(ui::Color::white(1));
    row->setContentEdgeInsets({0, 14, 0, 14});
    // The button holds its position in `actions_`, so actions, titles and rows must be added and
    // cleared together.
    const std::size_t index = actions_.size();
    row->addAction(ui::ControlEvents::touchUpInside, [this, index](ui::Control&) { choose(index); });
    actions_.push_back(std::move(action));
    titles_.push_back(title);
    panel_->addSubview(row);
    rows_.push_back(std::move(row));
}

std::vector<std::string> SettingsMenu::rowTitles() const { return titles_; }

std::vector<ui::Point> SettingsMenu::rowCentres() {
    std::vector<ui::Point> centres;
    for (const auto& row : rows_) {
        const auto size = row->bounds().size;
        centres.push_back(row->convertTo({size.width / 2, size.height / 2}, rootView()));
    }
    return centres;
}

std::vector<PlayerSettingsRecordPtr> SettingsMenu::submenus() const {
    std::vector<PlayerSettingsRecordPtr> found;
    if (levels_.empty()) return found;
    for (const auto& record : levels_.back())
        if (record->element().is<PlayerSettingsElementRecord::Submenu>()) found.push_back(record);
    return found;
}

bool SettingsMenu::showSubmenu(const PlayerSettingsRecordPtr& record) {
    const auto all = submenus();
    if (!record || std::find(all.begin(), all.end(), record) == all.end()) return false;
    // The search above proved that the record is a submenu, so `get` does not return null here.
    show(record->element().get<PlayerSettingsElementRecord::Submenu>()->records, true);
    return true;
}

bool SettingsMenu::choose(std::size_t index) {
    if (index >= actions_.size()) return false;
    auto action = actions_[index];  // the action may rebuild the rows
    action();
    return true;
}

void SettingsMenu::layoutSubviews() {
    const auto size = bounds().size;
    // Three rows need 36 * 3 + 12 = 120, with 6 above and 6 below them; a view 100 high caps the
    // panel at 76, which leaves 12 free at each end.
    const double height = std::min(size.height - 24, kRowHeight * double(rows_.size()) + 12);
    panel_->setFrame({size.width - kPanelWidth - 12, 12, kPanelWidth, height});
    for (std::size_t i = 0; i < rows_.size(); ++i)
        rows_[i]->setFrame({0, 6 + kRowHeight * double(i), kPanelWidth, kRowHeight});
}

}  // namespace zuvo::demo
