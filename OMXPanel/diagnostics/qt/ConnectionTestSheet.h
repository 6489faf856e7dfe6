#pragma once

#include <QWidget>
#include <string>

#include "diagnostics/ConnectionTestFlow.h"
#include "kit/qt/ReplaceableChild.h"
#include "kit/qt/SheetFrame.h"
#include "kit/qt/ViewStyle.h"

class QVBoxLayout;
class QScrollArea;

namespace omx {

class Pasteboard;
class PanelStore;
class PressButton;
class TextField;

// The connection test over the panel: the requests from others that wait for an answer, then
// whom to test, the test under way, or its report, as its flow holds them. The panel builds one
// each time the store asks for the sheet, so the typed address starts empty.
class ConnectionTestSheet : public SheetFrame {
public:
    // pasteboard: none leaves "Copy details" without effect.
    ConnectionTestSheet(PanelStore& store, const ViewStyle& style, Pasteboard* pasteboard,
                        QWidget* parent = nullptr);

    // Draws the application state as it is now; builds the page again only when what it shows
    // has changed.
    void refresh();

    TextField* emailField() const { return email_; }
    QScrollArea* scrollArea() const { return scroll(); }

private:
    std::string shownState() const;
    void rebuild();
    void addAskCards(QVBoxLayout* column);
    void addPick(QVBoxLayout* column);
    void addRunning(QVBoxLayout* column);
    void addResult(QVBoxLayout* column);
    void close();

    // Only handed to DiagnosticsFromStore.
    PanelStore& store_;
    ConnectionTestFlow flow_;
    Pasteboard* pasteboard_;
    // The page under the requests, built anew when what it shows changes.
    ReplaceableChild<QWidget> page_;
    // Kept from page to page, so that the typed address stays.
    TextField* email_ = nullptr;
    std::string shown_;
    bool built_ = false;
};

}  // namespace omx
