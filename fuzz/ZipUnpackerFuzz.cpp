// The zip unpacker on arbitrary archives. Whatever it answers, nothing lands outside the stage
// folder: the folders around it stay as they were and nothing appears in the working folder.
// An archive it takes leaves no link that leads out of the stage; a refused one may leave part
// of itself inside.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>

#include "Check.h"
#include "Sandbox.h"
#include "install/ZipUnpacker.h"

namespace {

namespace fs = std::filesystem;

// Everything under folder, as paths relative to it; links are listed, not followed.
std::set<fs::path> tree(const fs::path& folder) {
    std::set<fs::path> found;
    std::error_code code;
    fs::recursive_directory_iterator it(folder, fs::directory_options::none, code);
    for (; !code && it != fs::recursive_directory_iterator(); it.increment(code)) {
        found.insert(it->path().lexically_relative(folder));
    }
    OMX_FUZZ_CHECK(!code);
    return found;
}

// Below folder, not folder itself.
bool inside(const fs::path& path, const fs::path& folder) {
    const auto relative = path.lexically_relative(folder);
    return !relative.empty() && relative != "." && *relative.begin() != "..";
}

struct Layout {
    omx::fuzz::Sandbox sandbox;
    // Deep enough that names climbing out of the stage land in folders that are watched.
    fs::path stage = sandbox.path() / "a" / "b" / "c" / "stage";
    fs::path archive = sandbox.path() / "update.zip";
    fs::path work = sandbox.path() / "work";
    std::set<fs::path> around;

    Layout() {
        fs::create_directories(stage);
        fs::create_directories(work);
        std::ofstream(sandbox.path() / "a" / "b" / "keep.txt") << "keep";
        // A relative name that escaped the writer would land here.
        OMX_FUZZ_CHECK(::chdir(work.c_str()) == 0);
        std::ofstream{archive};
        around = tree(sandbox.path());
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Layout layout;
    {
        std::ofstream out(layout.archive, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const bool unpacked = omx::ZipUnpacker::unpack(layout.archive, layout.stage);

    std::set<fs::path> now;
    for (const auto& path : tree(layout.sandbox.path())) {
        if (!inside(layout.sandbox.path() / path, layout.stage)) now.insert(path);
    }
    OMX_FUZZ_CHECK(now == layout.around);
    OMX_FUZZ_CHECK(fs::is_empty(layout.work));
    OMX_FUZZ_CHECK(fs::is_directory(fs::symlink_status(layout.stage)));
    const fs::path stage = fs::canonical(layout.stage);
    for (const auto& path : unpacked ? tree(stage) : std::set<fs::path>{}) {
        const fs::path entry = stage / path;
        std::error_code code;
        if (!fs::is_symlink(fs::symlink_status(entry, code))) continue;
        const fs::path target = fs::weakly_canonical(entry, code);
        if (!code) OMX_FUZZ_CHECK(target == stage || inside(target, stage));
    }

    // The next archive starts from an empty stage that the writer can enter.
    std::error_code code;
    for (const auto& child : fs::directory_iterator(stage)) {
        fs::permissions(child.path(), fs::perms::owner_all, fs::perm_options::add, code);
        fs::remove_all(child.path(), code);
    }
    fs::permissions(stage, fs::perms::owner_all, fs::perm_options::replace, code);
    return 0;
}
