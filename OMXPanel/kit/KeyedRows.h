#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace omx {

// What a refresh does to one row of a keyed list.
struct RowUpdate {
    enum class Kind { kept, moved, inserted, removed };
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    Kind kind = Kind::kept;
    std::string key;
    std::size_t from = kNone;  // place in the old list; kNone when inserted
    std::size_t to = kNone;    // place in the new list; kNone when removed

    bool operator==(const RowUpdate&) const = default;
};

// The row updates that turn the keys `before` into the keys `after`: one per row of `after`, in
// its order, then one per removed row, in the old order. A key repeated in `after` counts once,
// at its first place. Rows of both lists are `kept` when they keep their order among the others,
// otherwise `moved`; the moved rows are as few as can be (the others form the longest run that
// kept its order). Time is linear in the rows, plus a logarithm for each row out of order.
std::vector<RowUpdate> keyedRowUpdates(const std::vector<std::string>& before,
                                       const std::vector<std::string>& after);

}  // namespace omx
