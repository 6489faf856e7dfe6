#include "platform/Defaults.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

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

JsonFileDefaults::JsonFileDefaults(std::filesystem::path file) : file_(std::move(file)) {
    std::ifstream in(file_, std::ios::binary);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = parseJson(text.str());
    if (parsed && parsed->is_object()) {
        values_ = std::move(*parsed);
        return;
    }
    // Keep an unreadable file aside rather than overwrite it with the next change.
    std::error_code ignored;
    std::filesystem::rename(file_, file_.string() + ".unreadable", ignored);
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

    std::error_code ignored;
    std::filesystem::create_directories(file_.parent_path(), ignored);
    const std::string temp = file_.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    ::fchmod(fd, 0600);
    const char* data = text.data();
    std::size_t left = text.size();
    bool ok = true;
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), file_.c_str()) != 0) ::unlink(temp.c_str());
}

}  // namespace omx
