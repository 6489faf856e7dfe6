#pragma once

#include <optional>
#include <string>

#include "diagnostics/ConnectionTestPort.h"
#include "diagnostics/DiagnosticsText.h"

namespace omx {

// The connection test sheet's behaviour, without widgets: the sheet draws the input and the
// error this holds and hands the user's presses here; what reaches the store goes through the
// actions. The panel makes a new sheet, and so a new flow, each time the sheet comes up.
class ConnectionTestFlow {
public:
    explicit ConnectionTestFlow(ConnectionTestActions actions);

    // The application state changed; also once when the sheet is made.
    void update(ConnectionTestInput input);

    const ConnectionTestInput& input() const { return input_; }
    // The panel's error, shown in the sheet too (the panel's own line lies beneath it) while
    // the page it came up on is shown; the next page leaves it to the panel.
    const std::optional<std::string>& error() const { return error_; }
    ConnectionTestView::PickPage pickPage() const;
    bool offersStop() const;

    // An address-book row, or the typed address on Return or "Test".
    void start(const std::string& email);
    // "Test again": with the other party of the report shown.
    void testAgain();
    void answer(const ProbeAsk& ask, bool allow);
    void stop();
    void done();
    void close();

private:
    ConnectionTestActions actions_;
    ConnectionTestInput input_;
    std::optional<std::string> error_;
    // The panel's error as last seen, and the page shown when it came.
    std::optional<std::string> seenError_;
    std::optional<ConnectionTestPage> errorPage_;
};

}  // namespace omx
