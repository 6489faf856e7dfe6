#pragma once

#include <map>

#include "platform/Defaults.h"

namespace omx::test {

class MemoryDefaults final : public Defaults {
public:
    // Puts any JSON value under a key, as another program could have written it.
    void put(const std::string& key, nlohmann::json value) { values_[key] = std::move(value); }
    // Set: every change is kept in memory but reported as not saved, with this reason.
    std::optional<std::string> failSaves;

protected:
    std::optional<nlohmann::json> load(const std::string& key) const override {
        const auto it = values_.find(key);
        if (it == values_.end() || it->second.is_null()) return std::nullopt;
        return it->second;
    }
    void store(const std::string& key, nlohmann::json value) override {
        values_[key] = std::move(value);
        if (failSaves) saveFailed(*failSaves);
    }
    void erase(const std::string& key) override { values_.erase(key); }

private:
    std::map<std::string, nlohmann::json> values_;
};

}  // namespace omx::test
