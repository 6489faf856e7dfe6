/*
 * Checks how a mounted device is classified, and how that decides which folders are watched and
 * for which selections the menu item is offered. A fake sysfs reader stands in for the real files,
 * so the results do not depend on the machine's own devices. The classifier is tested directly
 * first, then passed as a callback to watchedSet and offerFor, which both work on one shared mount
 * table.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/Mounts.h"

namespace {

using omxfinder::DeviceProtocol;
using omxfinder::Mount;

// Fake sysfs: loop0 is backed by an image, loop1 has no backing, loop2 cannot be read.
bool fakeSysfs(const std::string& path, std::string& contents) {
    static const std::map<std::string, std::string> files = {
        {"/sys/block/loop0/loop/backing_file", "/home/me/disk.img\n"},
        {"/sys/block/loop1/loop/backing_file", "\n"},
    };
    const auto it = files.find(path);
    // False means the file could not be read, which is different from loop1's file that reads well
    // but holds just a newline.
    if (it == files.end()) return false;
    contents = it->second;
    return true;
}

// Adds a protocol that the fake sysfs cannot produce: the made-up device name "virtual" is
// answered here and does not reach classify.
DeviceProtocol classifyFake(const Mount& mount) {
    if (mount.device == "virtual") return DeviceProtocol::virtualInterface;
    return omxfinder::classify(mount.device, fakeSysfs);
}

TEST(FinderClassifier, OnlyALoopDeviceWithABackingFileIsADiskImage) {
    // A partition is judged by its whole device: loop0p12 has no entry in the fake sysfs, yet it
    // gets loop0's answer. A well-formed loop name without a usable backing file is unknown, while
    // a malformed one such as loop0p or loopp1 is other.
    const std::vector<std::pair<std::string, DeviceProtocol>> table = {
        {"/dev/loop0", DeviceProtocol::diskImage},
        {"/dev/loop1", DeviceProtocol::unknown},
        {"/dev/loop2", DeviceProtocol::unknown},
        {"/dev/loop0p1", DeviceProtocol::diskImage},
        {"/dev/loop0p12", DeviceProtocol::diskImage},
        {"/dev/loop1p1", DeviceProtocol::unknown},
        {"/dev/loop0p", DeviceProtocol::other},
        {"/dev/loopp1", DeviceProtocol::other},
        {"/dev/loop0p1x", DeviceProtocol::other},
        {"/dev/loop", DeviceProtocol::other},
        {"/dev/loop-control", DeviceProtocol::other},
        {"/dev/sda1", DeviceProtocol::other},
        {"tmpfs", DeviceProtocol::other},
    };
    for (const auto& [device, protocol] : table) {
        EXPECT_EQ(omxfinder::classify(device, fakeSysfs), protocol) << device;
    }
}

// The last field tells whether the volume is visible. The USB mount is listed twice so that the
// tests cover duplicates.
const std::vector<Mount> kMounts = {
    {"/", "/dev/sda1", false},
    {"/home", "/dev/sda2", false},
    {"/media/me/USB", "/dev/sdb1", true},
    {"/media/me/Image", "/dev/loop0", true},
    {"/media/me/Unread", "/dev/loop2", true},
    {"/media/me/Virtual", "virtual", true},
    {"/media/me/USB", "/dev/sdb1", true},
};

TEST(FinderWatchedSet, RootFirstThenVisibleVolumesThatAreNotImages) {
    // The root is kept although its flag is false. /home drops out as hidden, Image and Virtual by
    // their protocol, and the second USB entry as a duplicate; Unread stays because unknown is not
    // a reason to leave it out.
    EXPECT_EQ(omxfinder::watchedSet(kMounts, classifyFake),
              (std::vector<std::string>{"/", "/media/me/USB", "/media/me/Unread"}));
    EXPECT_EQ(omxfinder::watchedSet({}, classifyFake), (std::vector<std::string>{"/"}));
}

TEST(FinderWatchedSet, TheItemIsOfferedUnlessAPathLiesOnADiskImage) {
    using Paths = std::vector<std::string>;
    // One path on a refused mount is enough to withhold the item, whatever the others are. The
    // mount point itself counts as lying on the mount.
    const std::vector<std::pair<Paths, bool>> table = {
        {{"/home/me/a.txt"}, true},  // a hidden system mount is still offered
        {{"/etc/hosts", "/media/me/USB/x"}, true},
        {{"/media/me/Unread/x"}, true},  // no answer keeps it
        {{"/media/me/Image"}, false},
        {{"/home/me/a", "/media/me/Image/b"}, false},
        {{"/media/me/Virtual/x"}, false},
        {{"/media/me/Imagery/x"}, true},  // a prefix that is not a folder of the mount
        {{}, false},
        {{"relative"}, false},
    };
    for (const auto& [paths, offered] : table) {
        EXPECT_EQ(omxfinder::offerFor(paths, kMounts, classifyFake), offered)
            << (paths.empty() ? "(none)" : paths.back());
    }
}

TEST(FinderWatchedSet, TheLastMountOnAPointIsTheOneSeen) {
    const std::vector<Mount> stacked = {
        {"/", "/dev/sda1", true}, {"/mnt", "/dev/sdb1", true}, {"/mnt", "/dev/loop0", true}};
    // The result points into the vector, so comparing addresses shows which of the two /mnt
    // entries was picked. /mn merely shares letters with /mnt and therefore belongs to the root.
    EXPECT_EQ(omxfinder::enclosingMount("/mnt/x", stacked), &stacked[2]);
    EXPECT_EQ(omxfinder::enclosingMount("/mn", stacked), &stacked[0]);
    EXPECT_FALSE(omxfinder::offerFor({"/mnt/x"}, stacked, classifyFake));
}

}  // namespace
