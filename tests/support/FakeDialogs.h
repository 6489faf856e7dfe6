/*
 * Stores each dialog's request and completion and returns at once, so the code under test sees a
 * dialog that stays open. The request lists keep the whole history, while the completion queues
 * shrink with each answer. A test reads the lists to check what was asked, then calls an answer
 * method, which runs the completion on the spot.
 */
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "platform/Dialogs.h"

namespace omx::test {

// Keeps every dialog open until the test answers it, oldest first.
class FakeDialogs final : public Dialogs {
public:
    void alert(AlertRequest request,
               std::function<void(std::optional<std::size_t>)> completion) override {
        alerts.push_back(std::move(request));
        openAlerts_.push_back(std::move(completion));
    }
    void pickFolder(FolderRequest request,
                    std::function<void(std::optional<std::filesystem::path>)> completion) override {
        folders.push_back(std::move(request));
        openPickers_.push_back(std::move(completion));
    }

    void raiseOpen() override { ++raises; }
    void beep() override { ++beeps; }

    std::size_t openAlerts() const { return openAlerts_.size(); }
    std::size_t openPickers() const { return openPickers_.size(); }

    // Answers the oldest open alert with a button index, or none; false when none is open.
    bool answerAlert(std::optional<std::size_t> button) {
        if (openAlerts_.empty()) return false;
        // Taken off the queue before it is called, so a completion that opens another alert leaves
        // that one waiting for its own answer.
        auto completion = std::move(openAlerts_.front());
        openAlerts_.pop_front();
        completion(button);
        return true;
    }
    bool answerPicker(std::optional<std::filesystem::path> folder) {
        if (openPickers_.empty()) return false;
        auto completion = std::move(openPickers_.front());
        openPickers_.pop_front();
        completion(std::move(folder));
        return true;
    }

    // Answers don't shorten this list: after two alerts and one answer it holds 2 while
    // openAlerts() is 1.
    std::vector<AlertRequest> alerts;
    std::vector<FolderRequest> folders;
    int raises = 0;
    int beeps = 0;

private:
    std::deque<std::function<void(std::optional<std::size_t>)>> openAlerts_;
    std::deque<std::function<void(std::optional<std::filesystem::path>)>> openPickers_;
};

}  // namespace omx::test
