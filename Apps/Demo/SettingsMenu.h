#pragma once

#include <Zuvo/Zuvo.h>

#include <functional>
#include <memory>
#include <vector>

namespace zuvo::demo {

/// The host's settings menu, drawn by the demo from a player's menu entries: one row per entry
/// with the current choice marked, nested lists opened in place with a row to go back, and a tap
/// outside the panel closing it. Choosing an action runs it with the chosen entry and closes the
/// menu.
class SettingsMenu : public ui::View {
public:
    static std::shared_ptr<SettingsMenu> create();
    SettingsMenu();

    /// Shows `records` (already in menu order).
    void open(std::vector<PlayerSettingsRecordPtr> records);
    void close();
    bool isOpen() const { return !isHidden(); }
    /// The titles of the rows shown, marks included, top to bottom.
    std::vector<std::string> rowTitles() const;
    /// Chooses the row at `index`, as a tap on it does; false when there is none.
    bool choose(std::size_t index);
    /// The centres of the rows in the window's coordinates, once laid out.
    std::vector<ui::Point> rowCentres();
    /// The nested lists of the level shown, in menu order.
    std::vector<PlayerSettingsRecordPtr> submenus() const;
    /// Opens the nested list `record` of the level shown, as a tap on its row does; false when
    /// the level holds no such list.
    bool showSubmenu(const PlayerSettingsRecordPtr& record);
    /// Changes whenever other rows are shown.
    int generation() const { return generation_; }

    std::function<void()> onClose;

    void layoutSubviews() override;

private:
    void show(std::vector<PlayerSettingsRecordPtr> records, bool nested);
    void addRow(const std::string& title, std::function<void()> action);

    std::shared_ptr<ui::View> panel_;
    std::vector<std::shared_ptr<ui::Button>> rows_;
    std::vector<std::string> titles_;
    std::vector<std::function<void()>> actions_;
    std::vector<std::vector<PlayerSettingsRecordPtr>> levels_;
    int generation_ = 0;
};

}  // namespace zuvo::demo
