/*
 * Looks a command up by string_view, with no temporary string, thanks to the map's std::less<>.
 */
#include "CommandTable.h"

namespace omx::devengine {

Command CommandTable::find(std::string_view name) const {
    auto found = commands_.find(name);
    return found == commands_.end() ? nullptr : found->second;
}

}  // namespace omx::devengine
