// Where the application is installed to, and moving it there.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <map>

#include "desktop/DesktopEntry.h"
#include "install/Installer.h"
#include "support/FakeProcesses.h"
#include "support/TempHome.h"
#include "update/TestFolders.h"

namespace omx::test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// The running copy lies in "image"; desktop entries come from the user's data folder and two
// system data folders.
class InstallerFixture : public ::testing::Test {
protected:
    // The variables are set before a test builds its Installer and stay set for the whole process,
    // so each test writes them again for its own home. sys1 stands before sys2 in XDG_DATA_DIRS,
    // and the test of the destination relies on that order.
    void SetUp() override {
        ::setenv("XDG_DATA_HOME", (home.path() / "data").c_str(), 1);
        ::setenv("XDG_DATA_DIRS",
                 (home.path() / "sys1:").string().append((home.path() / "sys2").string()).c_str(),
                 1);
        makeApplicationFolder(running, {{"CFBundleIdentifier", kIdentifier}});
        // copyAt does not write this text, so a target whose tree equals that of the running copy
        // was really copied from it.
        writeFile(running / "Resources" / "engine-notes.txt", "new build");
    }

    // Makes an application folder below the temporary home and returns its full path, ready for
    // entry or moveTo. The identifier goes into the folder itself, independently of what a desktop
    // entry claims about it.
    fs::path copyAt(const std::string& relative, const std::string& identifier = kIdentifier) {
        const auto path = home.path() / relative;
        makeApplicationFolder(path, {{"CFBundleIdentifier", identifier}});
        return path;
    }
    // Writes one desktop entry below a data folder. The file name is the caller's choice because
    // its ending matters, and the path is escaped because it is stored as a desktop entry value.
    void entry(const std::string& dataFolder, const std::string& file,
               const std::string& identifier, const std::string& path) {
        writeFile(home.path() / dataFolder / "applications" / file,
                  "[Desktop Entry]\nType=Application\nName=Ombrix\n" + Installer::kIdentifierKey +
                      "=" + identifier + "\n" + Installer::kPathKey + "=" +
                      DesktopEntry::escape(path) + "\n");
    }
    std::string fallback() const { return (home.path() / "Applications" / "Ombrix").string(); }

    // home must be declared before running, since members are initialised in this order and
    // running is built from its path.
    TempHome home;
    fs::path running = home.path() / "image" / "Ombrix";
    FakeProcesses processes;
};

using InstallDestination = InstallerFixture;

TEST_F(InstallDestination, IsAnotherInstalledCopyOfOursElseApplicationsInTheHomeFolder) {
    EXPECT_EQ(Installer(processes, Bundle(running)).installDestination("Ombrix"), fallback());

    // The first two are copies that may be chosen. The rest each have something that rules them
    // out: a translocated path, a build folder, a hidden build folder, and a folder with another
    // identifier.
    const auto user = copyAt("Programs/Ombrix");
    const auto system = copyAt("opt/Ombrix");
    const auto translocated = copyAt("x/AppTranslocation/Ombrix");
    const auto built = copyAt("OMX_Builds/Ombrix");
    const auto dotBuild = copyAt("src/.build/Ombrix");
    const auto foreign = copyAt("Other/Ombrix", "com.example.Other");
    // Each of these entries must be passed over for its own reason: the running copy itself, a
    // path under /Volumes, the translocated copy, the two build folders, a folder that does not
    // exist, a folder that carries another identifier although the entry claims ours, an entry
    // with another identifier although the folder is ours, and a file that does not end in
    // .desktop. If one were accepted, the result would no longer be the fallback.
    entry("data", "a.desktop", kIdentifier, running.string());
    entry("data", "b.desktop", kIdentifier, "/Volumes/Ombrix/Ombrix");
    entry("data", "c.desktop", kIdentifier, translocated.string());
    entry("data", "d.desktop", kIdentifier, built.string());
    entry("data", "e.desktop", kIdentifier, dotBuild.string());
    entry("data", "f.desktop", kIdentifier, (home.path() / "gone" / "Ombrix").string());
    entry("data", "g.desktop", kIdentifier, foreign.string());
    entry("data", "h.desktop", "com.example.Other", user.string());
    entry("data", "i.txt", kIdentifier, user.string());
    EXPECT_EQ(Installer(processes, Bundle(running)).installDestination("Ombrix"), fallback());

    // The copy named in sys2 is found first because nothing better exists yet. Once sys1 names
    // another, that one wins although z.desktop sorts after a.desktop: the order of the data
    // folders counts before the file names.
    entry("sys2", "a.desktop", kIdentifier, system.string());
    EXPECT_EQ(Installer(processes, Bundle(running)).installDestination("Ombrix"), system.string());
    entry("sys1", "z.desktop", kIdentifier, user.string());
    EXPECT_EQ(Installer(processes, Bundle(running)).installDestination("Ombrix"), user.string());
    // The folder name is that of the parent, so a path ending in Programs/Ombrix gives Programs.
    EXPECT_EQ(Installer::destinationFolderName(user.string()), "Programs");
    EXPECT_EQ(Installer::destinationFolderName(fallback()), "Applications");

    // Without an identifier of its own the running copy has nothing to match others against, so
    // even the valid entries in sys1 and sys2 are ignored.
    writeFile(running / "Info.json", "{}");
    EXPECT_EQ(Installer(processes, Bundle(running)).installDestination("Ombrix"), fallback());
}

// One item of a folder tree. The defaulted comparison covers kind, content and permissions, so a
// copy that loses an executable bit is unequal. Links keep the default mode and are compared by
// target alone.
struct Node {
    std::string kind;
    std::string data;
    fs::perms mode{};
    bool operator==(const Node&) const = default;
};

