#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gf {

// One change to a stored value. Counters and bests are changed by the store
// itself, against the value it holds at that moment, so that games running
// side by side on one folder never lose each other's changes.
struct PrefChange {
  enum class Op {
    kSet,    // the value becomes `value`
    kAdd,    // the stored value, first brought into [lo, hi], plus `value`, kept in [lo, hi]
    kRaise,  // the value becomes `value` if that is higher than the stored one (absent: 0)
    kDelete,  // the key is removed
  };
  Op op = Op::kSet;
  std::string key;
  int value = 0;
  int lo = 0;
  int hi = 0;

  static PrefChange Set(std::string key, int value) { return {Op::kSet, std::move(key), value}; }
  static PrefChange Add(std::string key, int delta, int lo, int hi) {
    return {Op::kAdd, std::move(key), delta, lo, hi};
  }
  static PrefChange Raise(std::string key, int value) {
    return {Op::kRaise, std::move(key), value};
  }
  static PrefChange Delete(std::string key) { return {Op::kDelete, std::move(key)}; }

  enum class Effect { kKeep, kWrite, kErase };
  // What the change does to `current` (nullptr: absent); on kWrite the new
  // value is in `out`.
  Effect ApplyTo(const int* current, int& out) const {
    switch (op) {
      case Op::kSet:
        out = value;
        return Effect::kWrite;
      case Op::kAdd: {
        const long long base = std::clamp<long long>(current ? *current : 0, lo, hi);
        out = static_cast<int>(std::clamp<long long>(base + value, lo, hi));
        return Effect::kWrite;
      }
      case Op::kRaise:
        if (value <= (current ? *current : 0)) return Effect::kKeep;
        out = value;
        return Effect::kWrite;
      case Op::kDelete:
        return Effect::kErase;
    }
    return Effect::kKeep;
  }
};
// Changes stored together, as one: a crash or kill leaves all or none.
using PrefChanges = std::vector<PrefChange>;

// Where what the game set so far is.
enum class PrefSaveState {
  kSaved,    // all of it is in the store
  kPending,  // some is not in the store yet, but kept on disk to be written
             // at the next chance (at the latest, the next start)
  kUnsaved,  // some is in memory only and ends with the process
};

// The integer key-value preference store the game keeps its progress in.
class PrefStore {
 public:
  virtual ~PrefStore() = default;
  virtual int GetInt(std::string_view key, int defaultValue) = 0;
  virtual void SetInt(std::string_view key, int value) {
    Apply({PrefChange::Set(std::string(key), value)});
  }
  virtual bool HasKey(std::string_view key) = 0;
  virtual void DeleteKey(std::string_view key) { Apply({PrefChange::Delete(std::string(key))}); }
  virtual void Apply(const PrefChanges& changes) = 0;
  // What the store itself holds for `key`, leaving out changes still
  // waiting to be written.
  virtual int GetSavedInt(std::string_view key, int defaultValue) {
    return GetInt(key, defaultValue);
  }
  virtual PrefSaveState SaveState() const { return PrefSaveState::kSaved; }
  // Tries again, without waiting, to write what could not be written.
  virtual void Retry() {}
  // Makes every write so far durable, waiting a little if it must. Stores
  // that commit each write at once may make this a no-op.
  virtual void Flush() = 0;
};

// Kept in memory only: tests and runs that must not touch the player's data.
class MemoryPrefStore final : public PrefStore {
 public:
  int GetInt(std::string_view key, int defaultValue) override {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
  }
  bool HasKey(std::string_view key) override { return values_.find(key) != values_.end(); }
  void Apply(const PrefChanges& changes) override {
    for (const PrefChange& c : changes) {
      auto it = values_.find(c.key);
      int out = 0;
      switch (c.ApplyTo(it == values_.end() ? nullptr : &it->second, out)) {
        case PrefChange::Effect::kWrite:
          values_[c.key] = out;
          break;
        case PrefChange::Effect::kErase:
          if (it != values_.end()) values_.erase(it);
          break;
        case PrefChange::Effect::kKeep:
          break;
      }
    }
  }
  // Nothing of it is on disk.
  PrefSaveState SaveState() const override { return PrefSaveState::kUnsaved; }
  void Flush() override {}

 private:
  std::map<std::string, int, std::less<>> values_;
};

// The store the game uses; a MemoryPrefStore until the app installs the real
// one. The pointer is not owned.
PrefStore& Prefs();
void SetPrefs(PrefStore* store);

}  // namespace gf
