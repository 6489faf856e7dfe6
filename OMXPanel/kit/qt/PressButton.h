#pragma once

#include <QAbstractButton>
#include <string_view>

#include "kit/qt/SymbolIcon.h"
#include "kit/qt/ViewStyle.h"

class QHBoxLayout;

namespace omx {

// A button whose label brings its own look (an icon, a text, a whole row): while pressed it sits
// on the accent colour at 0.25 in a rounded rectangle. Its whole rectangle takes clicks.
class PressButton : public QAbstractButton {
public:
    explicit PressButton(const ViewStyle& style, QWidget* parent = nullptr);

    static PressButton* withSymbol(const ViewStyle& style, Symbol symbol, const FontSpec& font,
                                   DynamicColor color, std::string_view spokenLabel,
                                   QWidget* parent = nullptr);
    static PressButton* withText(const ViewStyle& style, std::string_view text,
                                 const FontSpec& font, DynamicColor color,
                                 QWidget* parent = nullptr);

    // Adds to the label; what is added lets clicks through to the button.
    void addContent(QWidget* content);
    QHBoxLayout* row() const { return row_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ViewStyle& style_;
    QHBoxLayout* row_;
};

}  // namespace omx
