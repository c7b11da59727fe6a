#pragma once
// A hash map in one block of memory (open addressing, linear probing), for the tables a single
// pass builds and throws away: inserting takes no allocation per entry and dropping the map frees
// one block, where a node-based map spends most of such a pass in malloc and free. It offers the
// part of std::unordered_map that those passes use (find, try_emplace, operator[], iteration);
// entries are never erased. Iteration order is unspecified.
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

namespace ovrel::platform {

// Spreads every bit of a hash over the low bits the table indexes with (the finaliser of MurmurHash3).
constexpr uint64_t mixBits(uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return h;
}

// A quick hash of a short text, eight bytes at a time.
inline uint64_t hashBytes(std::string_view text) {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ text.size();
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    h = (h ^ word) * 0x100000001B3ull;
    h ^= h >> 29;
  }
  // The last 0-7 bytes as a word padded with zero bytes, read without a call to memcpy of a
  // variable length (lines and names are hashed by the ten thousand).
  const size_t n = text.size() - i;
  uint64_t tail = 0;
  if constexpr (std::endian::native == std::endian::little) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data() + i);
    if (n > 0 && text.size() >= 8) {
      std::memcpy(&tail, text.data() + text.size() - 8, 8);  // ends with the tail's bytes
      tail >>= 8 * (8 - n);
    } else if (n >= 4) {
      uint32_t low = 0;
      uint32_t high = 0;
      std::memcpy(&low, p, 4);
      std::memcpy(&high, p + n - 4, 4);
      tail = low | uint64_t{high} << (8 * (n - 4));
    } else if (n > 0) {
      tail = uint64_t{p[0]} | uint64_t{p[n / 2]} << (8 * (n / 2)) | uint64_t{p[n - 1]} << (8 * (n - 1));
    }
  } else {
    std::memcpy(&tail, text.data() + i, n);
  }
  h = (h ^ tail) * 0x100000001B3ull;
  return mixBits(h);
}

// hashBytes as the hash of text keys (std::string, std::string_view).
struct TextHash {
  size_t operator()(std::string_view text) const noexcept { return hashBytes(text); }
};

template <typename K, typename V, typename Hash = std::hash<K>, typename Equal = std::equal_to<K>>
class FlatMap {
 public:
  using value_type = std::pair<K, V>;

  template <bool Const>
  class Iter {
   public:
    using Map = std::conditional_t<Const, const FlatMap, FlatMap>;
    using iterator_category = std::forward_iterator_tag;
    using value_type = FlatMap::value_type;
    using difference_type = std::ptrdiff_t;
    using reference = std::conditional_t<Const, const value_type&, value_type&>;
    using pointer = std::conditional_t<Const, const value_type*, value_type*>;

    Iter() = default;
    Iter(Map* map, size_t slot) : map_(map), slot_(slot) { skipFree(); }
    operator Iter<true>() const { return Iter<true>(map_, slot_); }  // NOLINT: as the standard maps do
    reference operator*() const { return map_->slots_[slot_].entry; }
    pointer operator->() const { return &map_->slots_[slot_].entry; }
    Iter& operator++() {
      ++slot_;
      skipFree();
      return *this;
    }
    friend bool operator==(const Iter& a, const Iter& b) { return a.slot_ == b.slot_; }

   private:
    void skipFree() {
      while (map_ != nullptr && slot_ < map_->slots_.size() && !map_->slots_[slot_].used) ++slot_;
    }
    Map* map_ = nullptr;
    size_t slot_ = 0;
  };
  using iterator = Iter<false>;
  using const_iterator = Iter<true>;

  FlatMap() = default;

  [[nodiscard]] size_t size() const { return size_; }
  [[nodiscard]] bool empty() const { return size_ == 0; }

  // Room for n entries without growing (nothing is allocated for 0).
  void reserve(size_t n) {
    if (n == 0) return;
    size_t capacity = 16;
    while (capacity / 2 < n) capacity *= 2;
    if (capacity > slots_.size()) rehash(capacity);
  }

  iterator begin() { return iterator(this, 0); }
  iterator end() { return iterator(this, slots_.size()); }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, slots_.size()); }

  iterator find(const K& key) { return iterator(this, locate(key)); }
  const_iterator find(const K& key) const { return const_iterator(this, locate(key)); }
  [[nodiscard]] size_t count(const K& key) const { return locate(key) == slots_.size() ? 0 : 1; }

  // Inserts key with V(args...) unless it is there; the entry and whether it was inserted.
  template <typename... Args>
  std::pair<iterator, bool> try_emplace(const K& key, Args&&... args) {
    if ((size_ + 1) * 2 > slots_.size()) rehash(slots_.empty() ? 16 : slots_.size() * 2);
    const size_t mask = slots_.size() - 1;
    for (size_t slot = home(key);; slot = (slot + 1) & mask) {
      Slot& s = slots_[slot];
      if (!s.used) {
        s.used = true;
        s.entry = value_type(key, V(std::forward<Args>(args)...));
        ++size_;
        return {iterator(this, slot), true};
      }
      if (Equal()(s.entry.first, key)) return {iterator(this, slot), false};
    }
  }
  V& operator[](const K& key) { return try_emplace(key).first->second; }

  // Asks for the slot where key's probe starts, for a lookup a little later: a table of a few
  // hundred kilobytes lies beyond the processor's first caches.
  void prefetch(const K& key) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[home(key)]);
  }

 private:
  // An entry and its mark side by side: a probe reads one cache line, not two.
  struct Slot {
    value_type entry;
    bool used = false;
  };

  // Where key's probe starts: the top bits of the hash times 2^64 / golden ratio, which spreads
  // even hashes that differ only in their high bits (or are the identity, as std::hash of a number).
  size_t home(const K& key, size_t capacity) const {
    const auto bits = static_cast<unsigned>(std::countr_zero(capacity));
    return static_cast<size_t>((static_cast<uint64_t>(Hash()(key)) * 0x9E3779B97F4A7C15ull) >> (64 - bits));
  }
  size_t home(const K& key) const { return home(key, slots_.size()); }

  // The slot of key, or slots_.size() when it is not there.
  size_t locate(const K& key) const {
    if (size_ == 0) return slots_.size();
    const size_t mask = slots_.size() - 1;
    for (size_t slot = home(key);; slot = (slot + 1) & mask) {
      const Slot& s = slots_[slot];
      if (!s.used) return slots_.size();
      if (Equal()(s.entry.first, key)) return slot;
    }
  }
  void rehash(size_t capacity) {
    // Not named "slots": Qt's headers define that word away.
    std::vector<Slot> grown(capacity);
    const size_t mask = capacity - 1;
    for (Slot& old : slots_) {
      if (!old.used) continue;
      size_t slot = home(old.entry.first, capacity);
      while (grown[slot].used) slot = (slot + 1) & mask;
      grown[slot].used = true;
      grown[slot].entry = std::move(old.entry);
    }
    slots_ = std::move(grown);
  }

  std::vector<Slot> slots_;  // the size is a power of two, or 0
  size_t size_ = 0;
};

}  // namespace ovrel::platform
