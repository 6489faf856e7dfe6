/*
 * Hands files to another user id and runs checks under that id in a forked child, so the test
 * process keeps its own privileges.
 */
#include "support/OtherUser.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace omx::test::OtherUser {

bool available() {
    return ::geteuid() == 0;
}

void give(const std::filesystem::path& path) {
    if (::lchown(path.c_str(), kUid, kGid) != 0) return;
    std::error_code code;
    // A symbolic link is not followed: the link itself changes owner, but the tree behind it does
    // not.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, code))) return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path, code)) {
        (void)::lchown(entry.path().c_str(), kUid, kGid);
    }
}

bool run(const std::function<bool()>& work) {
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // The user id goes last, because without root the groups could no longer be changed.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kGid) != 0 || ::setuid(kUid) != 0) {
            ::_exit(2);
        }
        ::_exit(work() ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace omx::test::OtherUser
