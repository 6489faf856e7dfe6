#pragma once

#include <sys/types.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace omx::test {

inline const std::string kIdentifier = "app.ombrix.OMXPanel";

void writeFile(const std::filesystem::path& path, const std::string& content, mode_t mode = 0644);
std::string readFile(const std::filesystem::path& path);
// The names in a folder, sorted.
std::vector<std::string> namesIn(const std::filesystem::path& folder);

// An application folder: Info.json with these keys, the program, the engine, a text resource,
// a link to it and an empty plug-ins folder.
void makeApplicationFolder(const std::filesystem::path& root, const nlohmann::json& info);

// Puts the built stage helper into an application folder's resources (as a link), so that
// staging beside this folder runs the real helper program.
void addStageHelper(const std::filesystem::path& root);
// The built stage helper.
std::filesystem::path builtStageHelper();

struct ZipEntry {
    enum class Kind { file, directory, link };
    std::string name;
    Kind kind = Kind::file;
    std::string data;  // a file's content or a link's target
    mode_t mode = 0644;
};

// Every file, folder and link below folder, named prefix + "/" + its relative path.
std::vector<ZipEntry> entriesOf(const std::filesystem::path& folder, const std::string& prefix);
// A zip archive holding exactly these entries, names as given (even absolute or with "..").
void writeZip(const std::filesystem::path& zip, const std::vector<ZipEntry>& entries);

}  // namespace omx::test
