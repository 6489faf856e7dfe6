#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/SharedPeers.h"
#include "engine/SharedStatus.h"
#include "kit/Tokens.h"
#include "shared/SharedTabPort.h"

namespace omx {

// This computer's shared folders as a tree the user opens folder by folder. Each listing is
// kept until the tree is reset. A node is named by share id + "|" + its path in the share.
//
// Replies hold the tree weakly. A reset raises the generation, and a listing asked for before
// it is dropped, so the tree never shows a listing from before the folders changed.
class SharedTree : public std::enable_shared_from_this<SharedTree> {
public:
    static std::shared_ptr<SharedTree> create();

    static std::string key(const std::string& id, const std::string& rel);
    static std::string child(const std::string& rel, const std::string& name);

    // Opens or closes a node; a node opened for the first time is listed through actions.browse.
    void toggle(const SharedTabActions& actions, const std::string& id, const std::string& rel);
    void reset();
    // The store's folders as the section sees them: a real change resets the tree; the first
    // sight and an equal list do not.
    void follow(const std::vector<SharedFolder>& folders);

    const std::set<std::string>& open() const { return open_; }
    const std::map<std::string, std::vector<SharedEntry>>& kids() const { return kids_; }
    const std::map<std::string, std::int64_t>& more() const { return more_; }
    const std::map<std::string, std::string>& problems() const { return problems_; }
    std::int64_t generation() const { return generation_; }

    // Told after every change.
    std::function<void()> onChange;

private:
    SharedTree() = default;
    void changed();

    std::set<std::string> open_;
    std::map<std::string, std::vector<SharedEntry>> kids_;
    std::map<std::string, std::int64_t> more_;
    std::map<std::string, std::string> problems_;
    std::int64_t generation_ = 0;
    std::optional<std::vector<SharedFolder>> seen_;
};

namespace SectionText {
inline const std::string thisComputer = "This computer";
inline const std::string notOnline = " (not online)";
inline const std::string title = "Folders shared on this computer";
inline const std::string hint =
    "This is what your paired computers can reach, each folder behind its own PIN or password. "
    "Open a folder to look inside.";
inline const std::string noFolders = "No folders are shared yet.";
inline const std::string shareFolder = "Share a folder…";
inline const std::string loading = "Loading…";
inline const std::string empty = "Empty";
inline const std::string lockedTip = "Locked. Click to unlock it for your other computers.";
inline const std::string openTip =
    "Click to lock it: other computers cannot open it until you unlock it.";
}  // namespace SectionText

// One line of the tree, top to bottom.
struct TreeLine {
    enum class Type { folder, entry, status } type = Type::entry;
    std::string key;  // unique among the lines
    std::string name;
    std::string kind;  // "folder", "file" or another kind
    std::optional<std::string> size;
    bool isOpen = false;
    int depth = 0;
    // The node a tap opens or closes; none for files and other kinds.
    std::optional<std::pair<std::string, std::string>> toggles;
    // folder: its lock and the padlock's tip.
    bool locked = false;
    std::string padlockTip;
    std::string folderId;
    // status: its text and colour.
    std::string text;
    DynamicColor color = Tokens::muted;
    bool operator==(const TreeLine&) const = default;
};

struct SourceEntry {
    std::string value;  // empty: this computer
    std::string label;
    bool operator==(const SourceEntry&) const = default;
};

struct SharedSectionView {
    // Empty: no picker.
    std::vector<SourceEntry> sources;
    // The entry the picker shows; none when the chosen host is gone.
    std::optional<std::size_t> selected;
    // A host chosen and still paired: its browser takes the section.
    std::optional<SharedPeer> host;
    bool hasFolders = false;
    std::vector<TreeLine> lines;
};

SharedSectionView sharedSectionView(const std::vector<SharedFolder>& folders,
                                    const std::optional<SharedPeers>& peers,
                                    const std::optional<std::string>& sourceId,
                                    const SharedTree& tree);

}  // namespace omx
