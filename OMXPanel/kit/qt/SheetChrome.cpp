/*
 * Builds the two parts a sheet is made of, a title row and a scrolling column, as free functions
 * that keep no state. Each returns a widget without a parent, which the caller must put into a
 * layout or give a parent, and hands back the inner part the caller needs through a reference
 * argument.
 */
#include "kit/qt/SheetChrome.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "kit/qt/PressButton.h"
#include "kit/qt/SymbolIcon.h"
#include "kit/qt/TextLabel.h"

namespace omx::SheetChrome {

QWidget* header(const ViewStyle& style, std::string_view title, std::string_view closeName,
                PressButton*& close) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    style.setMargins(layout, 14, 12, 14, 12);
    auto* text = new TextLabel(style, FontSpec{14, FontWeight::semibold});
    text->setPlainText(title);
    layout->addWidget(text);
    // The stretch takes the spare width, which keeps the title and the close button at opposite
    // ends.
    layout->addStretch();
    close = PressButton::withSymbol(style, Symbol::close, FontSpec{12, FontWeight::semibold},
                                    Tokens::muted, closeName);
    layout->addWidget(close);
    return row;
}

QScrollArea* body(const ViewStyle& style, std::string_view name, QVBoxLayout*& column,
                  double spacing) {
    auto* scroll = new QScrollArea;
    scroll->setAccessibleName(toQString(name));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, so with the horizontal bar off rows are laid out
    // to the width there is.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    style.setScrollBarColours(scroll);
    auto* content = new QWidget;
    style.setBackground(content, Tokens::panel);
    style.setBackground(scroll->viewport(), Tokens::panel);
    // The layout goes onto content before setWidget(), as QScrollArea requires; the scroll area
    // then owns content, and content owns the column.
    column = new QVBoxLayout(content);
    style.setMargins(column, 14);
    style.setSpacing(column, spacing);
    scroll->setWidget(content);
    return scroll;
}

}  // namespace omx::SheetChrome
