#include "platform/Defaults.h"

#include <system_error>

#include "platform/Files.h"
#include "platform/Home.h"
#include "platform/JsonParse.h"

namespace omx {

Defaults::Type Defaults::type(const std::string& key) const {
    const auto value = load(key);
    if (!value) return Type::absent;
    if (value->is_boolean()) return Type::boolean;
    if (value->is_number_integer()) {
        // An unsigned value beyond the signed range is not an integer we can hand out.
        if (value->is_number_unsigned() && value->get<std::uint64_t>() > INT64_MAX) {
            return Type::other;
        }
        return Type::integer;
    }
    if (value->is_number_float()) return Type::real;
    if (value->is_string()) return Type::text;
    if (value->is_object()) return Type::dictionary;
    return Type::other;
}

std::optional<bool> Defaults::boolean(const std::string& key) const {
    if (type(key) != Type::boolean) return std::nullopt;
    return load(key)->get<bool>();
}

std::optional<std::int64_t> Defaults::integer(const std::string& key) const {
    if (type(key) != Type::integer) return std::nullopt;
    return load(key)->get<std::int64_t>();
}

std::optional<double> Defaults::real(const std::string& key) const {
    if (type(key) != Type::real) return std::nullopt;
    return load(key)->get<double>();
}

std::optional<std::string> Defaults::text(const std::string& key) const {
    if (type(key) != Type::text) return std::nullopt;
    return load(key)->get<std::string>();
}

std::optional<nlohmann::json> Defaults::dictionary(const std::string& key) const {
    if (type(key) != Type::dictionary) return std::nullopt;
    return load(key);
}

void Defaults::setDictionary(const std::string& key, const nlohmann::json& value) {
    if (value.is_object()) store(key, value);
}

std::filesystem::path JsonFileDefaults::standardPath() {
    return configHome() / "Ombrix" / "defaults.json";
}

JsonFileDefaults::JsonFileDefaults(std::filesystem::path file, Report report)
    : file_(std::move(file)), report_(std::move(report)) {
    Files::Error error;
    const auto text = Files::read(file_, {}, &error);
    if (!text) {
        if (!error.missing && report_) report_("Could not read the settings: " + error.message);
        return;
    }
    auto parsed = parseJson(*text);
    if (parsed && parsed->is_object()) {
        values_ = std::move(*parsed);
        return;
    }
    // Keep an unreadable file aside rather than overwrite it with the next change.
    const std::string aside = file_.string() + ".unreadable";
    std::error_code code;
    std::filesystem::rename(file_, aside, code);
    if (!report_) return;
    if (code) {
        report_("The settings file " + file_.string() +
                " is not JSON and could not be kept aside: " + code.message());
    } else {
        report_("The settings file was not JSON; it is kept as " + aside +
                " and the settings start from their defaults");
    }
}

std::optional<nlohmann::json> JsonFileDefaults::load(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    if (it == values_.end() || it->is_null()) return std::nullopt;
    return *it;
}

void JsonFileDefaults::store(const std::string& key, nlohmann::json value) {
    std::lock_guard lock(mutex_);
    values_[key] = std::move(value);
    save();
}

void JsonFileDefaults::erase(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (values_.erase(key) > 0) save();
}

void JsonFileDefaults::save() {
    std::string text;
    try {
        text = values_.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (...) {
        return;
    }
    text += '\n';

    std::error_code code;
    std::filesystem::create_directories(file_.parent_path(), code);
    const auto error = Files::writeAtomically(file_, text, 0600);
    if (error && report_) report_("Could not save the settings: " + error->message);
}

}  // namespace omx
