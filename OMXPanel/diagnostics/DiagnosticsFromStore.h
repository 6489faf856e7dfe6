#pragma once

#include "diagnostics/ConnectionTestPort.h"
#include "diagnostics/DiagnosePort.h"

namespace omx {

class PanelStore;

// The one place where the connection test and diagnosis sheets read and write the application
// state, so that a change in the store's shape is met here alone. The panel tells the sheets
// when the state changed.
namespace DiagnosticsFromStore {

ConnectionTestInput connectionTestInput(const PanelStore& store);
// The actions hold the store by reference: it outlives every view.
ConnectionTestActions connectionTestActions(PanelStore& store);

DiagnoseInput diagnoseInput(const PanelStore& store);
DiagnoseActions diagnoseActions(PanelStore& store);

}  // namespace DiagnosticsFromStore
}  // namespace omx
