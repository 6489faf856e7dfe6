#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace omx::test {

// A short temporary folder set as HOME for the life of the object, so that
// "~/.omx/control.sock" stays well within the socket path limit.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path socketPath() const { return path_ / ".omx" / "control.sock"; }

private:
    std::filesystem::path path_;
    std::optional<std::string> previous_;
};

}  // namespace omx::test
