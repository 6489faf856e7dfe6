// Loads the built Nautilus extension as Nautilus does, with file infos of our own.
#include <dlfcn.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

extern "C" {
#include <nautilus-extension.h>
}

#include "support/TempHome.h"

namespace {

// A file info that knows only its location, which is all the extension asks.
struct FakeInfo {
    // Must stay the first member: GObject treats a pointer to the instance as a pointer to its
    // parent, and the casts in this file rely on that.
    GObject parent;
    // One reference owned by the instance, taken over in fakeInfo and given up in
    // fakeInfoFinalize.
    GFile* location;
};
struct FakeInfoClass {
    GObjectClass parent;
};

GFile* fakeLocation(NautilusFileInfo* info) {
    // The caller of get_location receives a reference of its own and releases it. Without the
    // extra ref, that release would use up the one the instance holds.
    return G_FILE(g_object_ref(reinterpret_cast<FakeInfo*>(info)->location));
}

void fakeInfoInterface(gpointer iface, gpointer) {
    // The other entries of the interface stay unset, so an extension that asked for a name or a
    // MIME type would not get an answer from this type.
    static_cast<NautilusFileInfoInterface*>(iface)->get_location = fakeLocation;
}

// Set once in the class initializer so that fakeInfoFinalize can chain up to the parent class.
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

// A type name can be registered once per process, while the fixture asks for the type again in
// each test, so the result is kept in a static.
GType fakeInfoType() {
    static GType type = 0;
    if (type == 0) {
        // The entries are positional: the class size comes first, the class initializer fourth and
        // the instance size seventh. There is no instance initializer, as GObject zeroes the
        // instance and fakeInfo sets the location.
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
        // The interface is added right after registration, before an instance exists;
        // NAUTILUS_FILE_INFO casts depend on it.
        const GInterfaceInfo iface{fakeInfoInterface, nullptr, nullptr};
        g_type_add_interface_static(type, NAUTILUS_TYPE_FILE_INFO, &iface);
    }
    return type;
}

// Takes over the caller's reference to location, so callers can pass a freshly made GFile and need
// not release it.
GObject* fakeInfo(GFile* location) {
    auto* info = static_cast<FakeInfo*>(g_object_new(fakeInfoType(), nullptr));
    info->location = location;
    return G_OBJECT(info);
}

// The module a host loads extensions through; loading does nothing here.
gboolean moduleLoad(GTypeModule*) {
    // g_type_module_use fails when load returns FALSE, and the types would then not be usable.
    return TRUE;
}
void moduleUnload(GTypeModule*) {}
void moduleClassInit(gpointer klass, gpointer) {
    G_TYPE_MODULE_CLASS(klass)->load = moduleLoad;
    G_TYPE_MODULE_CLASS(klass)->unload = moduleUnload;
}
// GTypeModule is abstract, so a host has to derive a type with its own load and unload. It is
// registered once, for the same reason as the file info type.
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

// A missing file reads as an empty string, so a comparison with expected text fails instead of
// throwing.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The extension copied into an application folder whose "OMXPanel" records its argument.
class NautilusExtension : public testing::Test {
protected:
    // Follows the order a host uses: load the library, look up its entry points, put the module in
    // use, initialize it, and then ask for the types it registered. The provider made from the
    // single listed type is what the tests talk to.
    void SetUp() override {
        std::filesystem::create_directories(runtime);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        const auto app = home.path() / "Ombrix";
        std::filesystem::create_directories(app / "PlugIns");
        const auto built = std::filesystem::path(std::getenv("OMX_TEST_APP_DIR")) / "PlugIns" /
                           "libomxfinder-nautilus.so";
        std::filesystem::copy_file(built, app / "PlugIns" / "libomxfinder-nautilus.so");
        std::ofstream(app / "OMXPanel")
            << "#!/bin/sh\nprintf '%s' \"$1\" > '" << record.string() << ".part' && mv '"
            << record.string() << ".part' '" << record.string() << "'\n";
        ::chmod((app / "OMXPanel").c_str(), 0755);

        // RTLD_NOW resolves the symbols during loading, so an unresolved function shows up here
        // and not in the middle of a test.
        handle = dlopen((app / "PlugIns" / "libomxfinder-nautilus.so").c_str(), RTLD_NOW);
        ASSERT_NE(handle, nullptr) << dlerror();
        auto initialize =
            reinterpret_cast<void (*)(GTypeModule*)>(dlsym(handle, "nautilus_module_initialize"));
        auto listTypes = reinterpret_cast<void (*)(const GType**, int*)>(
            dlsym(handle, "nautilus_module_list_types"));
        ASSERT_TRUE(initialize && listTypes);
        module = G_TYPE_MODULE(g_object_new(moduleType(), nullptr));
        // Calls moduleLoad and marks the module as in use, which has to happen before the
        // extension registers its types with it.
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
        // The test's references to the file infos are gone before an item is activated, so a menu
        // item must hold what it needs by itself.
        g_list_free_full(files, g_object_unref);
        return items;
    }

    static std::string label(GList* items) {
        gchar* text = nullptr;
        // g_object_get hands out a copy of the string, which has to be freed here.
        g_object_get(items->data, "label", &text, nullptr);
        std::string out = text ? text : "";
        g_free(text);
        return out;
    }

