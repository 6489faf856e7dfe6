#include "simple/SendReadiness.h"

namespace omx {

// The sign-in is tested before the connection: a stale sign-in still shows the window.
SendReadiness::Outcome SendReadiness::check(const State& state, std::int64_t started,
                                            std::optional<std::int64_t> connectedAt,
                                            std::int64_t now) {
    if (state.queueEmpty) return {Step::stop, connectedAt};
    if (state.signedIn) return {Step::show, connectedAt};
    if (state.connected && !connectedAt) connectedAt = now;
    if (connectedAt && now - *connectedAt > kSignInWaitMs) return {Step::fallback, connectedAt};
    if (!connectedAt && now - started > kConnectWaitMs) return {Step::fallback, connectedAt};
    return {Step::wait, connectedAt};
}

}  // namespace omx
