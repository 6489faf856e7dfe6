/*
 * Decides which mounts are watched and whether selected paths may be offered for sending. classify
 * reads what backs a loop device through the reader it is given, and watchedSet and offerFor both
 * drop a mount only on a positive disk image or virtual interface answer. offerFor first finds
 * each path's mount with enclosingMount.
 */
#include "core/Mounts.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace omxfinder {

DeviceProtocol classify(std::string_view device, const FileReader& read) {
    constexpr std::string_view kLoop = "/dev/loop";
    if (!device.starts_with(kLoop)) return DeviceProtocol::other;
    const auto digits = [](std::string_view text) {
        return !text.empty() &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // For "/dev/loop0p1" this is "0p1"; the partition part is checked and cut, leaving "0".
    // "/dev/loop-control" fails the digit test and is "other".
    std::string_view number = device.substr(kLoop.size());
    // A partition of the image, "/dev/loopNpM", is backed by the image of loopN.
    if (const auto p = number.find('p'); p != std::string_view::npos) {
        if (!digits(number.substr(p + 1))) return DeviceProtocol::other;
        number = number.substr(0, p);
    }
    if (!digits(number)) return DeviceProtocol::other;
    std::string backing;
    if (!read("/sys/block/loop" + std::string(number) + "/loop/backing_file", backing)) {
        return DeviceProtocol::unknown;
    }
    // The kernel ends the file with a newline, so an empty name shows only after trimming.
    while (!backing.empty() && (backing.back() == '\n' || backing.back() == ' ')) {
        backing.pop_back();
    }
    return backing.empty() ? DeviceProtocol::unknown : DeviceProtocol::diskImage;
}

namespace {

// An unknown protocol counts as not hidden, so a failed read keeps the volume.
bool positivelyHidden(const Mount& mount, const Classifier& classify) {
    const auto protocol = classify(mount);
    return protocol == DeviceProtocol::diskImage || protocol == DeviceProtocol::virtualInterface;
}

}  // namespace

std::vector<std::string> watchedSet(const std::vector<Mount>& mounts, const Classifier& classify) {
    std::vector<std::string> set{"/"};
    for (const auto& mount : mounts) {
        if (mount.mountPoint == "/" || !mount.visible) continue;
        if (positivelyHidden(mount, classify)) continue;
        if (std::find(set.begin(), set.end(), mount.mountPoint) == set.end()) {
            set.push_back(mount.mountPoint);
        }
    }
    return set;
}

const Mount* enclosingMount(std::string_view path, const std::vector<Mount>& mounts) {
    const Mount* best = nullptr;
    for (const auto& mount : mounts) {
        const std::string_view point = mount.mountPoint;
        // The root needs its own case: the general test would look for a second slash at path[1].
        // For other points the next character must be a slash, so "/media/usb" does not hold
        // "/media/usb2/a".
        const bool holds = point == "/" ? path.starts_with('/')
                                        : path.starts_with(point) && (path.size() == point.size() ||
                                                                      path[point.size()] == '/');
        // Of mounts stacked on one point, the last one mounted is the one seen.
        if (holds && (!best || point.size() >= best->mountPoint.size())) best = &mount;
    }
    return best;
}

bool offerFor(const std::vector<std::string>& paths, const std::vector<Mount>& mounts,
              const Classifier& classify) {
    if (paths.empty()) return false;
    for (const auto& path : paths) {
        if (!path.starts_with('/')) return false;
        const Mount* mount = enclosingMount(path, mounts);
        // A path without a known mount does not block the offer, but a single hidden one refuses
        // the whole selection.
        if (mount && positivelyHidden(*mount, classify)) return false;
    }
    return true;
}

bool readSystemFile(const std::string& path, std::string& contents) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end of the file is normal here, so only bad() counts as failure.
    return !in.bad();
}

}  // namespace omxfinder
