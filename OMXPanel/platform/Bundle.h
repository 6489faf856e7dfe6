#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace omx {

// The application folder:
//   OMXPanel        the application
//   Info.json       information keys ("CFBundleVersion", ...)
//   Resources/      the engine "omx" and other resources
//   PlugIns/        the file-manager extension
//   Signature/      the signed manifest of every other file
// This class is the only code that knows that layout.
class Bundle {
public:
    // The folder of the running executable.
    static Bundle running();

    explicit Bundle(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path resourcesFolder() const { return root_ / "Resources"; }
    std::filesystem::path plugInsFolder() const { return root_ / "PlugIns"; }
    std::filesystem::path infoFile() const { return root_ / "Info.json"; }
    std::filesystem::path executable() const { return root_ / "OMXPanel"; }
    std::filesystem::path signatureFolder() const { return root_ / "Signature"; }

    // Resources/<name>, when a regular file (or a link to one) exists there.
    std::optional<std::filesystem::path> resource(const std::string& name) const;
    // A text value of Info.json; none when the file, the key or a text value is missing.
    std::optional<std::string> info(const std::string& key) const;
    // Any value of Info.json; null when the file or the key is missing.
    nlohmann::json infoValue(const std::string& key) const;

private:
    std::filesystem::path root_;
    nlohmann::json info_;
};

}  // namespace omx
