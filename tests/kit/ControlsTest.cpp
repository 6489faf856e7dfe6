/*
 * Tests the small shared widgets by what they draw, how large they ask to be and how they react
 * over time. Drawing is checked on rendered images at chosen pixels, with pinned fonts and a fixed
 * light style so that the results do not depend on the machine. Timed widgets get a fake scheduler
 * whose clock moves only when a test advances it. The last tests cover KeyedColumn, which matches
 * the rows of a layout to a list of keys: they follow widget identity, order and deletion over
 * repeated calls of sync.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <map>
#include <string>

#include "kit/qt/CheckToggle.h"
#include "kit/qt/Chip.h"
#include "kit/qt/CopyTextButton.h"
#include "kit/qt/KeyedColumn.h"
#include "kit/qt/PadlockIcon.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/SymbolIcon.h"
#include "kit/qt/WaitingDots.h"
#include "platform/qt/QtPasteboard.h"
#include "support/FakeScheduler.h"
#include "support/qt/WidgetTesting.h"

namespace omx {
namespace {

class Controls : public ::testing::Test {
protected:
    test::FakeScheduler scheduler;
    ViewStyle style{1.0, ColorScheme::light, test::pinnedFonts()};
};

TEST_F(Controls, CopyTextButtonCopiesThenSaysCopiedUntilFiveSecondsAfterTheLastClick) {
    std::vector<QString> clipboardAtCopy;
    QtPasteboard pasteboard;
    // The callback reads the clipboard at the moment it is called, so the recorded values show
    // that the text is copied before the callback runs. The text has an ampersand and angle
    // brackets, which must arrive unchanged.
    CopyTextButton button(style, scheduler, pasteboard, "a & <b>",
                          [&] { clipboardAtCopy.push_back(QGuiApplication::clipboard()->text()); });
    button.setObjectName("copy");
    test::render(&button);
    EXPECT_EQ(button.label(), "Copy text");
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(button.label(), "Copied");
    // The second click comes 3000 ms after the first and starts the five seconds again. At 7999 ms
    // the label still says Copied, though the first click's time ran out at 5000; one more
    // millisecond turns it back.
    scheduler.advance(Millis{3000});
    QTest::mouseClick(&button, Qt::LeftButton);
    scheduler.advance(Millis{4999});
    EXPECT_EQ(button.label(), "Copied");
    scheduler.advance(Millis{1});
    EXPECT_EQ(button.label(), "Copy text");
    EXPECT_EQ(clipboardAtCopy, (std::vector<QString>{"a & <b>", "a & <b>"}));
}

TEST_F(Controls, ProgressBarFillsTheValuesShareFromTheLeadingEdge) {
    const QColor tint = style.color(Tokens::accent);
    const QColor track = style.color(Tokens::track);
    // At 200 pixels wide, a value of 0.5 fills 100, so the sample at 50 shows the tint and the one
    // at 150 the track. A negative value draws like 0, and 1 reaches both samples.
    for (const auto& [value, leadingIsTint, trailingIsTint] :
         std::vector<std::tuple<double, bool, bool>>{
             {0.5, true, false}, {0, false, false}, {-1, false, false}, {1, true, true}}) {
        ProgressBar bar(style, value, Tokens::accent);
        bar.resize(200, bar.height());
        const QImage image = test::render(&bar);
        // Asserted before the pixels are read, because row 2 is the middle only if the bar is five
        // pixels high.
        ASSERT_EQ(image.height(), 5);
        EXPECT_EQ(image.pixelColor(50, 2), leadingIsTint ? tint : track) << value;
        EXPECT_EQ(image.pixelColor(150, 2), trailingIsTint ? tint : track) << value;
    }
}

TEST_F(Controls, WaitingDotsGrowEveryHalfSecondAtAFixedWidth) {
    WaitingDots dots(style, scheduler);
    test::render(&dots);
    const int width = dots.sizeHint().width();
    // Four steps of half a second must give four different texts. The width taken at the start
    // must hold for all of them, so that text beside the dots does not shift as they grow.
    std::set<QString> seen;
    for (int i = 0; i < 4; ++i) {
        seen.insert(dots.text());
        EXPECT_TRUE(dots.text().startsWith("waiting"));
        EXPECT_EQ(dots.sizeHint().width(), width);
        scheduler.advance(Millis{500});
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(dots.font().family(), QStringLiteral("DejaVu Sans Mono"));
}

TEST_F(Controls, PadlockDrawsItsShackleOpenOrClosedInTheForegroundColour) {
    QWidget holder;
    // The colour is set on the holder and not on the padlock, so the test also shows that the icon
    // takes its colour from its parent.
    style.setTextColor(&holder, Tokens::crit);
    auto* lock = new PadlockIcon(style, false, 24, &holder);
    const QColor crit = style.color(Tokens::crit);
    // Renders anew on every call, so a check after setOpen sees the new state and not an earlier
    // picture.
    const auto alphaAt = [&](int x, int y) {
        return test::renderOwnPainting(lock).pixelColor(x, y).alpha();
    };
    EXPECT_EQ(lock->size(), QSize(24, 24));
    EXPECT_EQ(test::renderOwnPainting(lock).pixelColor(12, 16), crit);  // the body
    EXPECT_GT(alphaAt(7, 9), 200);                                      // the left leg, closed
    EXPECT_EQ(lock->accessibleName(), QStringLiteral("Locked"));
    // Opening clears the left leg's pixel while the right leg remains, which tells an open shackle
    // from one that is missing altogether.
    lock->setOpen(true);
    EXPECT_EQ(alphaAt(7, 9), 0);
    EXPECT_GT(alphaAt(16, 9), 200);  // the right leg still stands
    EXPECT_EQ(lock->accessibleName(), QStringLiteral("Unlocked"));
}

TEST_F(Controls, EverySymbolDrawsInsideItsBox) {
    // Covers the symbols numbered from 0 up to arrowUturnDown. A symbol placed after it in the
    // enumeration would not be drawn here unless the bound is moved.
    for (int s = 0; s <= static_cast<int>(Symbol::arrowUturnDown); ++s) {
        SymbolIcon icon(style, static_cast<Symbol>(s), FontSpec{24}, Tokens::ink);
        const QImage image = test::renderOwnPainting(&icon);
        ASSERT_EQ(image.size(), QSize(24, 24));
        // Counts the pixels that are more than half opaque. More than 12 means that something was
        // drawn, and fewer than 288, half of the box, means that the symbol is not simply a filled
        // square.
        int inked = 0;
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 24; ++x)
                inked += image.pixelColor(x, y).alpha() > 128;
        }
        EXPECT_GT(inked, 12) << "symbol " << s;
        EXPECT_LT(inked, 24 * 24 / 2) << "symbol " << s;
    }
}

TEST_F(Controls, TheFolderLaptopAndFilledTickSymbolsDrawInsideTheirBox) {
    // Two of these are filled shapes, so no upper limit is set on the ink. Clear corners show
    // instead that the drawing does not cover the whole box.
    for (Symbol symbol : {Symbol::folderFill, Symbol::laptop, Symbol::checkmarkCircleFill}) {
        SymbolIcon icon(style, symbol, FontSpec{24}, Tokens::ink);
        const QImage image = test::renderOwnPainting(&icon);
        int inked = 0;
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 24; ++x)
                inked += image.pixelColor(x, y).alpha() > 128;
        }
        EXPECT_GT(inked, 12) << static_cast<int>(symbol);
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << static_cast<int>(symbol);
        EXPECT_EQ(image.pixelColor(23, 23).alpha(), 0) << static_cast<int>(symbol);
    }
}

TEST_F(Controls, AButtonThatCannotBePressedFades) {
    AccentButton button(style, "Share this folder", true);
    button.resize(button.sizeHint());
    // A point near the left edge at half height lies on the button's fill, clear of the centred
    // label. Both states are read at the same point and size, so only the fading can change the
    // alpha.
    const QPoint fill(4, button.height() / 2);
    const int enabled = test::renderOwnPainting(&button).pixelColor(fill).alpha();
    button.setEnabled(false);
    const int disabled = test::renderOwnPainting(&button).pixelColor(fill).alpha();
    EXPECT_EQ(enabled, 255);
    EXPECT_LT(disabled, 160);
}

// An icon before the label: the two centred together on one line, the button never narrower
// than both (nor than the least width it asks for), whatever its state.
struct IconCase {
    std::string name;
    std::string label;
    bool prominent;
    double leastWidth;
    double scale;
};

class AccentButtonIcon : public ::testing::TestWithParam<IconCase> {};

TEST_P(AccentButtonIcon, SitsBeforeTheLabelOnOneLineCentredWithIt) {
    const IconCase& c = GetParam();
    // The test is parameterised outside the Controls fixture and builds its own style, because the
    // scale differs from case to case.
    ViewStyle style{c.scale, ColorScheme::light, test::pinnedFonts()};
    AccentButton button(style, c.label, c.prominent);
    QRectF square;
    QColor ink;
    // Draws nothing and only notes the square and colour it is given. Both stay unset until the
    // button has been painted, so they may be read only after the render below.
    button.setLeadingIcon(ButtonIcon{[&](QPainter&, const QRectF& given, const QColor& colour) {
                                         square = given;
                                         ink = colour;
                                     },
                                     13, 6});
    button.setLeastWidth(c.leastWidth);
    const QFontMetrics metrics(button.font());
    const int text = metrics.horizontalAdvance(QString::fromStdString(c.label));
    // Each length is rounded to whole pixels by itself and then added. Rounding the sum instead
    // could be a pixel off at some scales.
    const int content = style.px(13) + style.px(6) + text + 2 * style.px(kButtonPaddingX);
    const QSize hint = button.sizeHint();
    // The least width acts as a floor: it widens a short label but never narrows a long one, and 0
    // leaves the width to the content.
    EXPECT_EQ(hint.width(), std::max(content, style.px(c.leastWidth)));
    EXPECT_EQ(hint.height(), metrics.height() + 2 * style.px(kButtonPaddingY));
    EXPECT_EQ(button.minimumSizeHint(), hint) << "never narrowed";
    EXPECT_FALSE(button.hasHeightForWidth()) << "never wrapped";

    button.resize(hint);
    test::renderOwnPainting(&button);
    EXPECT_DOUBLE_EQ(square.width(), style.len(13));
    EXPECT_DOUBLE_EQ(square.height(), style.len(13));
    // Icon, gap and text are centred as one group. At scale 1, a 30 pixel label on a 96 pixel
    // button makes a group of 13 + 6 + 30 = 49, so the icon starts at 48 - 24.5 = 23.5.
    EXPECT_NEAR(square.left(), hint.width() / 2.0 - (style.len(13) + style.len(6) + text) / 2,
                0.01);
    EXPECT_NEAR(square.center().y(), hint.height() / 2.0, 0.01);
    EXPECT_EQ(ink, style.color(accentLook(c.prominent, false).text));

    // Taking the icon away must bring wrapping back, so the single line belongs to the icon and is
    // not a lasting change to the button.
    button.setLeadingIcon(std::nullopt);
    EXPECT_TRUE(button.hasHeightForWidth()) << "a text button wraps again";
}

// The cases cover both sides of the width rule: short labels held at the least width, a long one
// that goes beyond it, and one with no least width. The second case also runs at double scale.
INSTANTIATE_TEST_SUITE_P(Labels, AccentButtonIcon,
                         ::testing::Values(IconCase{"LeastWidthHolds", "Lock", false, 96, 1},
                                           IconCase{"ProminentLargest", "Unlock", true, 96, 2},
                                           IconCase{"LongWordWidens", "Unlocked for everyone", true,
                                                    96, 1},
                                           IconCase{"NoLeastWidth", "Lock", false, 0, 1}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Controls, ThePadlockIconOfAButtonIsTheDrawnPadlock) {
    for (const bool open : {false, true}) {
        AccentButton button(style, "Lock", true);
        button.setLeadingIcon(padlockButtonIcon(open));
        button.resize(button.sizeHint());
        const QImage drawn = test::renderOwnPainting(&button);
        // The padlock alone, where the button puts it, matches the padlock's own drawing.
        const QFontMetrics metrics(button.font());
        // Repeats the button's own layout, a 13 pixel icon and a gap of 6 before the label, and
        // half the icon's height, 6.5, centres it vertically. If those sizes change in the button
        // they must change here too, or the two drawings no longer lie over each other.
        const qreal width = 13 + 6 + metrics.horizontalAdvance(QStringLiteral("Lock"));
        const QPointF origin(button.width() / 2.0 - width / 2, button.height() / 2.0 - 6.5);
        QImage lock(button.size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined content, so it is cleared before its alpha is used as a mask.
        lock.fill(Qt::transparent);
        {
            // The inner block ends the painter before the image is read.
            QPainter painter(&lock);
            painter.setRenderHint(QPainter::Antialiasing);
            paintPadlock(painter, open, origin, 13, Qt::black);
        }
        int differing = 0;
        for (int y = 0; y < lock.height(); ++y) {
            for (int x = static_cast<int>(origin.x()); x < static_cast<int>(origin.x() + 13); ++x) {
                // Only fully opaque pixels are compared. Along the antialiased edges the button
                // mixes ink with its fill, so those pixels could not equal the plain ink colour.
                if (lock.pixelColor(x, y).alpha() < 255) continue;
                // Under the padlock's solid parts the button shows its ink, not its fill.
                differing += drawn.pixelColor(x, y) != style.color(accentLook(true, false).text);
            }
        }
        EXPECT_EQ(differing, 0) << "open " << open;
    }
}

TEST_F(Controls, AWrappingCheckToggleGrowsDownInsteadOfAcross) {
    QWidget frame;
    auto* column = new QVBoxLayout(&frame);
    auto* toggle = new CheckToggle(
        style, "If a computer is locked out of one folder, lock it out of all my shared folders",
        FontSpec{12});
    toggle->setWordWrap(true);
    column->addWidget(toggle);
    column->addStretch();
    // The label is far longer than 100 pixels on one line, so so small a minimum is only possible
    // because the text may wrap.
    EXPECT_LT(toggle->minimumSizeHint().width(), 100);
    frame.resize(220, 200);
    test::render(&frame);
    EXPECT_LE(toggle->width(), 220);
    // The height must come to about two lines of text, with two pixels of tolerance, so the label
    // has really wrapped and was not cut off.
    EXPECT_GT(toggle->height(), toggle->fontMetrics().height() * 2 - 2);
    // Without word wrap the minimum equals the preferred size, and a layout cannot squeeze the
    // label.
    CheckToggle single(style, "One line", FontSpec{12});
    EXPECT_EQ(single.minimumSizeHint(), single.sizeHint());
}

TEST_F(Controls, KeyedColumnKeepsRowsByKeyAcrossReorders) {
    QWidget holder;
    auto* layout = new QVBoxLayout(&holder);
    KeyedColumn<QLineEdit> column(layout);
    int made = 0;
    const std::function<QLineEdit*(const std::string&)> make = [&](const std::string& item) {
        ++made;
        auto* row = new QLineEdit(QString::fromStdString(item));
        row->setObjectName(QString::fromStdString(item));
        return row;
    };
    const std::function<void(QLineEdit&, const std::string&)> update = [](QLineEdit& row,
                                                                          const std::string& item) {
        // Sets only the placeholder and leaves the text alone, so text typed by the user survives
        // an update.
        row.setPlaceholderText(QString::fromStdString(item));
    };
    using Items = std::vector<std::pair<std::string, std::string>>;
    column.sync(Items{{"a", "a"}, {"b", "b"}, {"c", "c"}}, make, update);
    QLineEdit* b = column.find("b");
    // This text lives only in the widget. Finding it again after the second sync shows that the
    // row was kept and not rebuilt from its item.
    b->setText("typed in b");
    QPointer<QLineEdit> a = column.find("a");

    // The second list drops a, moves c to the front and adds d. Only d needs a new widget, so the
    // count of made rows goes from three to four.
    column.sync(Items{{"c", "c2"}, {"b", "b2"}, {"d", "d"}}, make, update);
    // Must run before the pointer to a is checked, since a widget released with deleteLater only
    // goes once events are handled. The QPointer then becomes null by itself.
    test::settle();
    EXPECT_EQ(made, 4);
    EXPECT_EQ(column.find("b"), b);
    EXPECT_EQ(b->text(), QStringLiteral("typed in b"));
    EXPECT_EQ(b->placeholderText(), QStringLiteral("b2"));
    EXPECT_TRUE(a.isNull());
    ASSERT_EQ(layout->count(), 3);
    EXPECT_EQ(layout->itemAt(0)->widget()->objectName(), QStringLiteral("c"));
    EXPECT_EQ(layout->itemAt(1)->widget(), b);
    EXPECT_EQ(layout->itemAt(2)->widget()->objectName(), QStringLiteral("d"));
}

// Rows between a header and a stretch: each refresh must leave exactly the header, the rows in
// the given order and the stretch, keep the widget of every key that stays, and delete the rest.
struct RefreshCase {
    // Each string is one complete list of rows, and the strings are applied in turn to the same
    // column. A letter is both key and text, so it may occur only once in a string.
    std::string name;
    std::vector<std::string> refreshes;  // one letter per row
};

class KeyedColumnRefresh : public testing::TestWithParam<RefreshCase> {};

TEST_P(KeyedColumnRefresh, PlacesRowsBetweenOtherItemsAndKeepsThemByKey) {
    QWidget holder;
    auto* layout = new QVBoxLayout(&holder);
    auto* header = new QLabel("header");
    layout->addWidget(header);
    layout->addStretch();
    // Shown before any row exists, so rows made later join a visible parent and must be shown by
    // the column; the visibility check below depends on this.
    holder.show();
    // The 1 is the place of the first row in the layout, just after the header.
    KeyedColumn<QLabel> column(layout, 1);
    const std::function<QLabel*(const char&)> make = [](const char& item) {
        return new QLabel(QString(QChar(item)));
    };
    const std::function<void(QLabel&, const char&)> update = [](QLabel&, const char&) {};

    // Holds the rows of the previous refresh only. The guarded pointers turn null when a row is
    // deleted, which a plain pointer could not show.
    std::map<char, QPointer<QLabel>> before;
    for (const auto& letters : GetParam().refreshes) {
        std::vector<std::pair<std::string, char>> items;
        for (const char letter : letters)
            items.emplace_back(std::string(1, letter), letter);
        column.sync(items, make, update);
        test::settle();

        std::string shown;
        // Skips the header at 0 and the stretch at the end. With no rows the layout holds two
        // items, the loop does not run and the shown text is empty.
        for (int i = 1; i + 1 < layout->count(); ++i) {
            auto* row = qobject_cast<QLabel*>(layout->itemAt(i)->widget());
            ASSERT_NE(row, nullptr) << letters;
            EXPECT_TRUE(row->isVisible()) << letters;
            shown += row->text().toStdString();
        }
        EXPECT_EQ(shown, letters);
        EXPECT_EQ(layout->itemAt(0)->widget(), header);
        EXPECT_NE(layout->itemAt(layout->count() - 1)->spacerItem(), nullptr);
        // Going from abc to abx, a and b must still be the same widgets and c must be gone. On the
        // first refresh there is nothing to compare.
        for (const auto& [letter, widget] : before) {
            const bool stays = letters.find(letter) != std::string::npos;
            EXPECT_EQ(widget.isNull(), !stays) << letter << " in " << letters;
            if (stays) {
                EXPECT_EQ(column.find(std::string(1, letter)), widget.data()) << letters;
            }
        }
        // Filled again only after the comparison, so the next refresh is measured against this
        // one.
        before.clear();
        for (const char letter : letters)
            before[letter] = column.find(std::string(1, letter));
        EXPECT_EQ(column.size(), letters.size());
    }
}

// The lists cover growing from and shrinking to nothing, insertion at the top, pure reordering,
// changes at the end and full replacement. In the last case the second abc needs new widgets,
// since the first ones were deleted when xyz took their place.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyedColumnRefresh,
    testing::Values(RefreshCase{"GrowAndShrink", {"", "ab", "abcd", "cd", ""}},
                    RefreshCase{"NewAtTheTop", {"abc", "xabc", "yxab"}},
                    RefreshCase{"Reorders", {"abcde", "eabcd", "bcdea", "edcba", "aebdc"}},
                    RefreshCase{"ChangeOnlyAtTheEnd", {"abc", "abx", "ab", "abcd"}},
                    RefreshCase{"Replaced", {"abc", "xyz", "abc"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(Controls, KeyedColumnCopesWithALayoutChangedBehindItsBack) {
    QWidget holder;
    auto* layout = new QVBoxLayout(&holder);
    KeyedColumn<QLabel> column(layout);
    int made = 0;
    const std::function<QLabel*(const int&)> make = [&](const int&) {
        ++made;
        return new QLabel;
    };
    const std::function<void(QLabel&, const int&)> update = [](QLabel& row, const int& item) {
        row.setText(QString::number(item));
    };
    using Items = std::vector<std::pair<std::string, int>>;
    column.sync(Items{{"a", 1}, {"b", 2}, {"c", 3}}, make, update);
    // Deleting the widget directly also takes it out of the layout, without the column being told.
    // find must then return null and not the old address.
    delete column.find("b");
    EXPECT_EQ(column.find("b"), nullptr);
    // Something else takes the first place: the rows are found where they went.
    auto* other = new QLabel("other");
    // Shifts every remaining row by one place, so positions remembered from the last sync no
    // longer hold.
    layout->insertWidget(0, other);

    // The row for b is made again, which brings the count to four, while a and c keep their
    // widgets. The rows start at place 0 once more, so the foreign label ends up behind them.
    const auto updates = column.sync(Items{{"c", 3}, {"b", 2}, {"a", 1}}, make, update);
    EXPECT_EQ(made, 4);
    ASSERT_EQ(layout->count(), 4);
    EXPECT_EQ(layout->itemAt(0)->widget(), column.find("c"));
    EXPECT_EQ(layout->itemAt(1)->widget(), column.find("b"));
    EXPECT_EQ(layout->itemAt(2)->widget(), column.find("a"));
    EXPECT_EQ(layout->itemAt(3)->widget(), other);
    // There is one update for each item, in list order, so the second belongs to b and must say
    // inserted, although that key was in the list before.
    ASSERT_EQ(updates.size(), 3u);
    EXPECT_EQ(updates[1].kind, RowUpdate::Kind::inserted);
}

}  // namespace
}  // namespace omx
