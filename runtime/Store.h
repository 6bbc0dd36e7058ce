#pragma once
// Placeholder key-value store kept in memory; replaced by the SQLite store.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qt {
class Log;
class Store {
public:
    Store(Log& log, std::string dataDir) : log_(log), dir_(std::move(dataDir)) {}
    int GetInt(std::string_view key, int def = 0) const {
        auto it = ints_.find(std::string(key));
        return it == ints_.end() ? def : it->second;
    }
    void SetInt(std::string_view key, int v) { ints_[std::string(key)] = v; }
    std::string GetString(std::string_view key, std::string_view def = "") const {
        auto it = strings_.find(std::string(key));
        return it == strings_.end() ? std::string(def) : it->second;
    }
    void SetString(std::string_view key, std::string_view v) { strings_[std::string(key)] = std::string(v); }
    bool HasKey(std::string_view key) const { return ints_.count(std::string(key)) || strings_.count(std::string(key)); }
    void Flush() {}
    std::vector<std::pair<std::string, std::string>> AllSorted() const {
        std::map<std::string, std::string> all(strings_.begin(), strings_.end());
        for (auto& [k, v] : ints_) all[k] = std::to_string(v);
        return {all.begin(), all.end()};
    }
    static std::string DefaultDataDir() { return ""; }
private:
    Log& log_;
    std::string dir_;
    std::map<std::string, int> ints_;
    std::map<std::string, std::string> strings_;
};
}  // namespace qt