// Keys are relative to the folder, so trees at different places can be compared. The mode comes
// from symlink_status, which does not follow links, and links are tested first because
// is_directory would follow them and report a linked folder as a real one.
std::map<std::string, Node> tree(const fs::path& folder) {
    std::map<std::string, Node> nodes;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        const auto name = item.path().lexically_relative(folder).string();
        const auto mode = item.symlink_status().permissions();
        if (item.is_symlink()) {
            nodes[name] = {"link", fs::read_symlink(item.path()).string(), {}};
        } else if (item.is_directory()) {
            nodes[name] = {"folder", "", mode};
        } else {
            nodes[name] = {"file", readFile(item.path()), mode};
        }
    }
    return nodes;
}

// What stands at a path: a link's target, a file's content or a folder's tree.
std::map<std::string, Node> snapshot(const fs::path& path) {
    // The link test must come first, since is_regular_file follows links. The empty key stands for
    // the path itself, which no item inside a tree can have.
    if (fs::is_symlink(path)) return {{"", {"link", fs::read_symlink(path).string(), {}}}};
    if (fs::is_regular_file(path)) return {{"", {"file", readFile(path), {}}}};
    return tree(path);
}

using Move = InstallerFixture;

TEST_F(Move, CopiesIntoANewApplicationsFolder) {
    const Installer installer(processes, Bundle(running));
    EXPECT_EQ(installer.moveTo(fallback()), std::nullopt);
    EXPECT_EQ(tree(fallback()), tree(running));
    // The only name beside the target is its own, so no half-made or set-aside copy may remain in
    // the parent folder.
    EXPECT_EQ(namesIn(home.path() / "Applications"), std::vector<std::string>{"Ombrix"});
    EXPECT_TRUE(fs::exists(running));
}

TEST_F(Move, ReplacesAnInstalledCopyOfOurs) {
    const auto installed = copyAt("Applications/Ombrix");
    // A file that the running copy lacks shows whether the old copy is replaced or merely written
    // over: after a merge it would remain and the trees would differ.
    writeFile(installed / "only-in-the-old-copy", "x");
    const Installer installer(processes, Bundle(running));
    EXPECT_EQ(installer.moveTo(installed.string()), std::nullopt);
    EXPECT_EQ(tree(installed), tree(running));
    EXPECT_EQ(namesIn(home.path() / "Applications"), std::vector<std::string>{"Ombrix"});
}

TEST_F(Move, KeepsTheOldCopyWhenTheCopyFails) {
    const auto installed = copyAt("Applications/Ombrix");
    const auto before = tree(installed);
    // A pipe cannot be copied.
    ASSERT_EQ(::mkfifo((running / "Resources" / "pipe").c_str(), 0600), 0);
    const Installer installer(processes, Bundle(running));
    const auto error = installer.moveTo(installed.string());
    ASSERT_TRUE(error);
    // The message names the parent folder rather than the target itself.
    EXPECT_NE(error->message.find("could not be copied to " + installed.parent_path().string()),
              std::string::npos)
        << error->message;
    // The old copy must be intact after the failure, with no partial copy left next to it.
    EXPECT_EQ(tree(installed), before);
    EXPECT_EQ(namesIn(home.path() / "Applications"), std::vector<std::string>{"Ombrix"});
}

TEST_F(Move, NeverReplacesWhatIsNotOurs) {
    const auto target = home.path() / "Applications" / "Ombrix";
    // The functions only run inside the loop, after Applications has been removed, so each one
    // builds its occupant on empty ground.
    const std::vector<std::pair<std::string, std::function<void()>>> occupants = {
        {"another application", [&] { copyAt("Applications/Ombrix", "com.example.Other"); }},
        {"a folder without Info.json", [&] { writeFile(target / "notes.txt", "mine"); }},
        {"a file", [&] { writeFile(target, "mine"); }},
        {"a link to a copy of ours",
         [&] {
             // Even a link that leads to a real copy of ours is refused: the thing at the target
             // is the link, not an application folder.
             copyAt("elsewhere/Ombrix");
             fs::create_directories(target.parent_path());
             fs::create_symlink(home.path() / "elsewhere" / "Ombrix", target);
         }},
    };
    for (const auto& [name, occupy] : occupants) {
        SCOPED_TRACE(name);
        fs::remove_all(home.path() / "Applications");
        occupy();
        // The snapshot is taken after the occupant is made and before the move, and it records a
        // link as a link, so replacing the link by its target would show.
        const auto before = snapshot(target);
        const auto error = Installer(processes, Bundle(running)).moveTo(target.string());
        ASSERT_TRUE(error);
        EXPECT_EQ(error->message, target.string() + " is not Ombrix, so it was left in place.");
        EXPECT_EQ(snapshot(target), before);
        EXPECT_EQ(namesIn(home.path() / "Applications"), std::vector<std::string>{"Ombrix"});
    }
}

TEST_F(Move, StartsTheCopyDetachedOrSaysWhyNot) {
    const Installer installer(processes, Bundle(running));
    // Starting goes through the fake, which only records the call, so no copy has to stand at the
    // path. The program is OMXPanel inside the given folder, without arguments.
    EXPECT_EQ(installer.startCopy(fallback()), std::nullopt);
    ASSERT_EQ(processes.starts.size(), 1u);
    EXPECT_EQ(
        processes.starts[0],
        (FakeProcesses::Call{(home.path() / "Applications" / "Ombrix" / "OMXPanel").string(), {}}));
    // The installer was built before this flag is set and still sees it, so it works on the
    // fixture's own object and not on a copy.
    processes.startFails = true;
    const auto error = installer.startCopy(fallback());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, fallback() + "/OMXPanel could not be started.");
}

}  // namespace
}  // namespace omx::test
