// Operations on transfers the engine already knows and on scheduled sends. None changes a
// transfer here: the engine's events report every change.
#include <algorithm>
#include <system_error>

#include "engine/Commands.h"
#include "engine/Decode.h"
#include "platform/Files.h"
#include "platform/Workspace.h"
#include "store/PanelStore.h"

namespace omx {

namespace {

namespace fs = std::filesystem;

// Turns the panel's actions on transfers, requests and scheduled jobs into engine commands, and
// its view choices into stored values. Some commands go out without a reply, some hand
// failWithPrefix the opening words of an error message, and the rest handle the reply themselves.
// Only the list of incoming requests is edited ahead of the engine's answer, and a refusal puts
// the entry back. Showing a transfer in its folder sends no command: it works from the transfer's
// record and the disk.
bool isDirectory(const fs::path& path) {
    std::error_code error;
    // The error_code form does not throw, so a folder that is missing or can't be examined simply
    // counts as not there.
    return fs::is_directory(path, error);
}

// A name the engine reports is joined to a folder only when it is one plain component.
bool isPlainName(const std::string& name) {
    // Joining an absolute name would replace the folder altogether, and ".." would lead out of it.
    // "photos" passes; "a/b", ".." and an empty name do not.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

}  // namespace

void PanelStore::togglePause(const Transfer& t) {
    client_->sendWithoutReply(commands::togglePause(t.id));
}

void PanelStore::setPriority(const Transfer& t, const std::string& level) {
    client_->sendWithoutReply(commands::priority(t.id, level));
}

void PanelStore::sendNow(const Transfer& t) {
    failWithPrefix(commands::proposeNow(t.id), "Could not ask to send now");
}

void PanelStore::reschedule(const Transfer& t, const Json& schedule) {
    failWithPrefix(commands::proposeReschedule(t.id, schedule), "Could not ask to move it");
}

void PanelStore::takeBackChange(const Transfer& t) {
    failWithPrefix(commands::cancelChange(t.id), "Could not take it back");
}

void PanelStore::askToSendNow(const Transfer& t) {
    failWithPrefix(commands::askNow(t.id), "Could not ask");
}

void PanelStore::answerAsk(const Transfer& t, bool accept) {
    failWithPrefix(commands::answerAsk(t.id, accept), "Could not answer");
}

void PanelStore::keepAsScheduled(const IncomingRequest& request) {
    // The request leaves the list at once, before the engine has answered.
    requests_.incoming.modify([&](auto& list) {
        std::erase_if(list, [&](const auto& r) { return r.requestId == request.requestId; });
    });
    // The handler may run after this call has returned, so it holds its own copy of the request to
    // put back.
    command(commands::keepRequest(request.requestId),
            [request](PanelStore& self, const CommandResult& result) {
                if (result.ok()) return;
                self.lastError_.set(result.error().message);
                // A refused request returns at the end: with A, B, C listed and A refused, the
                // order becomes B, C, A.
                self.requests_.incoming.modify([&](auto& list) { list.push_back(request); });
            });
}

void PanelStore::retry(const Transfer& t) {
    // An older message must not stand beside a retry that is still under way.
    lastError_.set(std::nullopt);
    command(commands::retryTransfer(t.id), [](PanelStore& self, const CommandResult& result) {
        if (result.ok()) {
            self.lastError_.set(std::nullopt);
        } else {
            self.lastError_.set("Could not retry: " + result.error().message);
        }
    });
}

void PanelStore::extend(const Transfer& t) {
    lastError_.set(std::nullopt);
    failWithPrefix(commands::extendSend(t.id), "Could not extend");
}

void PanelStore::stop(const Transfer& t, bool keepPartial) {
    failWithPrefix(commands::cancel(t.id, keepPartial), "Could not stop");
}

void PanelStore::clearFinished(const std::optional<std::string>& direction) {
    client_->sendWithoutReply(commands::clearFinished(direction));
}

void PanelStore::runJobNow(const ScheduledJob& job) {
    // The result is ignored because success and failure need the same step: fetching the list
    // again shows what the engine now holds.
    command(commands::runJobNow(job.id),
            [](PanelStore& self, const CommandResult&) { self.refreshJobs(); });
}

void PanelStore::deleteJob(const ScheduledJob& job) {
    command(commands::deleteJob(job.id),
            [](PanelStore& self, const CommandResult&) { self.refreshJobs(); });
}

bool PanelStore::isRepeating(const Transfer& t) const {
    if (!t.jobId) return false;
    const auto& list = transfers_.jobs.get();
    // The answer comes from the jobs last fetched, so a job that is not among them counts as not
    // repeating.
    const auto job =
        std::find_if(list.begin(), list.end(), [&](const auto& j) { return j.id == *t.jobId; });
    return job != list.end() && job->schedule && job->schedule->repeat;
}

void PanelStore::showInFinder(const Transfer& t) {
    if (!t.destRoot) return;
    const fs::path folder = *t.destRoot;
    const bool folderThere = isDirectory(folder);
    // With no name or several there is no single item to reveal, so the folder itself is opened.
    if (t.topLevelNames.size() != 1) {
        if (folderThere) {
            if (workspace_) workspace_->openFolder(folder);
        } else {
            lastError_.set("That folder is gone: " + *t.destRoot);
        }
        return;
    }
    const std::string& name = t.topLevelNames.front();
    // The name is tested before it is joined, so a name that is not plain never reaches the disk
    // and is handled like a missing item.
    const bool itemThere = isPlainName(name) && Files::existsAt(folder / name);
    if (itemThere) {
        if (workspace_) workspace_->revealItem(folder / name);
    } else if (folderThere) {
        if (workspace_) workspace_->openFolder(folder);
        lastError_.set("\"" + name +
                       "\" is no longer in that folder (moved or deleted). Opened the folder "
                       "instead.");
    } else {
        lastError_.set("\"" + name + "\" and its folder are gone: " + *t.destRoot);
    }
}

void PanelStore::setActiveTab(TransferTab tab) {
    transfers_.activeTab.set(tab);
}

void PanelStore::selectTransfer(std::optional<std::string> id) {
    transfers_.selectedTransferId.set(std::move(id));
}

void PanelStore::setNewestFirst(bool on) {
    transfers_.newestFirst.set(on);
}

void PanelStore::setSignInPickUntil(std::optional<std::int64_t> until) {
    // This is a plain field, unlike the published ones set above, so writing it announces no
    // change.
    transfers_.signInPickUntil = until;
}

}  // namespace omx
