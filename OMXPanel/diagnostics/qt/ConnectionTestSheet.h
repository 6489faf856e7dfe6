#pragma once

#include <QWidget>
#include <optional>
#include <string>

#include "diagnostics/ConnectionTestFlow.h"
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
class ConnectionTestSheet : public QWidget {
public:
    // pasteboard: none leaves "Copy details" without effect.
    ConnectionTestSheet(PanelStore& store, const ViewStyle& style, Pasteboard* pasteboard,
                        QWidget* parent = nullptr);

    // Draws the application state as it is now; builds the page again only when what it shows
    // has changed.
    void refresh();

    PressButton* closeButton() const { return close_; }
    TextField* emailField() const { return email_; }
    QScrollArea* scrollArea() const { return scroll_; }

private:
    std::string shownState() const;
    void rebuild();
    void addAskCards();
    void addPick();
    void addRunning();
    void addResult();
    void close();

    // Only handed to DiagnosticsFromStore.
    PanelStore& store_;
    ConnectionTestFlow flow_;
    const ViewStyle& style_;
    Pasteboard* pasteboard_;
    PressButton* close_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    TextField* email_ = nullptr;
    std::string shown_;
    bool built_ = false;
};

}  // namespace omx
