/*
 * Picks the tray route from three flags; an XEmbed icon already made outranks a notifier host
 * while its tray is there.
 */
#include "app/TrayRoute.h"

namespace omx {

TrayRoute chooseTrayRoute(const TrayHosts& hosts) {
    if (hosts.xembedTray && hosts.xembedIconMade) return TrayRoute::xembed;
    if (hosts.notifierHost) return TrayRoute::notifierItem;
    if (hosts.xembedTray) return TrayRoute::xembed;
    return TrayRoute::none;
}

bool mayMakeXEmbedIcon(const TrayHosts& hosts) {
    return !hosts.notifierHost;
}

}  // namespace omx
