/*
 * Keeps which nodes of the shared folders tree are open and what was listed in them, and flattens
 * both into rows. toggle opens a node and asks for its entries through the browse action; the
 * reply is stored under the node's key and onChange is told. sharedSectionView then walks the open
 * nodes depth first. When the folder list changes, follow clears this state, and a generation
 * number keeps out replies asked for earlier.
 */
#include "shared/SharedTree.h"

#include "kit/Fmt.h"

namespace omx {

// The tree must be owned by a shared_ptr, since toggle takes weak_from_this for its reply.
std::shared_ptr<SharedTree> SharedTree::create() {
    return std::shared_ptr<SharedTree>(new SharedTree());
}

std::string SharedTree::key(const std::string& id, const std::string& rel) {
    // Folder "7" itself has the key "7|", and "docs/a" inside it has "7|docs/a".
    return id + "|" + rel;
}

std::string SharedTree::child(const std::string& rel, const std::string& name) {
    return rel.empty() ? name : rel + "/" + name;
}

void SharedTree::changed() {
    if (onChange) onChange();
}

void SharedTree::toggle(const SharedTabActions& actions, const std::string& id,
                        const std::string& rel) {
    const std::string k = key(id, rel);
    // erase returns 1 when the node was open, which makes this the closing click. Open nodes below
    // it stay in open_ and show again when it is reopened.
    if (open_.erase(k)) {
        changed();
        return;
    }
    open_.insert(k);
    // Told before the request goes out, so the loading row can show while the reply is awaited.
    changed();
    // A listing already held is reused until reset. After a first request that failed there is
    // none, so closing and reopening the node asks again.
    if (kids_.count(k)) return;
    std::weak_ptr<SharedTree> weak = weak_from_this();
    const std::int64_t generation = generation_;
    actions.browse(id, rel,
                   [weak, generation, k](std::vector<SharedEntry> entries, std::int64_t total,
                                         std::optional<CommandError> error) {
                       auto self = weak.lock();
                       // Asked for before the folders changed.
                       if (!self || self->generation_ != generation) return;
                       if (error) {
                           self->problems_[k] = error->message;
                       } else {
                           // Must come before the move below, which empties entries. A total of
                           // 500 with 200 entries leaves 300.
                           self->more_[k] = total - static_cast<std::int64_t>(entries.size());
                           self->kids_[k] = std::move(entries);
                           self->problems_.erase(k);
                       }
                       self->changed();
                   });
}

void SharedTree::reset() {
    // A request sent at generation 3 finds 4 here when it is answered, and its reply is dropped.
    ++generation_;
    open_.clear();
    kids_.clear();
    more_.clear();
    problems_.clear();
    changed();
}

void SharedTree::follow(const std::vector<SharedFolder>& folders) {
    if (seen_ && *seen_ == folders) return;
    const bool first = !seen_;
    // Stored before reset, because the listener that reset tells may call follow again; with the
    // same folders that call returns at once instead of resetting without end. The first list is
    // just remembered, as there is no earlier one to differ from.
    seen_ = folders;
    if (!first) reset();
}

namespace {

void addKids(const SharedTree& tree, const std::string& id, const std::string& rel, int depth,
             std::vector<TreeLine>& lines) {
    const std::string k = SharedTree::key(id, rel);
    const auto status = [&](std::string text, DynamicColor color) {
        TreeLine line;
        line.type = TreeLine::Type::status;
        line.key = "status:" + k;
        line.depth = depth;
        line.text = std::move(text);
        line.color = color;
        lines.push_back(std::move(line));
    };
    // An error takes the place of the node's entries, even when an earlier listing is held. With
    // neither an error nor a listing, the reply is still awaited.
    if (const auto problem = tree.problems().find(k); problem != tree.problems().end()) {
        status(problem->second, Tokens::crit);
        return;
    }
    const auto listed = tree.kids().find(k);
    if (listed == tree.kids().end()) {
        status(SectionText::loading, Tokens::muted);
        return;
    }
    if (listed->second.empty()) status(SectionText::empty, Tokens::muted);
    // The name goes into the row's key, so a repeated name would give two lines the same key. The
    // first entry wins.
    std::set<std::string> seen;
    for (const auto& entry : listed->second) {
        // Two entries of one name are one row.
        if (!seen.insert(entry.name).second) continue;
        const std::string path = SharedTree::child(rel, entry.name);
        TreeLine line;
        line.type = TreeLine::Type::entry;
        line.key = "node:" + SharedTree::key(id, path);
        line.name = entry.name;
        line.kind = entry.kind;
        // An empty file gets no size text.
        if (entry.kind == "file" && entry.size > 0) line.size = Fmt::bytes(entry.size);
        line.isOpen = tree.open().count(SharedTree::key(id, path)) > 0;
        line.depth = depth;
        if (entry.kind == "folder") line.toggles = std::pair{id, path};
        // Worked out before line is moved into the list on the next step.
        const bool opened = line.isOpen && entry.kind == "folder";
        lines.push_back(std::move(line));
        if (opened) addKids(tree, id, path, depth + 1, lines);
    }
    // A count of zero or less, as when all 200 of 200 entries came, adds no row.
    if (const auto more = tree.more().find(k); more != tree.more().end() && more->second >= 1) {
        TreeLine line;
        line.type = TreeLine::Type::status;
        line.key = "more:" + k;
        line.depth = depth;
        line.text = "and " + std::to_string(more->second) + " more";
        lines.push_back(std::move(line));
    }
}

}  // namespace

SharedSectionView sharedSectionView(const std::vector<SharedFolder>& folders,
                                    const std::optional<SharedPeers>& peers,
                                    const std::optional<std::string>& sourceId,
                                    const SharedTree& tree) {
    SharedSectionView view;
    if (peers && !peers->hosts.empty()) {
        // The empty value stands for this computer, so a missing sourceId selects it below.
        view.sources.push_back({"", SectionText::thisComputer});
        for (const auto& host : peers->hosts) {
            view.sources.push_back(
                {host.id, host.name + (host.online ? "" : SectionText::notOnline)});
        }
        const std::string wanted = sourceId.value_or("");
        for (std::size_t i = 0; i < view.sources.size(); ++i) {
            if (view.sources[i].value == wanted) {
                view.selected = i;
                break;
            }
        }
        // A chosen host ends the function here, without lines for this computer's folders. An id
        // that matches no host, such as one no longer paired, falls through to those folders.
        if (sourceId) {
            for (const auto& host : peers->hosts) {
                if (host.id == *sourceId) {
                    view.host = host;
                    return view;
                }
            }
        }
    }
    view.hasFolders = !folders.empty();
    for (const auto& folder : folders) {
        TreeLine line;
        line.type = TreeLine::Type::folder;
        line.key = "node:" + SharedTree::key(folder.id, "");
        line.name = folder.name;
        line.kind = "folder";
        line.isOpen = tree.open().count(SharedTree::key(folder.id, "")) > 0;
        line.toggles = std::pair{folder.id, std::string()};
        line.locked = folder.locked;
        line.padlockTip = folder.locked ? SectionText::lockedTip : SectionText::openTip;
        line.folderId = folder.id;
        const bool opened = line.isOpen;
        view.lines.push_back(std::move(line));
        // The folder's own entries start at depth 1, and each open folder below adds one.
        if (opened) addKids(tree, folder.id, "", 1, view.lines);
    }
    return view;
}

}  // namespace omx
