/*
 * Translates between the store and the plain structs the sheets work with, in both directions. The
 * input functions copy the state into a snapshot, so a sheet learns of a later change only by
 * asking again. The action functions return closures that call back into the store they were
 * given.
 */
#include "diagnostics/DiagnosticsFromStore.h"

#include "store/PanelStore.h"

namespace omx::DiagnosticsFromStore {

namespace {

ConnectionTestPage pageOf(ConnectionTest::Mode mode) {
    switch (mode) {
        case ConnectionTest::Mode::running:
            return ConnectionTestPage::running;
        case ConnectionTest::Mode::result:
            return ConnectionTestPage::result;
        // pick leaves the switch for the return below, which also covers a value outside the enum.
        // Without a default case, a compiler that checks switches can point out a mode added
        // later.
        case ConnectionTest::Mode::pick:
            break;
    }
    return ConnectionTestPage::pick;
}

}  // namespace

ConnectionTestInput connectionTestInput(const PanelStore& store) {
    const ConnectionTest& t = store.connectionTest();
    const HubStatus& hub = store.account().hub.get();
    ConnectionTestInput in;
    in.page = pageOf(t.mode.get());
    in.asks = t.asks.get();
    in.runningTo = t.runningTo.get();
    in.step = t.step.get();
    in.result = t.result.get();
    in.configured = hub.configured;
    in.online = hub.online;
    in.signedIn = hub.email;
    in.contacts = store.account().contacts.get();
    in.error = store.lastError().get();
    return in;
}

ConnectionTestActions connectionTestActions(PanelStore& store) {
    ConnectionTestActions out;
    out.start = [&store](const std::string& email) { store.startConnectionTest(email); };
    out.stop = [&store] { store.stopConnectionTest(); };
    out.answer = [&store](const ProbeAsk& ask, bool allow) {
        store.answerConnectionTest(ask, allow);
    };
    out.finishReading = [&store] { store.finishReadingConnectionTest(); };
    out.close = [&store] { store.closeConnectionTest(); };
    return out;
}

DiagnoseInput diagnoseInput(const PanelStore& store) {
    const Diagnosis& d = store.diagnose();
    // The mode is reduced to one flag: in any mode but running the sheet draws the findings.
    // Designated initialisers must follow the order in which DiagnoseInput declares its fields.
    return {.checking = d.mode.get() == Diagnosis::Mode::running,
            .items = d.items.get(),
            .summary = d.summary.get(),
            .ok = d.ok.get(),
            .details = d.details.get()};
}

DiagnoseActions diagnoseActions(PanelStore& store) {
    return {.runAgain = [&store] { store.runDiagnosis(); },
            .close = [&store] { store.closeDiagnosis(); }};
}

}  // namespace omx::DiagnosticsFromStore
