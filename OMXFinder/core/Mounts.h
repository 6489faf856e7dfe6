#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace omxfinder {

struct Mount {
    std::string mountPoint;
    std::string device;
    // Shown to the user as a volume (the desktop's rule for mounts it lists).
    bool visible = true;
};

enum class DeviceProtocol { unknown, other, diskImage, virtualInterface };

// Reads a small system file; false when it cannot be read.
using FileReader = std::function<bool(const std::string& path, std::string& contents)>;

// A loop device backed by a file is a disk image, and so is each of its partitions; any other
// device is "other", and a device whose backing cannot be read is unknown.
DeviceProtocol classify(std::string_view device, const FileReader& read);

// Only a positive answer takes a volume away.
using Classifier = std::function<DeviceProtocol(const Mount&)>;

// "/" first, then the visible mounts that are neither disk images nor virtual interfaces, in
// order, without duplicates.
std::vector<std::string> watchedSet(const std::vector<Mount>& mounts, const Classifier& classify);

// The mount holding path: the one with the longest mount point that is path or one of its
// folders. Null when none does.
const Mount* enclosingMount(std::string_view path, const std::vector<Mount>& mounts);

// Whether to offer the send item for these selected paths: some are selected, each is
// absolute, and none lies on a disk image. Every mount under "/" is watched, so the item
// would show everywhere if the watched set alone decided.
bool offerFor(const std::vector<std::string>& paths, const std::vector<Mount>& mounts,
              const Classifier& classify);

// The system's files, for classify.
bool readSystemFile(const std::string& path, std::string& contents);

}  // namespace omxfinder
