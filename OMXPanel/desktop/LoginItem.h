#pragma once

#include <filesystem>
#include <string>

namespace omx {

// Opening at login: an XDG autostart entry that starts this copy.
class LoginItem {
public:
    static inline const std::string kEntryName = "app.ombrix.OMXPanel.desktop";

    // $XDG_CONFIG_HOME/autostart, with ~/.config when the variable is unset or relative.
    static std::filesystem::path standardFolder();
    // The entry's text for this program.
    static std::string entryText(const std::string& executable);

    LoginItem(std::filesystem::path folder, std::string executable);

    std::filesystem::path entryFile() const { return folder_ / kEntryName; }
    // The entry exists, is neither hidden nor switched off, and starts this copy.
    bool isOn() const;
    // Writes or removes the entry; false when that failed, and the status is then unchanged.
    bool set(bool on) const;

private:
    std::filesystem::path folder_;
    std::string executable_;
};

}  // namespace omx
