#pragma once

namespace omx {

// How the status icon reaches a tray. Qt picks between its own StatusNotifierItem and XEmbed
// once per process, when its tray icon is made; so its icon is made only while no
// StatusNotifierItem host is there (it then stays XEmbed), and the application registers its
// own item with such hosts, whenever they come.
enum class TrayRoute { none, xembed, notifierItem };

struct TrayHosts {
    // A StatusNotifierWatcher with a host registered.
    bool notifierHost = false;
    // An owner of the _NET_SYSTEM_TRAY_S0 selection.
    bool xembedTray = false;
    // Whether the XEmbed icon has been made (Qt's choice is then made too).
    bool xembedIconMade = false;
};

// A panel that hosts both (xfce4-panel) keeps the XEmbed icon once it has been made: one
// icon, never two.
TrayRoute chooseTrayRoute(const TrayHosts& hosts);

// Whether the XEmbed icon may be made now: only with no StatusNotifierItem host, or Qt would
// pick its own item and show a second icon.
bool mayMakeXEmbedIcon(const TrayHosts& hosts);

}  // namespace omx
