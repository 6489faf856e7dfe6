/*
 * Locates the application folder and reads from it. The constructor loads Info.json once into
 * info_, which stays null unless the file holds a JSON object, so both lookups test for an object
 * first; resource() asks the disk at each call.
 */
#include "platform/Bundle.h"

#include <system_error>

#include "platform/Files.h"
#include "platform/JsonParse.h"

namespace omx {

Bundle Bundle::running() {
    std::error_code error;
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // The working folder stands in when the link cannot be read; the error_code forms keep both
    // calls from throwing.
    if (error) return Bundle(std::filesystem::current_path(error));
    return Bundle(executable.parent_path());
}

Bundle::Bundle(std::filesystem::path root) : root_(std::move(root)) {
    const auto text = Files::read(infoFile());
    if (!text) return;
    auto parsed = parseJson(*text);
    if (parsed && parsed->is_object()) info_ = std::move(*parsed);
}

std::optional<std::filesystem::path> Bundle::resource(const std::string& name) const {
    // Only a bare name is accepted: "a/b" or ".." would point at something other than a direct
    // entry of Resources/.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
        return std::nullopt;
    }
    auto path = resourcesFolder() / name;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    return path;
}

std::optional<std::string> Bundle::info(const std::string& key) const {
    if (!info_.is_object()) return std::nullopt;
    const auto it = info_.find(key);
    if (it == info_.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

nlohmann::json Bundle::infoValue(const std::string& key) const {
    if (!info_.is_object()) return nullptr;
    const auto it = info_.find(key);
    return it == info_.end() ? nlohmann::json(nullptr) : *it;
}

}  // namespace omx
