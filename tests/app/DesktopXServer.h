// Xvfb started by a test on a free display number, and what its window tree shows.
#pragma once

#include <unistd.h>
#include <xcb/xcb.h>

#include <QImage>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "support/ChildProcess.h"
#include "support/XServer.h"

namespace omx::test {

// Starts a private X server for a test and answers questions about what is on its screen. XServer
// launches Xvfb when constructed; the first query opens one xcb connection, which later queries
// share until the destructor closes it. Window lists are read afresh on each call, so a test can
// poll them until a window appears or goes. A server that did not start or cannot be reached gives
// an empty list or false, so a test checks running() first.
inline const std::string kTrayer = "/usr/bin/trayer";
inline const std::string kXdotool = "/usr/bin/xdotool";

inline std::string application() {
    const char* appDir = std::getenv("OMX_TEST_APP_DIR");
    return appDir ? std::string(appDir) + "/OMXPanel" : "";
}

// A file that cannot be opened reads as "", so a test can poll a log before it has been written.
inline std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Xvfb on the first display number that is free, with one 1280 x 800 screen.
class XServer {
public:
    // Assigned in the body because display_ is declared after server_ and has to be constructed
    // before startXvfb receives it.
    XServer() { server_ = startXvfb(90, 130, display_); }
    // Ended with SIGTERM, so that it removes its lock file and socket.
    ~XServer() {
        if (connection_) xcb_disconnect(connection_);
        // Waits only when the signal was sent; otherwise it would wait for a server that was never
        // told to end.
        if (server_ && server_->signal(SIGTERM)) server_->waitExit();
    }

    bool running() const { return server_ != nullptr; }
    const std::string& display() const { return display_; }

    // Viewable windows at the top of the tree with this name, in root coordinates.
    std::vector<Rect> windowsNamed(const std::string& name) {
        std::vector<Rect> found;
        xcb_connection_t* c = connection();
        if (!c) return found;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
        if (!tree) return found;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            // The reply is null when the window was destroyed after the tree was read; such a
            // window is skipped like an unmapped one.
            auto* attributes = xcb_get_window_attributes_reply(
                c, xcb_get_window_attributes(c, children[i]), nullptr);
            const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(attributes);
            if (!viewable || windowName(children[i]) != name) continue;
            // These windows are direct children of the root, so their own x and y are already root
            // coordinates.
            auto* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, children[i]), nullptr);
            if (!geometry) continue;
            found.push_back(Rect{static_cast<double>(geometry->x), static_cast<double>(geometry->y),
                                 static_cast<double>(geometry->width),
                                 static_cast<double>(geometry->height)});
            std::free(geometry);
        }
        std::free(tree);
        return found;
    }

    // Viewable windows anywhere in the tree with this name (an icon a tray embeds, say), in
    // root coordinates; with frames, the top-level window holding each (a window manager's
    // frame around it).
    std::vector<Rect> windowsAnywhere(const std::string& name, bool frames = false) {
        std::vector<Rect> found;
        xcb_connection_t* c = connection();
        if (!c) return found;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        // The root's child whose subtree is being walked; it stays set through the recursion, so a
        // match at any depth can name its top-level window.
        xcb_window_t top = XCB_WINDOW_NONE;
        std::function<void(xcb_window_t)> walk = [&](xcb_window_t parent) {
            auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr);
            if (!tree) return;
            const xcb_window_t* children = xcb_query_tree_children(tree);
            for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
                const xcb_window_t child = children[i];
                auto* attributes = xcb_get_window_attributes_reply(
                    c, xcb_get_window_attributes(c, child), nullptr);
                const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
                std::free(attributes);
                // Leaving out the whole subtree loses nothing: a window counts as viewable only if
                // all its ancestors are mapped.
                if (!viewable) continue;
                if (parent == root) top = child;
                if (windowName(child) == name) {
                    const xcb_window_t shown = frames ? top : child;
                    auto* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, shown), nullptr);
                    // Geometry is relative to the parent, so the window's own origin is translated
                    // instead: an icon at 2,3 in a borderless tray at 1200,0 gives 1202,3.
                    auto* place = xcb_translate_coordinates_reply(
                        c, xcb_translate_coordinates(c, shown, root, 0, 0), nullptr);
                    if (geometry && place) {
                        found.push_back(Rect{static_cast<double>(place->dst_x),
                                             static_cast<double>(place->dst_y),
                                             static_cast<double>(geometry->width),
                                             static_cast<double>(geometry->height)});
                    }
                    std::free(geometry);
                    std::free(place);
                }
                // The walk goes on below a match, so with frames set, two matching windows in one
                // frame list that frame twice.
                walk(child);
            }
            std::free(tree);
        };
        walk(root);
        return found;
    }

    bool saveScreenshot(const std::filesystem::path& path) {
        xcb_connection_t* c = connection();
        if (!c) return false;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        auto* image = xcb_get_image_reply(
            c,
            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0, screen->width_in_pixels,
                          screen->height_in_pixels, ~0u),
            nullptr);
        if (!image) return false;
        // QImage uses the reply's memory without copying it, so the reply is freed only after
        // saving. The format needs four bytes a pixel: 1280 x 800 takes 4,096,000 bytes.
        const QImage frame(xcb_get_image_data(image), screen->width_in_pixels,
                           screen->height_in_pixels, QImage::Format_RGB32);
        std::filesystem::create_directories(path.parent_path());
        const bool saved = frame.save(QString::fromStdString(path.string()));
        std::free(image);
        return saved;
    }

private:
    xcb_connection_t* connection() {
        if (!connection_ && server_) {
            connection_ = xcb_connect(display_.c_str(), nullptr);
            // xcb_connect returns an object even on failure, and that too must be disconnected.
            // Resetting to null lets the next query try again.
            if (xcb_connection_has_error(connection_)) {
                xcb_disconnect(connection_);
                connection_ = nullptr;
            }
        }
        return connection_;
    }

    // The UTF-8 title when the window has one: WM_NAME may hold another encoding of the same.
    std::string windowName(xcb_window_t window) {
        // Looked up once per server. Uses connection_ directly, so callers must have opened it
        // through connection().
        if (!utf8Name_) {
            auto* atom = xcb_intern_atom_reply(
                connection_, xcb_intern_atom(connection_, 0, 12, "_NET_WM_NAME"), nullptr);
            // Without the atom both passes of the loop below read WM_NAME.
            utf8Name_ = atom ? atom->atom : xcb_atom_t{XCB_ATOM_WM_NAME};
            std::free(atom);
        }
        for (const xcb_atom_t property : {utf8Name_, xcb_atom_t{XCB_ATOM_WM_NAME}}) {
            const std::string name = windowProperty(window, property);
            if (!name.empty()) return name;
        }
        return "";
    }

    std::string windowProperty(xcb_window_t window, xcb_atom_t property) {
        // The limit of 256 counts four-byte units, so a title is cut after 1024 bytes. A property
        // the window lacks comes back with length zero and gives "".
        auto* reply = xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
            nullptr);
        if (!reply) return "";
        std::string name(static_cast<const char*>(xcb_get_property_value(reply)),
                         static_cast<std::size_t>(xcb_get_property_value_length(reply)));
        std::free(reply);
        return name;
    }

    std::unique_ptr<ChildProcess> server_;
    std::string display_;
    // Owned here and closed in the destructor; the unique_ptr above keeps the class from being
    // copied, so it is closed once.
    xcb_connection_t* connection_ = nullptr;
    xcb_atom_t utf8Name_ = XCB_ATOM_NONE;
};

}  // namespace omx::test
