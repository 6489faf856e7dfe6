/*
 * Swaps HOME for a fresh mkdtemp folder on construction; destruction puts the earlier value back,
 * or unsets the variable if there was none, then deletes the folder, ignoring errors.
 */
#include "support/TempHome.h"

#include <cstdlib>
#include <stdexcept>

namespace omx::test {

TempHome::TempHome() {
    char pattern[] = "/tmp/omxh.XXXXXX";
    if (!::mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    if (const char* home = std::getenv("HOME")) previous_ = home;
    ::setenv("HOME", path_.c_str(), 1);
}

TempHome::~TempHome() {
    if (previous_) {
        ::setenv("HOME", previous_->c_str(), 1);
    } else {
        ::unsetenv("HOME");
    }
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace omx::test
