// Loads the built Nautilus extension as Nautilus does, with file infos of our own.
#include <dlfcn.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>

extern "C" {
#include <nautilus-extension.h>
}

#include "support/TempHome.h"

namespace {

// A file info that knows only its location, which is all the extension asks.
struct FakeInfo {
    GObject parent;
    GFile* location;
};
struct FakeInfoClass {
    GObjectClass parent;
};

GFile* fakeLocation(NautilusFileInfo* info) {
    return G_FILE(g_object_ref(reinterpret_cast<FakeInfo*>(info)->location));
}

void fakeInfoInterface(gpointer iface, gpointer) {
    static_cast<NautilusFileInfoInterface*>(iface)->get_location = fakeLocation;
}

GObjectClass* fakeInfoParent = nullptr;

void fakeInfoFinalize(GObject* object) {
    g_object_unref(reinterpret_cast<FakeInfo*>(object)->location);
    // GObject frees what it keeps for the instance only when its own finalize runs.
    fakeInfoParent->finalize(object);
}

void fakeInfoClassInit(gpointer klass, gpointer) {
    fakeInfoParent = G_OBJECT_CLASS(g_type_class_peek_parent(klass));
    G_OBJECT_CLASS(klass)->finalize = fakeInfoFinalize;
}

GType fakeInfoType() {
    static GType type = 0;
    if (type == 0) {
        const GTypeInfo info{sizeof(FakeInfoClass),
                             nullptr,
                             nullptr,
                             fakeInfoClassInit,
                             nullptr,
                             nullptr,
                             sizeof(FakeInfo),
                             0,
                             nullptr,
                             nullptr};
        type = g_type_register_static(G_TYPE_OBJECT, "OmxTestFileInfo", &info,
                                      static_cast<GTypeFlags>(0));
        const GInterfaceInfo iface{fakeInfoInterface, nullptr, nullptr};
        g_type_add_interface_static(type, NAUTILUS_TYPE_FILE_INFO, &iface);
    }
    return type;
}

GObject* fakeInfo(GFile* location) {
    auto* info = static_cast<FakeInfo*>(g_object_new(fakeInfoType(), nullptr));
    info->location = location;
    return G_OBJECT(info);
}

// The module a host loads extensions through; loading does nothing here.
gboolean moduleLoad(GTypeModule*) {
    return TRUE;
}
void moduleUnload(GTypeModule*) {}
void moduleClassInit(gpointer klass, gpointer) {
    G_TYPE_MODULE_CLASS(klass)->load = moduleLoad;
    G_TYPE_MODULE_CLASS(klass)->unload = moduleUnload;
}
GType moduleType() {
    static GType type = 0;
    if (type == 0) {
        const GTypeInfo info{
            sizeof(GTypeModuleClass), nullptr, nullptr, moduleClassInit, nullptr, nullptr,
            sizeof(GTypeModule),      0,       nullptr, nullptr};
        type = g_type_register_static(G_TYPE_TYPE_MODULE, "OmxTestModule", &info,
                                      static_cast<GTypeFlags>(0));
    }
    return type;
}

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The extension copied into an application folder whose "OMXPanel" records its argument.
class NautilusExtension : public testing::Test {
protected:
    void SetUp() override {
        const auto app = home.path() / "Ombrix";
        std::filesystem::create_directories(app / "PlugIns");
        const auto built = std::filesystem::path(std::getenv("OMX_TEST_APP_DIR")) / "PlugIns" /
                           "libomxfinder-nautilus.so";
        std::filesystem::copy_file(built, app / "PlugIns" / "libomxfinder-nautilus.so");
        std::ofstream(app / "OMXPanel")
            << "#!/bin/sh\nprintf '%s' \"$1\" > '" << record.string() << ".part' && mv '"
            << record.string() << ".part' '" << record.string() << "'\n";
        ::chmod((app / "OMXPanel").c_str(), 0755);

        handle = dlopen((app / "PlugIns" / "libomxfinder-nautilus.so").c_str(), RTLD_NOW);
        ASSERT_NE(handle, nullptr) << dlerror();
        auto initialize =
            reinterpret_cast<void (*)(GTypeModule*)>(dlsym(handle, "nautilus_module_initialize"));
        auto listTypes = reinterpret_cast<void (*)(const GType**, int*)>(
            dlsym(handle, "nautilus_module_list_types"));
        ASSERT_TRUE(initialize && listTypes);
        module = G_TYPE_MODULE(g_object_new(moduleType(), nullptr));
        g_type_module_use(module);
        initialize(module);
        const GType* types = nullptr;
        int count = 0;
        listTypes(&types, &count);
        ASSERT_EQ(count, 1);
        provider = NAUTILUS_MENU_PROVIDER(g_object_new(types[0], nullptr));
    }

    // The items offered for these locations; the list is the caller's.
    GList* itemsFor(const std::vector<GFile*>& locations) {
        GList* files = nullptr;
        for (GFile* location : locations)
            files = g_list_append(files, fakeInfo(location));
        GList* items = nautilus_menu_provider_get_file_items(provider, files);
        g_list_free_full(files, g_object_unref);
        return items;
    }

    static std::string label(GList* items) {
        gchar* text = nullptr;
        g_object_get(items->data, "label", &text, nullptr);
        std::string out = text ? text : "";
        g_free(text);
        return out;
    }

    omx::test::TempHome home;
    std::filesystem::path record = home.path() / "record";
    void* handle = nullptr;
    GTypeModule* module = nullptr;
    NautilusMenuProvider* provider = nullptr;
};

TEST_F(NautilusExtension, OneItemForLocalSelectionsAndNoneForTheBackgroundOrNonLocalItems) {
    GList* one = itemsFor({g_file_new_for_path("/tmp/a b")});
    ASSERT_EQ(g_list_length(one), 1u);
    EXPECT_EQ(label(one), "Send with Ombrix");
    g_list_free_full(one, g_object_unref);

    GList* three = itemsFor(
        {g_file_new_for_path("/tmp/a"), g_file_new_for_path("/tmp/b/"), g_file_new_for_path("/")});
    EXPECT_EQ(g_list_length(three), 1u);
    g_list_free_full(three, g_object_unref);

    GObject* folder = fakeInfo(g_file_new_for_path("/tmp"));
    EXPECT_EQ(nautilus_menu_provider_get_background_items(provider, NAUTILUS_FILE_INFO(folder)),
              nullptr);
    g_object_unref(folder);

    EXPECT_EQ(itemsFor({g_file_new_for_path("/tmp/a"), g_file_new_for_uri("trash:///b")}), nullptr);
    EXPECT_EQ(itemsFor({}), nullptr);
}

TEST_F(NautilusExtension, ActivationHandsTheExactUrlToTheApplication) {
    GList* items =
        itemsFor({g_file_new_for_path("/tmp/Notes & lists.txt"),
                  g_file_new_for_path("/tmp/caf\xC3\xA9/"), g_file_new_for_path("/tmp/\xFF")});
    ASSERT_EQ(g_list_length(items), 1u);
    nautilus_menu_item_activate(NAUTILUS_MENU_ITEM(items->data));
    // The launch is asynchronous: the file manager's loop turns until the recorder has run.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(record) && std::chrono::steady_clock::now() < end) {
        g_main_context_iteration(nullptr, FALSE);
    }
    EXPECT_EQ(readAll(record),
              "ombrix://send?path=/tmp/Notes%20%26%20lists.txt&path=/tmp/caf%C3%A9&path=/tmp/%FF");
    g_list_free_full(items, g_object_unref);
}

}  // namespace
