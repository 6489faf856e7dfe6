#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace omx {

// The user-level action entries through which the file managers offer "Send with Ombrix":
// a Nautilus script, a Nemo action and a Dolphin service menu, each running the helper
// program with the selection as its arguments.
class FileManagerActions {
public:
    virtual ~FileManagerActions() = default;
    // True when every entry exists, runs this helper and is not turned off; false when the
    // user turned one off (Hidden=true, or its run bit removed); none when one is missing or
    // runs another program.
    virtual std::optional<bool> enabled() = 0;
    // Writes every entry for this helper; false when one could not be written.
    virtual bool write() = 0;
    // The folder the settings card opens.
    virtual std::filesystem::path folder() const = 0;
};

// The entries in the user's data folder.
class UserFileManagerActions final : public FileManagerActions {
public:
    // "$XDG_DATA_HOME", or "<home>/.local/share" when it is unset, empty or relative.
    static std::filesystem::path dataFolder(const char* xdgDataHome,
                                            const std::filesystem::path& home);

    struct Entry {
        std::filesystem::path path;
        std::string text;
        // Without its run bit the file manager ignores it.
        bool needsRunBit;
        // The line that shows that the entry runs this helper.
        std::string execLine;
    };

    UserFileManagerActions(std::filesystem::path dataFolder, std::filesystem::path helper);

    std::optional<bool> enabled() override;
    bool write() override;
    std::filesystem::path folder() const override;

    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::filesystem::path dataFolder_;
    std::vector<Entry> entries_;
};

}  // namespace omx
