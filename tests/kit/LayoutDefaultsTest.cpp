// The kit's layout defaults: wrapped text, buttons and rows of controls stay inside the width
// they are given, whatever text they carry.
#include <gtest/gtest.h>

#include <QVBoxLayout>
#include <QWidget>

#include "kit/qt/CrowdedRow.h"
#include "kit/qt/ElidedLabel.h"
#include "kit/qt/FlowRow.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/TextLabel.h"
#include "support/qt/WidgetTesting.h"

namespace omx {
namespace {

const std::string kLongWord(300, 'w');
// The 68 letters and the 12 characters of "@example.org" make 80 characters without a space, so
// wrapping only between words could not keep this inside the columns below.
const std::string kLongEmail = std::string(68, 'm') + "@example.org";

// A column of a fixed width inside a tall window, as the panel's list holds its rows: the
// window's layout gives the column the height its width needs.
struct Column {
    // The outer layout makes box a child of window and stretches it to the fixed width, while the
    // trailing stretch takes up the spare height. The height box ends up with is therefore what
    // its contents ask for at that width, and not the window's 3000.
    explicit Column(int width) {
        window.setFixedSize(width, 3000);
        auto* outer = new QVBoxLayout(&window);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(&box);
        outer->addStretch(1);
        layout = new QVBoxLayout(&box);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    // box is a member and not a heap object, yet adding it to the outer layout made it a child of
    // window. Detaching it first means window can never try to delete it, whatever order the
    // members are destroyed in.
    ~Column() { box.setParent(nullptr); }
    void show() {
        test::render(&window);
        test::settle();
    }
    QWidget window;
    QWidget box;
    QVBoxLayout* layout;
};

struct WrapCase {
    const char* name;
    std::string text;
};

class WrappedText : public testing::TestWithParam<WrapCase> {};

// A word longer than the line breaks where the line ends; the label's height holds all lines.
TEST_P(WrappedText, StaysWithinItsColumnAndShowsEveryLine) {
    ViewStyle style(1.75, ColorScheme::light, test::pinnedFonts());
    Column column(200);
    auto* label = wrappedLabel(style, FontSpec{12}, std::nullopt, GetParam().text);
    column.layout->addWidget(label);
    column.show();
    // A label that refused to break its word would show up here first, because the layout would
    // pass its wide minimum on to box. The window's fixed size could otherwise hide that demand.
    EXPECT_LE(column.box.minimumSizeHint().width(), 200);
    EXPECT_EQ(column.box.width(), 200);
    // QRect::right() is left + width - 1, so a label that fills the 200 wide column ends at 199.
    // The same rule gives the 239 and c.width - 1 used further down.
    EXPECT_LE(label->geometry().right(), 199);
    EXPECT_GE(label->height(), label->heightForWidth(200));
    const int line = label->fontMetrics().height();
    const int wide = oneLineWidth(label->font(), label->text());
    // The integer division gives a lower bound for the number of lines: text that would be 2050
    // wide on one line needs at least 2050 / 200 = 10 lines of 200. This catches a label that
    // wraps but reports too little height, which the comparison with its own heightForWidth()
    // cannot.
    EXPECT_GE(label->height(), line * (wide / 200));
    EXPECT_TRUE(test::pastRightEdge(&column.box).empty());
}

// The cases put the unbreakable word alone, between ordinary words and between explicit line
// breaks, since a word that starts partway through a line or follows a newline takes a different
// path through wrapping. The file name is 196 + 4 = 200 characters.
INSTANTIATE_TEST_SUITE_P(
    Kit, WrappedText,
    testing::Values(WrapCase{"OneLongWord", kLongWord}, WrapCase{"Address", kLongEmail},
                    WrapCase{"FileName", std::string(196, 'f') + ".pdf"},
                    WrapCase{"WordsAndAWord", "Note: " + kLongWord + " and more words after it"},
                    WrapCase{"Lines", "first line\n" + kLongWord + "\nlast line"}),
    [](const auto& info) { return std::string(info.param.name); });

// This sets up the label by hand instead of through wrappedLabel(), so the breaking inside a word
// must come from TextLabel itself. The plain TEST does not clash with the parameterised suite of
// the same name, which is registered under the prefix "Kit/".
TEST(WrappedText, ARawWordWrappedTextLabelWrapsAnywhereToo) {
    ViewStyle style(1.0, ColorScheme::light, test::pinnedFonts());
    Column column(150);
    auto* label = new TextLabel(style, FontSpec{12});
    label->setWordWrap(true);
    label->setPlainText(kLongEmail);
    column.layout->addWidget(label);
    column.show();
    EXPECT_EQ(column.box.width(), 150);
    EXPECT_GT(label->height(), 2 * label->fontMetrics().height());
}

TEST(StyledButtons, ALongLabelGoesOnOntoFurtherLinesInsteadOfWideningItsColumn) {
    ViewStyle style(1.75, ColorScheme::light, test::pinnedFonts());
    Column column(240);
    auto* button = new AccentButton(style, "Or have Ombrix email them (" + kLongEmail + ")");
    auto* shortOne = new AccentButton(style, "Later");
    // With an alignment the layout gives a button its size hint where that fits, instead of
    // stretching it over the column. The last check, that the short button has exactly its hinted
    // size, depends on this.
    column.layout->addWidget(button, 0, Qt::AlignLeft);
    column.layout->addWidget(shortOne, 0, Qt::AlignLeft);
    column.show();
    EXPECT_EQ(column.box.width(), 240);
    EXPECT_LE(button->geometry().right(), 239);
    // The short button stands on one line and serves as the measure, so the check needs no font or
    // padding numbers of its own.
    EXPECT_GT(button->height(), 2 * shortOne->height());
    EXPECT_EQ(shortOne->size(), shortOne->sizeHint());
}

TEST(FlowRows, ButtonsGoOntoFurtherLinesAndALongOneIsNarrowedToTheLine) {
    ViewStyle style(1.0, ColorScheme::light, test::pinnedFonts());
    Column column(260);
    auto* now = new AccentButton(style, "Update now", true);
    auto* quiet = new AccentButton(style, "When transfers finish");
    auto* later = new AccentButton(style, "Later");
    auto* longOne = new AccentButton(style, kLongEmail);
    column.layout->addWidget(flowingRow(style, {now, quiet, later, longOne}));
    column.show();
    EXPECT_EQ(column.box.width(), 260);
    // The casts give the braced list a single element type, which the range-based for needs to
    // deduce it.
    for (QWidget* button : {static_cast<QWidget*>(now), static_cast<QWidget*>(quiet),
                            static_cast<QWidget*>(later), static_cast<QWidget*>(longOne)}) {
        // The buttons sit inside the row widget, so their own geometry is relative to that row.
        // mapTo() brings each one into box's coordinates before the containment check.
        const QRect at(button->mapTo(&column.box, QPoint(0, 0)), button->size());
        EXPECT_TRUE(column.box.rect().contains(at)) << button->accessibleName().toStdString();
    }
    EXPECT_GT(later->y(), now->y());
    // The address is wider than a line, so its button gets exactly the full 260 and has to grow in
    // height instead, as the next check confirms.
    EXPECT_EQ(longOne->width(), 260);
    EXPECT_GT(longOne->height(), now->height());
}

// ownLine is what crowded() must answer for this width. split says whether the stop button drops
// below the chip.
struct CrowdCase {
    const char* name;
    int width;
    std::string text;
    bool ownLine;
    // The controls after the text on a second line, below those before it.
    bool split = false;
};

class CrowdedRows : public testing::TestWithParam<CrowdCase> {};

// The text stays beside the controls while it has room to be read there, else it takes a line
// of its own below them at the full width; the controls keep their sizes and sides.
TEST_P(CrowdedRows, GiveTheTextItsOwnLineWhenTheControlsLeaveTooLittle) {
    const CrowdCase& c = GetParam();
    ViewStyle style(1.0, ColorScheme::light, test::pinnedFonts());
    QWidget box;
    box.setFixedWidth(c.width);
    auto* row = new CrowdedRow(style, 6, &box);
    auto* chip = new AccentButton(style, "Waiting for the receiver");
    auto* text = new ElidedLabel(style, FontSpec{12}, Qt::ElideRight);
    text->setPlainText(c.text);
    auto* stop = new AccentButton(style, "Stop");
    row->addWidget(chip);
    row->addText(text);
    row->addSpacing(4);
    row->addWidget(stop);
    // No outer layout passes a height for the width down to this top-level box, so the test asks
    // the row for it and sets it by hand before painting.
    box.resize(c.width, row->heightForWidth(c.width));
    test::render(&box);
    EXPECT_EQ(row->crowded(c.width), c.ownLine);
    EXPECT_EQ(chip->pos(), QPoint(0, 0));
    EXPECT_EQ(stop->geometry().right(), c.width - 1);
    // Comparing two truth values checks both directions: without a split the stop button must not
    // start below the chip, and with one it must.
    EXPECT_EQ(stop->y() > chip->geometry().bottom(), c.split);
    if (c.ownLine) {
        EXPECT_GE(text->y(), std::max(chip->geometry().bottom(), stop->geometry().bottom()));
        // The full width is expected even for a short text such as "5 min", so the text's own
        // length plays no part once it has moved to its own line.
        EXPECT_EQ(text->width(), c.width);
    } else {
        EXPECT_GT(text->x(), chip->geometry().right());
        EXPECT_LT(text->geometry().right(), stop->x());
        // Being beside the controls is only right if nothing was elided, so the shown text must
        // equal the whole text.
        EXPECT_EQ(text->shownText(), QString::fromStdString(c.text));
    }
    EXPECT_LE(text->geometry().right(), c.width - 1);
    EXPECT_GE(box.height(), text->geometry().bottom());
}

// Two cases share the width 300 and differ only in the text, which shows that its length decides.
// "5 min" fits at 300 but not at 180, where the two buttons alone are already too wide for one
// line.
INSTANTIATE_TEST_SUITE_P(
    Kit, CrowdedRows,
    testing::Values(CrowdCase{"RoomBeside", 600, "3 of 12 files", false},
                    CrowdCase{"ShortTextInANarrowRow", 300, "5 min", false},
                    CrowdCase{"TooLittleRoom", 300, "sending 3 of 12 files at 4 MB/s", true},
                    CrowdCase{"LongError", 420, std::string(200, 'e'), true},
                    CrowdCase{"ControlsTooWideForOneLine", 180, "5 min", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace omx
