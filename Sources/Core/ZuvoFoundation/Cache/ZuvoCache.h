#pragma once

#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace zuvo {

/// A key-value cache for values that can be recomputed: it may drop entries at any time
/// (here: the least recently used ones once `countLimit` entries are held; 0 means no limit).
/// Lookups compare keys by value. Single operations are safe from several threads; a get
/// followed by a set is not atomic.
template <class Key, class Value>
class ZuvoCache {
public:
    /// The cache's key object: hashes and compares by the wrapped key.
    struct WrappedKey {
        Key key;
        friend bool operator==(const WrappedKey& a, const WrappedKey& b) { return a.key == b.key; }
    };
    struct Entry {
        Value value;
    };

    explicit ZuvoCache(std::size_t countLimit = 0) : countLimit_(countLimit) {}

    void insert(const Value& value, const Key& key) {
        std::lock_guard lock(mutex_);
        WrappedKey wrapped{key};
        erase(wrapped);
        order_.push_front(wrapped);
        wrapped_.emplace(wrapped, Slot{std::make_shared<Entry>(Entry{value}), order_.begin()});
        evictOverLimit();
    }

    std::optional<Value> value(const Key& key) {
        std::lock_guard lock(mutex_);
        auto found = wrapped_.find(WrappedKey{key});
        if (found == wrapped_.end()) return std::nullopt;
        order_.splice(order_.begin(), order_, found->second.position);
        return found->second.entry->value;
    }

    void removeValue(const Key& key) {
        std::lock_guard lock(mutex_);
        erase(WrappedKey{key});
    }

    /// Frees everything, as under memory pressure.
    void removeAll() {
        std::lock_guard lock(mutex_);
        wrapped_.clear();
        order_.clear();
    }

    std::size_t count() const {
        std::lock_guard lock(mutex_);
        return wrapped_.size();
    }

    /// `cache[key]` reads; `cache.set(key, value)` stores, `cache.set(key, nullopt)` removes.
    std::optional<Value> operator[](const Key& key) { return value(key); }
    void set(const Key& key, const std::optional<Value>& value) {
        if (value) insert(*value, key);
        else removeValue(key);
    }

private:
    struct Hash {
        std::size_t operator()(const WrappedKey& k) const { return std::hash<Key>{}(k.key); }
    };
    struct Slot {
        std::shared_ptr<Entry> entry;
        typename std::list<WrappedKey>::iterator position;
    };

    void erase(const WrappedKey& key) {
        auto found = wrapped_.find(key);
        if (found == wrapped_.end()) return;
        order_.erase(found->second.position);
        wrapped_.erase(found);
    }

    void evictOverLimit() {
        while (countLimit_ > 0 && wrapped_.size() > countLimit_) erase(order_.back());
    }

    mutable std::mutex mutex_;
    std::size_t countLimit_;
    std::list<WrappedKey> order_;
    std::unordered_map<WrappedKey, Slot, Hash> wrapped_;
};

}  // namespace zuvo
