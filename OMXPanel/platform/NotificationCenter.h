/*
 * Lets code observe a name and be called, inside post, whenever that name is posted. The table has
 * no lock, so its users must not touch it from several threads at once.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/Subscription.h"

namespace omx {

// Named in-process notifications, delivered synchronously on the posting thread.
class NotificationCenter {
public:
    NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    [[nodiscard]] Subscription observe(const std::string& name, std::function<void()> observer);
    void post(const std::string& name);

private:
    struct Observers {
        std::uint64_t next = 1;
        std::map<std::string, std::map<std::uint64_t, std::function<void()>>> byName;
    };
    // Shared so that subscriptions can hold it weakly.
    std::shared_ptr<Observers> observers_;
};

}  // namespace omx
