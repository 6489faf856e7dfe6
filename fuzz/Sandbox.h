#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace omx::fuzz {

// A folder of this process for the files a target writes, in memory where the system has
// /dev/shm (the defaults file syncs on every write), removed when the process ends normally.
class Sandbox {
public:
    Sandbox() {
        namespace fs = std::filesystem;
        std::error_code code;
        fs::path base =
            fs::is_directory("/dev/shm", code) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "omx-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~Sandbox() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace omx::fuzz
