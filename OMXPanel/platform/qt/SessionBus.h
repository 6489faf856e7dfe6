#pragma once

namespace omx {

// Makes Qt's session bus connection once, at start, without having one launched: with no bus
// given (no DBUS_SESSION_BUS_ADDRESS and no $XDG_RUNTIME_DIR/bus), libdbus would start a bus
// of its own through dbus-launch before the icon is up. The connection then fails at once, as
// it would have failed without dbus-launch, and the environment is left as it was for the
// programs the application starts. Call before anything uses the bus.
void connectSessionBusWithoutLaunching();

}  // namespace omx
