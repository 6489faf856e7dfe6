#include "kit/KeyedRows.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace omx {

std::vector<RowUpdate> keyedRowUpdates(const std::vector<std::string>& before,
                                       const std::vector<std::string>& after) {
    constexpr std::size_t none = RowUpdate::kNone;
    std::unordered_map<std::string_view, std::size_t> oldPlace;
    oldPlace.reserve(before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        oldPlace.emplace(before[i], i);

    // The rows of `after`, first of each key only, with their old places.
    std::unordered_map<std::string_view, std::size_t> newPlace;
    newPlace.reserve(after.size());
    std::vector<std::size_t> rows;  // indexes into `after`
    std::vector<std::size_t> from;
    rows.reserve(after.size());
    from.reserve(after.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (!newPlace.emplace(after[i], rows.size()).second) continue;
        const auto old = oldPlace.find(after[i]);
        rows.push_back(i);
        from.push_back(old == oldPlace.end() ? none : old->second);
    }

    // Longest run of surviving rows whose old places rise. tails[k] is the row ending the best
    // run of length k + 1 found so far; a row in order only extends the last run, so a refresh
    // that keeps the order never searches.
    std::vector<std::size_t> tails;
    std::vector<std::size_t> previous(rows.size(), none);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (from[r] == none) continue;
        std::size_t length = tails.size();
        if (!tails.empty() && from[tails.back()] > from[r]) {
            length =
                static_cast<std::size_t>(std::lower_bound(tails.begin(), tails.end(), from[r],
                                                          [&](std::size_t row, std::size_t place) {
                                                              return from[row] < place;
                                                          }) -
                                         tails.begin());
        }
        if (length > 0) previous[r] = tails[length - 1];
        if (length == tails.size()) {
            tails.push_back(r);
        } else {
            tails[length] = r;
        }
    }
    std::vector<bool> inOrder(rows.size(), false);
    for (std::size_t r = tails.empty() ? none : tails.back(); r != none; r = previous[r]) {
        inOrder[r] = true;
    }

    std::vector<RowUpdate> updates;
    updates.reserve(rows.size() + before.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto kind = from[r] == none ? RowUpdate::Kind::inserted
                          : inOrder[r]    ? RowUpdate::Kind::kept
                                          : RowUpdate::Kind::moved;
        updates.push_back({kind, after[rows[r]], from[r], r});
    }
    for (std::size_t i = 0; i < before.size(); ++i) {
        // A key repeated in `before` is one row there too: only its first place is counted.
        if (oldPlace.at(before[i]) != i) continue;
        if (!newPlace.count(before[i])) {
            updates.push_back({RowUpdate::Kind::removed, before[i], i, none});
        }
    }
    return updates;
}

}  // namespace omx
