#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace omx {

// The application's own small settings, typed as the callers store them.
// A key can be absent or hold another type than the one asked for; the typed getters
// answer none for both, and type() tells them apart.
class Defaults {
public:
    enum class Type { absent, boolean, integer, real, text, dictionary, other };

    virtual ~Defaults() = default;

    Type type(const std::string& key) const;
    bool has(const std::string& key) const { return type(key) != Type::absent; }

    std::optional<bool> boolean(const std::string& key) const;
    std::optional<std::int64_t> integer(const std::string& key) const;
    std::optional<double> real(const std::string& key) const;
    std::optional<std::string> text(const std::string& key) const;
    // A JSON object from text keys to values.
    std::optional<nlohmann::json> dictionary(const std::string& key) const;

    void setBoolean(const std::string& key, bool value) { store(key, value); }
    void setInteger(const std::string& key, std::int64_t value) { store(key, value); }
    void setReal(const std::string& key, double value) { store(key, value); }
    void setText(const std::string& key, const std::string& value) { store(key, value); }
    // Ignored unless value is an object.
    void setDictionary(const std::string& key, const nlohmann::json& value);
    void remove(const std::string& key) { erase(key); }

    // Told, on the thread that made the change, why a change could not be saved; unset stops
    // it. The user learns it from whoever listens (the store), not only from the log.
    using SaveFailed = std::function<void(const std::string& reason)>;
    void onSaveFailed(SaveFailed listener);

protected:
    void saveFailed(const std::string& reason);

    virtual std::optional<nlohmann::json> load(const std::string& key) const = 0;
    virtual void store(const std::string& key, nlohmann::json value) = 0;
    virtual void erase(const std::string& key) = 0;

private:
    std::mutex listenerMutex_;
    SaveFailed saveFailed_;
};

// Defaults kept in one JSON file, rewritten atomically (temporary file, then rename) with
// mode 0600 on every change. A file that cannot be read or is not JSON is never replaced:
// it is kept aside (the settings start from their defaults), or when that fails too, nothing
// is saved.
class JsonFileDefaults final : public Defaults {
public:
    // Told, from whichever thread changes a value, what the user would otherwise not learn:
    // that the file could not be read or that a change could not be saved.
    using Report = std::function<void(const std::string& message)>;

    // $XDG_CONFIG_HOME/Ombrix/defaults.json, with ~/.config when the variable is unset,
    // empty or relative.
    static std::filesystem::path standardPath();

    explicit JsonFileDefaults(std::filesystem::path file, Report report = nullptr);

    const std::filesystem::path& file() const { return file_; }

protected:
    std::optional<nlohmann::json> load(const std::string& key) const override;
    void store(const std::string& key, nlohmann::json value) override;
    void erase(const std::string& key) override;

private:
    void save();
    // Renames the file that could not be used to a free name beside it; false when it stays.
    bool keepAside(const std::string& why);

    std::filesystem::path file_;
    Report report_;
    // The file could not be read nor kept aside: saving would replace it.
    bool held_ = false;
    mutable std::mutex mutex_;
    nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace omx
