/*
 * Typed settings over three storage operations, and their implementation in a JSON file. The file
 * is read once, in the constructor; later reads come from values_, and each store() changes
 * values_ under mutex_ and then writes the whole file through save(). A change that cannot be
 * written still holds in memory for the rest of the run. held_ is set only during construction and
 * blocks every later save.
 */
#include "platform/Defaults.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "platform/Files.h"
#include "platform/Home.h"
#include "platform/JsonParse.h"

namespace omx {

Defaults::Type Defaults::type(const std::string& key) const {
    const auto value = load(key);
    if (!value) return Type::absent;
    if (value->is_boolean()) return Type::boolean;
    // True for unsigned numbers too, hence the range check inside: 9223372036854775807 is still an
    // integer, 9223372036854775808 is "other".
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

void Defaults::onSaveFailed(SaveFailed listener) {
    std::lock_guard lock(listenerMutex_);
    saveFailed_ = std::move(listener);
}

// The listener runs with listenerMutex_ held, and when called from save() with mutex_ held as
// well. Neither lock is recursive, so a listener must not set another listener, nor read or change
// these settings, before it returns.
void Defaults::saveFailed(const std::string& reason) {
    std::lock_guard lock(listenerMutex_);
    if (saveFailed_) saveFailed_(reason);
}

std::filesystem::path JsonFileDefaults::standardPath() {
    return configHome() / "Ombrix" / "defaults.json";
}

JsonFileDefaults::JsonFileDefaults(std::filesystem::path file, Report report)
    : file_(std::move(file)), report_(std::move(report)) {
    Files::Error error;
    const auto text = Files::read(file_, {}, &error);
    if (!text) {
        // No file yet is the normal first start: nothing is reported and saving stays allowed.
        if (error.missing) return;
        if (report_) report_("Could not read the settings: " + error.message);
        // An unreadable file still holds the user's settings: the next change must not
        // replace it. Anything else at the path holds none (and a folder is never replaced).
        struct stat status {};
        // The order of the tests matters: keepAside() renames what is at the path, so it may run
        // only once that is known to be a regular file.
        if (::lstat(file_.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
            !keepAside("could not be read")) {
            held_ = true;
        }
        return;
    }
    auto parsed = parseJson(*text);
    if (parsed && parsed->is_object()) {
        values_ = std::move(*parsed);
        return;
    }
    // Also reached by valid JSON that is not an object, such as a list. After a successful rename
    // the path is free, so values_ starts empty and saving goes on as usual.
    if (!keepAside("was not JSON")) held_ = true;
}

bool JsonFileDefaults::keepAside(const std::string& why) {
    // A file kept aside before is never replaced by this one.
    const std::string base = file_.string() + ".unreadable";
    int code = 0;
    for (int n = 1; n <= 100; ++n) {
        // The names tried are ".unreadable", then ".unreadable-2" and so on up to
        // ".unreadable-100".
        const std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
        // RENAME_NOREPLACE makes the test for a free name and the rename one step, so a file that
        // appears in between is not overwritten.
        if (::renameat2(AT_FDCWD, file_.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            if (report_) {
                report_("The settings file " + why + "; it is kept as " + aside +
                        " and the settings start from their defaults");
            }
            return true;
        }
        // Saved at once, since later calls may overwrite errno and the report below needs it. Only
        // a taken name is worth another try; any other error ends the loop.
        code = errno;
        if (code != EEXIST) break;
    }
    if (report_) {
        report_("The settings file " + file_.string() + " " + why +
                " and could not be kept aside (" + std::strerror(code) + "); no setting is saved");
    }
    return false;
}

std::optional<nlohmann::json> JsonFileDefaults::load(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    // A stored null counts as absent, so type() and has() treat it like a missing key.
    if (it == values_.end() || it->is_null()) return std::nullopt;
    return *it;
}

void JsonFileDefaults::store(const std::string& key, nlohmann::json value) {
    std::lock_guard lock(mutex_);
    values_[key] = std::move(value);
    // save() takes no lock itself and reads values_, so it must be called while mutex_ is held.
    save();
}

void JsonFileDefaults::erase(const std::string& key) {
    std::lock_guard lock(mutex_);
    // Removing a key that is not there leaves the file untouched.
    if (values_.erase(key) > 0) save();
}

void JsonFileDefaults::save() {
    if (held_) {
        saveFailed(file_.string() + ": the file there could not be read");
        return;
    }
    std::string text;
    try {
        // The replace handler swaps invalid UTF-8 for the replacement character; the default
        // handler would throw, and one bad text would stop all settings from being saved.
        text = values_.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (...) {
        return;
    }
    text += '\n';

    std::error_code code;
    // The result is not looked at: if the folder could not be made, the write below fails and
    // reports the reason.
    std::filesystem::create_directories(file_.parent_path(), code);
    const auto error = Files::writeAtomically(file_, text, 0600);
    if (!error) return;
    if (report_) report_("Could not save the settings: " + error->message);
    saveFailed(error->message);
}

}  // namespace omx
