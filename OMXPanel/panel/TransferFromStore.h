#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "panel/TransferListModel.h"
#include "panel/TransferRowModel.h"
#include "store/Transfers.h"

namespace omx {

class PanelStore;

// What the transfer lists read and do of the application state; like FromStore.cpp, the one
// place these views meet the store.
namespace FromStore {

TabBarInput tabBar(PanelStore& store);
void setActiveTab(PanelStore& store, TransferTab tab);

// "send" or "receive": that direction's transfers in the store's order.
TransferList directionItems(PanelStore& store, const std::string& direction);
bool newestFirst(PanelStore& store);
void clearFinished(PanelStore& store, const std::string& direction);

// What one row needs beyond its transfer.
struct RowContext {
    std::vector<Contact> contacts;
    std::optional<std::string> selectedId;
    bool repeating = false;
};
RowContext rowContext(PanelStore& store, const Transfer& t);
void selectTransfer(PanelStore& store, const std::string& id);

// Runs a menu or button action; openReschedule is the row's own.
void act(PanelStore& store, const Transfer& t, RowAction action);
void reschedule(PanelStore& store, const Transfer& t, const nlohmann::json& schedule);

}  // namespace FromStore
}  // namespace omx
