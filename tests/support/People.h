#pragma once

#include <optional>
#include <string>

#include "engine/Contact.h"

namespace omx::test {

// A contact as the engine lists one.
inline Contact person(const std::string& id, const std::string& email,
                      std::optional<std::string> label = std::nullopt, bool isSelf = false) {
    Contact c;
    c.id = id;
    c.email = email;
    c.label = std::move(label);
    c.isSelf = isSelf;
    return c;
}

}  // namespace omx::test
