#pragma once

#include "Platform/Media/Player.h"

#include <memory>
#include <vector>

namespace zuvo::media {

class PlayerLooper;

/// A player over a queue of items: at the end of one item it advances to the next (its
/// default action at item end). A `PlayerLooper` makes it repeat one item instead.
class QueuePlayer : public Player {
public:
    static std::shared_ptr<QueuePlayer> create();
    static std::shared_ptr<QueuePlayer> create(std::vector<std::shared_ptr<PlayerItem>> items);

    /// The current item first.
    std::vector<std::shared_ptr<PlayerItem>> items() const;
    /// Adds `item` behind `after` (null: at the end).
    void insert(std::shared_ptr<PlayerItem> item, const std::shared_ptr<PlayerItem>& after = nullptr);
    void remove(const std::shared_ptr<PlayerItem>& item);
    void removeAllItems();
    void advanceToNextItem();

    void replaceCurrentItem(std::shared_ptr<PlayerItem> item) override;

protected:
    QueuePlayer();
    void itemDidPlayToEnd() override;
    void itemDidLoop() override;

private:
    friend class PlayerLooper;
    void setLooper(std::weak_ptr<PlayerLooper> looper, bool looping);

    std::vector<std::shared_ptr<PlayerItem>> upcoming_;
    std::weak_ptr<PlayerLooper> looper_;
};

}  // namespace zuvo::media