    // Must be declared before record and runtime, whose initializers use its path.
    omx::test::TempHome home;
    std::filesystem::path record = home.path() / "record";
    std::filesystem::path runtime = home.path() / "run";
    void* handle = nullptr;
    GTypeModule* module = nullptr;
    NautilusMenuProvider* provider = nullptr;
};

TEST_F(NautilusExtension, OneItemForLocalSelectionsAndNoneForTheBackgroundOrNonLocalItems) {
    GList* one = itemsFor({g_file_new_for_path("/tmp/a b")});
    ASSERT_EQ(g_list_length(one), 1u);
    EXPECT_EQ(label(one), "Send with Ombrix");
    g_list_free_full(one, g_object_unref);

    // Several files give a single item for the whole selection, and a folder with a trailing slash
    // or the root itself does not prevent it.
    GList* three = itemsFor(
        {g_file_new_for_path("/tmp/a"), g_file_new_for_path("/tmp/b/"), g_file_new_for_path("/")});
    EXPECT_EQ(g_list_length(three), 1u);
    g_list_free_full(three, g_object_unref);

    GObject* folder = fakeInfo(g_file_new_for_path("/tmp"));
    EXPECT_EQ(nautilus_menu_provider_get_background_items(provider, NAUTILUS_FILE_INFO(folder)),
              nullptr);
    g_object_unref(folder);

    // One item in the trash withholds the offer for the local file beside it too. A null GList is
    // the empty list, so there is nothing to free.
    EXPECT_EQ(itemsFor({g_file_new_for_path("/tmp/a"), g_file_new_for_uri("trash:///b")}), nullptr);
    EXPECT_EQ(itemsFor({}), nullptr);
}

// The application's end of the instance socket: one message, answered as the application does.
class InstanceListener {
public:
    // Listens as soon as it is constructed, so a connection made before takeLine waits in the
    // backlog. The parent folder is created because bind does not create it.
    explicit InstanceListener(const std::filesystem::path& socket) {
        std::filesystem::create_directories(socket.parent_path());
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
        ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        ::listen(fd_, 4);
    }
    ~InstanceListener() { ::close(fd_); }

    // The line of the next connection, or empty when none came in time.
    std::string takeLine(int timeoutMs = 10000) {
        pollfd waiting{fd_, POLLIN, 0};
        // Waiting with poll keeps a hand-off that never comes from blocking the test in accept.
        if (::poll(&waiting, 1, timeoutMs) != 1) return "";
        const int peer = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        std::string line;
        char buffer[4096];
        // Long lines come in many pieces of at most 4096 bytes; the newline marks the end of the
        // message.
        while (line.find('\n') == std::string::npos) {
            const ssize_t n = ::recv(peer, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            line.append(buffer, static_cast<std::size_t>(n));
        }
        const std::string ack = "{\"ok\":true}\n";
        ::send(peer, ack.data(), ack.size(), MSG_NOSIGNAL);
        ::close(peer);
        return line;
    }

private:
    int fd_ = -1;
};

TEST_F(NautilusExtension, ActivationHandsTheExactUrlToTheRunningApplication) {
    // Has to exist before the activation, otherwise the extension would find nothing listening and
    // start the application.
    InstanceListener application(runtime / "ombrix" / "instance");
    // The ampersand must arrive as %26, since a bare one separates the path parameters. The byte
    // 0xFF is not valid UTF-8 and still has to arrive, as %FF, and the trailing slash after the
    // second name is gone.
    GList* items =
        itemsFor({g_file_new_for_path("/tmp/Notes & lists.txt"),
                  g_file_new_for_path("/tmp/caf\xC3\xA9/"), g_file_new_for_path("/tmp/\xFF")});
    ASSERT_EQ(g_list_length(items), 1u);
    nautilus_menu_item_activate(NAUTILUS_MENU_ITEM(items->data));
    // The hand-off runs on a thread of its own: the file manager's loop is not held.
    EXPECT_EQ(application.takeLine(),
              "{\"arguments\":[\"ombrix://send?path=/tmp/Notes%20%26%20lists.txt&path=/tmp/"
              "caf%C3%A9&path=/tmp/%FF\"]}\n");
    EXPECT_FALSE(std::filesystem::exists(record));
    g_list_free_full(items, g_object_unref);
}

// Past 128 KiB a URL cannot be an argument; the socket takes any selection.
TEST_F(NautilusExtension, ALargeSelectionStartsTheApplicationAndReachesIt) {
    // Each path has at least 69 characters, so 3000 of them come to more than 207000 bytes before
    // escaping, well past 131072.
    std::vector<GFile*> files;
    for (int i = 0; i < 3000; ++i) {
        files.push_back(g_file_new_for_path(("/tmp/a long folder name/item " + std::to_string(i) +
                                             " with a long name to pass the limit.txt")
                                                .c_str()));
    }
    GList* items = itemsFor(files);
    ASSERT_EQ(g_list_length(items), 1u);
    nautilus_menu_item_activate(NAUTILUS_MENU_ITEM(items->data));
    // Nothing listens: the application is started without a window, and listens later.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Runs pending work of the main context while it waits, as a file manager's loop would, and
    // gives up after ten seconds.
    while (!std::filesystem::exists(record) && std::chrono::steady_clock::now() < end) {
        g_main_context_iteration(nullptr, FALSE);
    }
    EXPECT_EQ(readAll(record), "--hidden");
    // Created after the record has appeared, so the extension must have started the application
    // without a listener and has to keep trying until this one answers.
    InstanceListener application(runtime / "ombrix" / "instance");
    const auto line = application.takeLine();
    EXPECT_GT(line.size(), 128u * 1024u);
    EXPECT_TRUE(line.starts_with(
        "{\"arguments\":[\"ombrix://send?path=/tmp/a%20long%20folder%20name/item%200%20"))
        << line.substr(0, 100);
    // With the start checked above and item 2999 at the end, a line cut short at either end would
    // be noticed.
    EXPECT_TRUE(
        line.ends_with("item%202999%20with%20a%20long%20name%20to%20pass%20the%20limit.txt\"]}\n"));
    g_list_free_full(items, g_object_unref);
}

}  // namespace
