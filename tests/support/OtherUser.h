#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>

namespace omx::test {

// Another user's id for the faults that need one: a file this process cannot read, a folder
// another user owns. Root stands in for the other user by handing the files over; an
// ordinary user cannot, and those tests skip.
namespace OtherUser {

inline constexpr uid_t kUid = 65534;
inline constexpr gid_t kGid = 65534;

bool available();
// Gives the path (and whatever is below it) to the other user.
void give(const std::filesystem::path& path);
// Runs work in a child process as the other user, whose exit status says whether every check
// in it held; true when it did.
bool run(const std::function<bool()>& work);

}  // namespace OtherUser
}  // namespace omx::test
