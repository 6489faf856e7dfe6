// The Nautilus menu provider: one "Send with Ombrix" item for selected local items. It runs
// inside the file manager, so no exception leaves an entry point and nothing waits on its
// thread: the URL is handed over from a thread of its own.
#include <dlfcn.h>
#include <gio/gio.h>
#include <gio/gunixmounts.h>
#include <unistd.h>
// The module entry points are declared without C linkage for C++.
extern "C" {
#include <nautilus-extension.h>
}

#include <climits>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "core/Mounts.h"
#include "core/OpenPlan.h"
#include "core/SendUrl.h"
#include "core/SpawnOpener.h"

namespace {

constexpr const char* kUrlKey = "omx-send-url";

GType providerType = 0;

struct Provider {
    GObject parent;
};

struct ProviderClass {
    GObjectClass parent;
};

std::vector<omxfinder::Mount> currentMounts() {
    std::vector<omxfinder::Mount> mounts;
    GList* entries = g_unix_mounts_get(nullptr);
    for (GList* each = entries; each; each = each->next) {
        auto* entry = static_cast<GUnixMountEntry*>(each->data);
        const char* point = g_unix_mount_get_mount_path(entry);
        const char* device = g_unix_mount_get_device_path(entry);
        mounts.push_back({point ? point : "", device ? device : "",
                          g_unix_mount_guess_should_display(entry) != FALSE});
    }
    g_list_free_full(entries, reinterpret_cast<GDestroyNotify>(g_unix_mount_free));
    return mounts;
}

omxfinder::DeviceProtocol classifyMount(const omxfinder::Mount& mount) {
    return omxfinder::classify(mount.device, omxfinder::readSystemFile);
}

// The application folder around this module's real file, when it lies in one.
std::optional<std::filesystem::path> locatedApplication() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&currentMounts), &info) == 0 || !info.dli_fname) {
        return std::nullopt;
    }
    char resolved[PATH_MAX];
    if (!realpath(info.dli_fname, resolved)) return std::nullopt;
    return omxfinder::containingApplication(resolved);
}

gboolean launchDefaultNow(gpointer data) {
    auto* url = static_cast<std::string*>(data);
    g_app_info_launch_default_for_uri_async(url->c_str(), nullptr, nullptr, nullptr, nullptr);
    delete url;
    return G_SOURCE_REMOVE;
}

void newSession(gpointer) {
    setsid();
}

// The hand-off waits on the socket, so it runs on a thread of its own; only the scheme's
// handler goes back to the file manager's loop, where GIO expects it.
class ExtensionOpener final : public omxfinder::Opener {
public:
    bool deliver(const std::string& url, const std::function<bool()>& start) override {
        return spawn_.deliver(url, start);
    }

    // GLib's spawn reaps the child, which the file manager would otherwise keep as a zombie.
    bool start(const std::filesystem::path& application) override {
        std::string program = application.string();
        std::string hidden = "--hidden";
        char* argv[] = {program.data(), hidden.data(), nullptr};
        const auto flags = static_cast<GSpawnFlags>(
            G_SPAWN_STDIN_FROM_DEV_NULL | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL);
        GError* error = nullptr;
        const bool started = g_spawn_async(nullptr, argv, nullptr, flags, newSession, nullptr,
                                           nullptr, &error) != FALSE;
        if (error) g_error_free(error);
        return started;
    }

    void launchDefault(const std::string& url) override {
        g_main_context_invoke(nullptr, launchDefaultNow, new std::string(url));
    }

private:
    omxfinder::SpawnOpener spawn_;
};

void activated(NautilusMenuItem* item, gpointer) {
    try {
        const auto* url = static_cast<const char*>(g_object_get_data(G_OBJECT(item), kUrlKey));
        if (!url) return;
        std::thread([url = std::string(url), application = locatedApplication()] {
            try {
                ExtensionOpener opener;
                omxfinder::openSendUrl(opener, application, url);
            } catch (...) {
            }
        }).detach();
    } catch (...) {
    }
}

GList* fileItems(NautilusMenuProvider*, GList* files) {
    try {
        std::vector<std::string> paths;
        for (GList* each = files; each; each = each->next) {
            GFile* location = nautilus_file_info_get_location(NAUTILUS_FILE_INFO(each->data));
            char* path = location ? g_file_get_path(location) : nullptr;
            if (location) g_object_unref(location);
            if (!path) return nullptr;
            paths.emplace_back(path);
            g_free(path);
        }
        if (!omxfinder::offerFor(paths, currentMounts(), classifyMount)) return nullptr;
        const auto url = omxfinder::sendUrl(paths);
        if (!url) return nullptr;
        NautilusMenuItem* item = nautilus_menu_item_new(
            "OmxFinder::send", omxfinder::kMenuItemTitle, nullptr, "mail-send-symbolic");
        g_object_set_data_full(G_OBJECT(item), kUrlKey, g_strdup(url->c_str()), g_free);
        g_signal_connect(item, "activate", G_CALLBACK(activated), nullptr);
        return g_list_append(nullptr, item);
    } catch (...) {
        return nullptr;
    }
}

GList* backgroundItems(NautilusMenuProvider*, NautilusFileInfo*) {
    return nullptr;
}

void menuProviderInit(gpointer iface, gpointer) {
    auto* menu = static_cast<NautilusMenuProviderInterface*>(iface);
    menu->get_file_items = fileItems;
    menu->get_background_items = backgroundItems;
}

}  // namespace

extern "C" {

G_MODULE_EXPORT void nautilus_module_initialize(GTypeModule* module) {
    try {
        const GTypeInfo info{sizeof(ProviderClass), nullptr, nullptr, nullptr, nullptr, nullptr,
                             sizeof(Provider),      0,       nullptr, nullptr};
        providerType = g_type_module_register_type(module, G_TYPE_OBJECT, "OmxFinderProvider",
                                                   &info, static_cast<GTypeFlags>(0));
        const GInterfaceInfo menu{menuProviderInit, nullptr, nullptr};
        g_type_module_add_interface(module, providerType, NAUTILUS_TYPE_MENU_PROVIDER, &menu);
    } catch (...) {
        providerType = 0;
    }
}

G_MODULE_EXPORT void nautilus_module_shutdown(void) {}

G_MODULE_EXPORT void nautilus_module_list_types(const GType** types, int* count) {
    static GType list[1];
    list[0] = providerType;
    *types = list;
    *count = providerType ? 1 : 0;
}

}  // extern "C"
