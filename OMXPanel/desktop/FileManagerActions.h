#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace omx {

class Processes;

// The user-level action entries through which the file managers offer "Send with Ombrix":
// a Nautilus script (left out while the Nautilus extension of this application folder is
// installed), a Nemo action and a Dolphin service menu, each running the helper program.
class FileManagerActions {
public:
    virtual ~FileManagerActions() = default;
    // True when every entry exists, runs this helper and is not turned off; false when the
    // user turned one off with that file manager's own switch; none when one is missing or
    // runs another program.
    virtual std::optional<bool> enabled() = 0;
    // Writes every entry for this helper; false when one could not be written.
    virtual bool write() = 0;
    // Writes every entry and clears the file managers' own switches that turn ours off.
    virtual bool turnOn() = 0;
    // The Nautilus extension of this application folder, when Nautilus loads it: a file
    // that changed there needs a restart of Nautilus.
    virtual std::optional<std::filesystem::path> loadedNautilusModule() = 0;
};

// The entries in the user's data folder.
class UserFileManagerActions final : public FileManagerActions {
public:
    static inline const std::string kNemoActionName = "ombrix-send.nemo_action";
    // The service menu's action, which Dolphin's "Show" list switches by this name.
    static inline const std::string kDolphinActionName = "ombrixSend";

    // "$XDG_DATA_HOME", or "<home>/.local/share" when it is unset, empty or relative.
    static std::filesystem::path dataFolder(const char* xdgDataHome,
                                            const std::filesystem::path& home);
    // "$XDG_CONFIG_HOME", or "<home>/.config" likewise.
    static std::filesystem::path configFolder(const char* xdgConfigHome,
                                              const std::filesystem::path& home);

    enum class Kind { nautilusScript, nemoAction, dolphinServiceMenu };

    struct Entry {
        Kind kind;
        std::filesystem::path path;
        std::string text;
        // Without its run bit the file manager ignores it.
        bool needsRunBit;
        // The line that shows that the entry runs this helper.
        std::string execLine;
    };

    struct Places {
        std::filesystem::path dataFolder;
        std::filesystem::path configFolder;
        std::filesystem::path helper;
        // The extension in the application folder, and where Nautilus loads extensions from.
        std::filesystem::path nautilusModule;
        std::filesystem::path installedNautilusModule;
        // Reads and writes Nemo's list of turned-off actions with gsettings; none: no Nemo.
        Processes* processes = nullptr;
    };

    explicit UserFileManagerActions(Places places);

    std::optional<bool> enabled() override;
    bool write() override;
    bool turnOn() override;
    std::optional<std::filesystem::path> loadedNautilusModule() override;

    const std::vector<Entry>& entries() const { return entries_; }

private:
    // Whether the script is wanted: not while the extension offers the same item.
    bool wanted(const Entry& entry);
    bool off(const Entry& entry, const std::string& text);
    std::vector<std::string> nemoDisabledActions();
    std::filesystem::path dolphinSwitches() const;

    Places places_;
    std::vector<Entry> entries_;
};

}  // namespace omx
