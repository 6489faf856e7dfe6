/*
 * Does whole-file reads, all-or-nothing writes and the opening of a private folder directly on
 * POSIX descriptors. Checks are made on the descriptor already opened, so the object checked is
 * the object then used. Errors travel as values: errno is copied before a later call can overwrite
 * it, and the failure overloads turn it into a message that starts with the path.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace omx::Files {
namespace {

// Only ENOENT counts as missing, so a caller can tell an absent file from one that exists but
// cannot be used.
Error failure(const std::filesystem::path& path, int code) {
    return {path.string() + ": " + std::strerror(code), code == ENOENT};
}

Error failure(const std::filesystem::path& path, const char* reason) {
    return {path.string() + ": " + reason, false};
}

// Loops because write may take only part of the text: if 4 of 10 bytes are taken, the remaining 6
// are offered next. On false, errno holds the reason.
bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so one is supplied for the caller to report.
            if (n == 0) errno = EIO;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The rename itself reaches the disk only with its folder.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// A filled problem does not mean refusal: after a repair both fd and problem are set, so callers
// must test fd.
PrivateFolder openPrivateFolder(const std::filesystem::path& folder) {
    PrivateFolder result;
    // EEXIST is no failure here; whatever already has the name is examined below.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        result.problem = failure(folder, errno).message;
        return result;
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // Saved first, since the lstat below may change errno. That lstat only selects the
        // wording; the refusal is already decided.
        const int code = errno;
        struct stat status {};
        const bool link = ::lstat(folder.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
        result.problem = link ? failure(folder, "is a link, not a folder of its own").message
                              : failure(folder, code).message;
        return result;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || status.st_uid != ::geteuid()) {
        ::close(fd);
        result.problem = failure(folder, "belongs to another user").message;
        return result;
    }
    // 022 covers the write bits of group and others. Mode 0775 gives 020 and is reset to 0700,
    // while 0755 gives 0 and stays as it is.
    if ((status.st_mode & 022) != 0) {
        if (::fchmod(fd, 0700) != 0) {
            const int code = errno;
            ::close(fd);
            result.problem = failure(folder, code).message;
            return result;
        }
        result.repaired = true;
        result.problem = failure(folder, "was open to other users and is private again").message;
    }
    result.fd = fd;
    return result;
}

// The error_code overload answers false on a failed lookup instead of throwing.
bool existsAt(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

std::optional<std::string> read(const std::filesystem::path& path, ReadOptions options,
                                Error* error) {
    // Generic so that an errno value and a fixed reason each reach their own failure overload.
    const auto fail = [&](const auto& why) -> std::optional<std::string> {
        if (error) *error = failure(path, why);
        return std::nullopt;
    };
    // Without O_NONBLOCK, opening a pipe that has no writer would block here, before the file type
    // can be checked.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (options.followLink ? 0 : O_NOFOLLOW);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) return fail(errno);
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return fail("not a regular file");
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int code = errno;
            ::close(fd);
            return fail(code);
        }
        // Tested before appending, so the text never exceeds the limit; a file of exactly the
        // limit passes.
        if (text.size() + static_cast<std::size_t>(n) > options.limit) {
            ::close(fd);
            return fail("larger than it may be");
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

std::optional<Error> writeAtomically(const std::filesystem::path& path, std::string_view text,
                                     mode_t mode, Existing existing) {
    // A bare name such as "a.txt" has no parent path and belongs to the current folder.
    const auto folder =
        path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    // The temporary file shares the target's folder because rename and link cannot cross file
    // systems. mkostemp replaces the six X characters in place, so the string then holds the real
    // name.
    std::string temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return failure(path, errno);
    // fchmod sets the exact bits regardless of the umask. The content must be flushed before the
    // file gets its final name, or a crash could leave that name on incomplete data.
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, text) && ::fsync(fd) == 0;
    int code = errno;
    // A failing close also fails the write, but an earlier error keeps its own code.
    if (::close(fd) != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (ok) {
        if (existing == Existing::replace) {
            ok = ::rename(temporary.c_str(), path.c_str()) == 0;
        } else {
            // link() never replaces what is there.
            ok = ::link(temporary.c_str(), path.c_str()) == 0;
        }
        code = errno;
    }
    // After a successful link the file has two names, and the temporary one must go. After a
    // successful rename that name no longer exists.
    if (!ok || existing == Existing::keep) ::unlink(temporary.c_str());
    if (!ok) return failure(path, code);
    syncFolder(folder);
    return std::nullopt;
}

}  // namespace omx::Files
