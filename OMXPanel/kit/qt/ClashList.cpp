#include "kit/qt/ClashList.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "kit/ClashListText.h"
#include "kit/qt/AccessibleMarks.h"
#include "kit/qt/ElidedLabel.h"
#include "kit/qt/RoundedBox.h"
#include "kit/qt/TextLabel.h"

namespace omx {

namespace {

// A scroll area as tall as its lines, up to the limit, on a rounded box.
class ClashBox : public QScrollArea {
public:
    explicit ClashBox(const ViewStyle& style) : style_(style) {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        viewport()->setAutoFillBackground(false);
        style.setScrollBarColours(this);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        const int content = widget() ? widget()->sizeHint().height() : 0;
        return QSize(QScrollArea::sizeHint().width(),
                     std::min(content, style_.px(ClashList::kMaxBoxHeight)));
    }
    QSize minimumSizeHint() const override { return QSize(0, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            QPainter painter(viewport());
            paintRoundedBox(painter, style_, QRectF(viewport()->rect()),
                            {.fill = Tokens::panel, .outline = Tokens::line, .radius = 6});
        }
        QScrollArea::paintEvent(event);
    }

private:
    const ViewStyle& style_;
};

}  // namespace

ClashList::ClashList(const ViewStyle& style, const std::vector<PendingCollision>& items,
                     std::int64_t total, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("ClashList"));
    auto* column = new QVBoxLayout(this);
    style.setMargins(column, 0);
    style.setSpacing(column, 4);
    auto* header = new TextLabel(style, FontSpec{11}, Tokens::muted);
    header->setObjectName(QStringLiteral("ClashListHeader"));
    header->setPlainText(ClashListText::header(total));
    column->addWidget(header);

    box_ = new ClashBox(style);
    // Takes focus so that the keys scroll a list longer than the box.
    box_->setFocusPolicy(Qt::TabFocus);
    box_->setAccessibleName(toQString(ClashListText::header(total)));
    // Read as a list named by the header, one item per clash.
    auto* lines = new QWidget;
    lines->setObjectName(QStringLiteral("ClashLines"));
    AccessibleMarks::setRole(lines, QAccessible::List);
    lines->setAccessibleName(toQString(ClashListText::header(total)));
    lines->setAutoFillBackground(false);
    auto* linesColumn = new QVBoxLayout(lines);
    style.setMargins(linesColumn, 6);
    style.setSpacing(linesColumn, 3);
    for (const auto& item : items) {
        // Only the path gives way, in its middle: the file's name and the sizes stay in sight,
        // which is what tells one clash from the next.
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("ClashLine"));
        AccessibleMarks::setRole(line, QAccessible::ListItem);
        line->setAccessibleName(toQString(ClashListText::line(item)));
        auto* parts = new QHBoxLayout(line);
        style.setMargins(parts, 0);
        style.setSpacing(parts, 0);
        auto* path = new ElidedLabel(style, FontSpec{11}, Qt::ElideMiddle);
        path->setObjectName(QStringLiteral("ClashPath"));
        path->setPlainText(item.relativePath);
        auto* sizes = new TextLabel(style, FontSpec{11});
        sizes->setPlainText(ClashListText::sizes(item));
        sizes->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        parts->addWidget(path);
        parts->addWidget(sizes);
        parts->addStretch(1);
        linesColumn->addWidget(line);
    }
    if (auto more = ClashListText::more(items.size(), total)) {
        auto* line = new TextLabel(style, FontSpec{11}, Tokens::muted);
        line->setObjectName(QStringLiteral("ClashListMore"));
        line->setPlainText(*more);
        linesColumn->addWidget(line);
    }
    linesColumn->addStretch(1);
    box_->setWidget(lines);
    // setWidget fills the lines' background, which would hide the box drawn under them.
    lines->setAutoFillBackground(false);
    column->addWidget(box_);
}

}  // namespace omx
