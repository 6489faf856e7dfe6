#pragma once

#include <string_view>

namespace omx {

// True when the absolute path lies on mounted media that the application is not installed on:
// a disk image or removable disk ("/Volumes/", "/media/", "/run/media/") or a mounted AppImage
// ("/tmp/.mount_"). The path is normalised lexically first, so "/media/../opt" is not under
// "/media/"; a relative path never is.
bool isOnMountedMedia(std::string_view path);

}  // namespace omx
