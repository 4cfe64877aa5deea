#pragma once
// The one ordered, case-insensitive keyed collection used for every named record
// (states, frames, sounds, scripts, children, screens, registries): insertion
// order is kept, keys are unique ignoring case, lookup is O(1) on average and
// removal keeps the order of the rest.
#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "base/text_compare.h"

namespace pimbley {

template <class T>
class NamedCollection {
  public:
    struct Entry {
        std::string key;
        T value;
    };
    using iterator = typename std::list<Entry>::iterator;
    using const_iterator = typename std::list<Entry>::const_iterator;

    NamedCollection() = default;
    NamedCollection(const NamedCollection& other) { *this = other; }
    NamedCollection& operator=(const NamedCollection& other) {
        if (this != &other) {
            Clear();
            for (const Entry& e : other.entries_) Add(e.key, e.value);
        }
        return *this;
    }
    NamedCollection(NamedCollection&&) noexcept = default;
    NamedCollection& operator=(NamedCollection&&) noexcept = default;

    // Appends under `key`. Returns false (and changes nothing) when the key is
    // already present ignoring case.
    bool Add(std::string_view key, T value) {
        std::string k(key);
        if (index_.find(k) != index_.end()) return false;
        entries_.push_back(Entry{k, std::move(value)});
        auto it = std::prev(entries_.end());
        index_.emplace(it->key, it);
        return true;
    }

    // Replaces the value of an existing key in place, or appends a new one.
    void Set(std::string_view key, T value) {
        auto found = index_.find(key);
        if (found != index_.end()) {
            found->second->value = std::move(value);
        } else {
            Add(key, std::move(value));
        }
    }

    bool Contains(std::string_view key) const { return index_.find(key) != index_.end(); }

    T* Find(std::string_view key) {
        auto found = index_.find(key);
        return found == index_.end() ? nullptr : &found->second->value;
    }
    const T* Find(std::string_view key) const {
        auto found = index_.find(key);
        return found == index_.end() ? nullptr : &found->second->value;
    }

    // The stored key as it was written when added.
    const std::string* KeyOf(std::string_view key) const {
        auto found = index_.find(key);
        return found == index_.end() ? nullptr : &found->second->key;
    }

    bool Remove(std::string_view key) {
        auto found = index_.find(key);
        if (found == index_.end()) return false;
        auto it = found->second;
        index_.erase(found);
        entries_.erase(it);
        return true;
    }

    iterator Erase(iterator it) {
        index_.erase(it->key);
        return entries_.erase(it);
    }

    void Clear() {
        index_.clear();
        entries_.clear();
    }

    std::size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

    // Positional access in insertion order, 0-based; linear.
    T& At(std::size_t i) {
        return std::next(entries_.begin(), static_cast<std::ptrdiff_t>(i))->value;
    }
    const T& At(std::size_t i) const {
        return std::next(entries_.begin(), static_cast<std::ptrdiff_t>(i))->value;
    }

    T& Front() { return entries_.front().value; }
    const T& Front() const { return entries_.front().value; }
    T& Back() { return entries_.back().value; }
    const T& Back() const { return entries_.back().value; }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

  private:
    std::list<Entry> entries_;
    std::unordered_map<std::string, iterator, IgnoreCaseHash, IgnoreCaseEqual> index_;
};

}  // namespace pimbley
