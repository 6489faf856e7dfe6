#pragma once

#include <QWidget>
#include <optional>
#include <string>

#include "kit/qt/ViewStyle.h"

class QVBoxLayout;
class QScrollArea;

namespace omx {

class Pasteboard;
class PanelStore;
class PressButton;
class TextField;

// The connection test over the panel: the requests from others that wait for an answer, then
// whom to test, the test under way, or its report, as the store's connection test model says.
// The panel builds one each time the model asks for the sheet, so the typed address starts
// empty; it shows the model's errors too, as the panel's error line lies beneath it.
class ConnectionTestSheet : public QWidget {
public:
    // pasteboard: none leaves "Copy details" without effect.
    ConnectionTestSheet(PanelStore& store, const ViewStyle& style, Pasteboard* pasteboard,
                        QWidget* parent = nullptr);

    // Draws the model and the store as they are now; builds the page again only when what it
    // shows has changed.
    void refresh();

    PressButton* closeButton() const { return close_; }
    TextField* emailField() const { return email_; }
    QScrollArea* scrollArea() const { return scroll_; }

protected:
private:
    // The store's error while the page it came up on is shown; none otherwise.
    std::optional<std::string> sheetError();
    std::string shownState() const;
    void rebuild();
    void addAskCards();
    void addPick();
    void addRunning();
    void addResult();
    void close();

    PanelStore& store_;
    const ViewStyle& style_;
    Pasteboard* pasteboard_;
    PressButton* close_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    TextField* email_ = nullptr;
    std::string shown_;
    bool built_ = false;
    std::optional<std::string> lastError_;
    int errorPage_ = -1;
    std::optional<std::string> error_;
};

}  // namespace omx
