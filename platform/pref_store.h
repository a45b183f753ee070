#pragma once

#include <map>
#include <string>
#include <string_view>

namespace gf {

// The integer key-value preference store the game keeps its progress in.
class PrefStore {
 public:
  virtual ~PrefStore() = default;
  virtual int GetInt(std::string_view key, int defaultValue) = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual bool HasKey(std::string_view key) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  // Makes every write so far durable. Stores that commit each write at once
  // may make this a no-op.
  virtual void Flush() = 0;
};

// Kept in memory only: tests and runs that must not touch the player's data.
class MemoryPrefStore final : public PrefStore {
 public:
  int GetInt(std::string_view key, int defaultValue) override {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
  }
  void SetInt(std::string_view key, int value) override { values_[std::string(key)] = value; }
  bool HasKey(std::string_view key) override { return values_.find(key) != values_.end(); }
  void DeleteKey(std::string_view key) override {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  }
  void Flush() override {}

 private:
  std::map<std::string, int, std::less<>> values_;
};

// The store the game uses; a MemoryPrefStore until the app installs the real
// one. The pointer is not owned.
PrefStore& Prefs();
void SetPrefs(PrefStore* store);

}  // namespace gf
