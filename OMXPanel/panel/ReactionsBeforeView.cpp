#include "panel/ReactionsBeforeView.h"

#include "panel/FromStore.h"
#include "platform/Scheduler.h"
#include "store/PanelStore.h"

namespace omx {

ReactionsBeforeView::ReactionsBeforeView(PanelStore& store, Scheduler& scheduler)
    : store_(store), scheduler_(scheduler) {
    changes_ = store_.observeChanges([this] { react(); });
    react();
}

void ReactionsBeforeView::handOver() {
    changes_.reset();
}

// As the view does, less the scroll to the update card: there is no list to scroll yet.
void ReactionsBeforeView::react() {
    const PanelReactions::State before = FromStore::reactionState(store_);
    const auto outcome = reactions_.react(FromStore::observed(store_), before, scheduler_.now());
    if (!(outcome.state == before)) FromStore::writeReactionState(store_, outcome.state);
}

}  // namespace omx
