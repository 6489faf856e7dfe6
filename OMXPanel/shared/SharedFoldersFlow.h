#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/SharedStatus.h"
#include "shared/SharedFoldersModel.h"
#include "shared/SharedFoldersPort.h"

namespace omx {

// The shared folders sheet's own state: the form that shares a new folder and the form that
// changes a folder's secret, and what they send. The view shows what this holds and draws
// again after each call; replies are told through changed. Replies hold this weakly and do
// nothing once it is gone.
class SharedFoldersFlow {
public:
    explicit SharedFoldersFlow(SharedFoldersActions actions);
    ~SharedFoldersFlow();
    SharedFoldersFlow(const SharedFoldersFlow&) = delete;
    SharedFoldersFlow& operator=(const SharedFoldersFlow&) = delete;

    // Told after a reply changed a form.
    std::function<void()> changed;
    // Told when a folder was picked: the add form starts afresh for it.
    std::function<void()> addStarted;

    const SharedFoldersActions& actions() const { return actions_; }
    const AddShareForm& addForm() const { return add_; }
    const ChangeSecretForm& changeForm() const { return change_; }

    // Asks for the folder to share; a cancelled pick leaves everything as it was.
    void startAdd();
    void setAddName(const std::string& name) { add_.name = name; }
    void setAddSecret(const std::string& kind, const std::string& secret);
    void submitAdd();
    void cancelAdd() { add_.cancel(); }

    // The row's change button: opens the form there, or closes it when it is open there.
    void toggleChange(const SharedFolder& folder) { change_.toggle(folder); }
    void setOldSecret(const std::string& secret) { change_.oldSecret = secret; }
    void setNewSecret(const std::string& kind, const std::string& secret);
    void submitChange();
    void cancelChange() { change_.cancel(); }

    // The row's lock button: unlocks a locked folder, else locks it.
    void toggleLock(const SharedFolder& folder);

private:
    void tell();

    SharedFoldersActions actions_;
    AddShareForm add_;
    ChangeSecretForm change_;
    std::shared_ptr<SharedFoldersFlow*> self_;
};

}  // namespace omx
