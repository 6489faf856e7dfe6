/*
 * Checks that a ViewStyle turns design points into pixels and can restyle a widget tree that is
 * already in use. The tree is built through the style's setters, which take unscaled values, and
 * then rendered at different scales and compared. The last test applies a new scale and scheme to
 * a live tree and expects the same picture as a tree built that way from the start. Fonts are
 * pinned where widgets are rendered, so that text has the same measures in the trees compared.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "kit/qt/CardFrame.h"
#include "kit/qt/Chip.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/TextLabel.h"
#include "support/qt/WidgetTesting.h"

namespace omx {
namespace {

// A card with a title, a field and a button, inside a scroll area with room to scroll.
struct Tree {
    // Sizes, margins, fonts and colours go through the style, not straight to Qt. A value set
    // directly on a widget would stay unscaled when the style is applied again.
    explicit Tree(const ViewStyle& style) {
        root.setObjectName("root");
        style.setBackground(&root, Tokens::panel);
        style.setTextColor(&root, Tokens::ink);
        auto* outer = new QVBoxLayout(&root);
        style.setMargins(outer, 0);
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area = scroll;
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        style.setMargins(column, 12);
        style.setSpacing(column, 14);
        card = new CardFrame(style, Tokens::warn);
        title = new TextLabel(style, FontSpec{14, FontWeight::semibold});
        title->setPlainText("Title & more");
        field = new QLineEdit;
        style.setFont(field, FontSpec{12});
        button = new AccentButton(style, "Accept", true);
        card->column()->addWidget(title);
        card->column()->addWidget(field);
        card->column()->addWidget(button, 0, Qt::AlignLeft);
        column->addWidget(card);
        // The fillers alone need 12 x 30 + 11 x 14 = 514 points in a root 300 high, so the area
        // has to scroll.
        for (int i = 0; i < 12; ++i) {
            auto* filler = new Chip(style, "filler " + std::to_string(i), Tokens::muted);
            style.setFixedHeight(filler, 30);
            column->addWidget(filler);
        }
        scroll->setWidget(content);
        outer->addWidget(scroll);
        style.setFixedSize(&root, 380, 300);
    }

    // The root is held by value and the pointers below refer to its descendants, which Qt deletes
    // along with it. They must not be deleted separately or used once the Tree is gone.
    QWidget root;
    QScrollArea* area;
    CardFrame* card;
    TextLabel* title;
    QLineEdit* field;
    AccentButton* button;
};

TEST(ViewStyle, PointsArePixelsTimesTheScale) {
    ViewStyle style(1.25);
    EXPECT_EQ(style.px(10), 13);  // 12.5 rounds up
    EXPECT_EQ(style.px(0.5), 1);  // a hairline stays visible
    EXPECT_EQ(style.px(0), 0);
    EXPECT_DOUBLE_EQ(style.len(2), 2.5);
    EXPECT_EQ(style.font(FontSpec{12}).pixelSize(), 15);
    // 11 x 0.85 = 9.35, which rounds to 9.
    EXPECT_EQ(ViewStyle(0.85).font(Tokens::mono).pixelSize(), 9);
    // A scale that makes no sense falls back to 1 instead of giving negative sizes.
    EXPECT_EQ(ViewStyle(-3).scale(), 1.0);
    EXPECT_EQ(ViewStyle(1, ColorScheme::dark).color(Tokens::panel), QColor(0x15, 0x1F, 0x21));
    EXPECT_EQ(ViewStyle(1, ColorScheme::light).color(Tokens::panel), QColor(0xFB, 0xFC, 0xFC));
}

TEST(ViewStyle, TheSameWidgetRendersAtTwoScales) {
    ViewStyle one(1.0, ColorScheme::light, test::pinnedFonts());
    ViewStyle two(2.0, ColorScheme::light, test::pinnedFonts());
    Tree small(one);
    Tree large(two);
    const QImage a = test::render(&small.root);
    const QImage b = test::render(&large.root);
    EXPECT_EQ(a.size(), QSize(380, 300));
    EXPECT_EQ(b.size(), QSize(760, 600));
    EXPECT_EQ(large.title->font().pixelSize(), 2 * small.title->font().pixelSize());
    // The line edit's frame is the desktop style's and does not scale.
    EXPECT_NEAR(large.card->height() - large.field->height(),
                2 * (small.card->height() - small.field->height()), 4);
    EXPECT_NEAR(large.button->width(), 2 * small.button->width(), 4);
    // The card's margin is 10 points, hence 20 pixels at this scale and 15 at the scale of 1.5
    // used below.
    EXPECT_EQ(large.card->column()->contentsMargins().left(), 20);
}

TEST(ViewStyle, ApplyRescalesALiveTreeAndKeepsItsState) {
    ViewStyle style(1.0, ColorScheme::light, test::pinnedFonts());
    Tree tree(style);
    // The first render lays the tree out. Until then the scroll bar has no range and a value of
    // 100 would be clamped.
    test::render(&tree.root);
    tree.field->setText("typed by the user");
    tree.field->setCursorPosition(5);
    auto* bar = tree.area->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 100);
    bar->setValue(100);
    QWidget* card = tree.card;

    // The new scale replaces the old one for the whole tree: the title goes from 14 to 21 pixels,
    // the field's font from 12 to 18 and the root from 380 x 300 to 570 x 450.
    style.apply(&tree.root, 1.5, ColorScheme::dark);
    const QImage rescaled = test::render(&tree.root);

    EXPECT_EQ(tree.card, card);
    EXPECT_EQ(tree.field->text(), QStringLiteral("typed by the user"));
    EXPECT_EQ(tree.field->cursorPosition(), 5);
    EXPECT_EQ(tree.title->text(), QStringLiteral("Title & more"));
    EXPECT_EQ(tree.title->font().pixelSize(), 21);
    EXPECT_EQ(tree.field->font().pixelSize(), 18);
    EXPECT_EQ(tree.card->column()->contentsMargins().top(), 15);
    EXPECT_EQ(tree.root.size(), QSize(570, 450));
    // The scroll position scales with the content, 100 x 1.5, so the same part of the list stays
    // in view.
    EXPECT_EQ(bar->value(), 150);
    EXPECT_EQ(tree.root.palette().color(QPalette::Window), style.color(Tokens::panel));
    EXPECT_EQ(style.color(Tokens::panel), QColor(0x15, 0x1F, 0x21));

    // The same tree built at the new scale looks the same.
    ViewStyle fresh(1.5, ColorScheme::dark, test::pinnedFonts());
    Tree built(fresh);
    test::render(&built.root);
    // The image includes the typed text, the cursor and the scroll position, so the fresh tree has
    // to be brought to the same state before the pictures can match.
    built.field->setText("typed by the user");
    built.field->setCursorPosition(5);
    built.area->verticalScrollBar()->setValue(150);
    EXPECT_EQ(test::render(&built.root), rescaled);
}

}  // namespace
}  // namespace omx
