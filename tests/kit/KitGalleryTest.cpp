/*
 * Renders the kit's controls on one page and saves a picture for each color scheme and panel
 * level. Gallery builds the page section by section in its constructor, top to bottom in the order
 * of the calls, and brings controls into states such as pressed, copied or invalid without user
 * input. The test then activates the page, brings up the hover caption, sets the focus and
 * renders, in that order. Only the size, the fit and the presence of a caption are asserted; how
 * the controls look is left to whoever views the pictures.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include "kit/PanelMetrics.h"
#include "kit/qt/CardFrame.h"
#include "kit/qt/Chip.h"
#include "kit/qt/CodeBoxes.h"
#include "kit/qt/CopyTextButton.h"
#include "kit/qt/ElidedLabel.h"
#include "kit/qt/HoverTips.h"
#include "kit/qt/KeyedColumn.h"
#include "kit/qt/PadlockIcon.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/SymbolIcon.h"
#include "kit/qt/TextLabel.h"
#include "kit/qt/WaitingDots.h"
#include "support/FakePasteboard.h"
#include "support/FakeScheduler.h"
#include "support/qt/WidgetTesting.h"

namespace omx {
namespace {

// In logical points, with room for all sections. A new section may need more, which the check on
// the last layout item reveals.
constexpr double kPageHeight = 980;
constexpr FontSpec kCaption{11, FontWeight::regular, true, 0.8};
constexpr FontSpec kTitle{14, FontWeight::semibold};
constexpr FontSpec kBody{12};
constexpr FontSpec kNote{11};

// The palette as a row of swatches.
class Swatches : public QWidget {
public:
    // Keeps a reference to the style, which must outlive the widget.
    explicit Swatches(const ViewStyle& style) : style_(style) { style.setFixedHeight(this, 18); }

protected:
    void paintEvent(QPaintEvent*) override {
        const DynamicColor colors[] = {
            Tokens::panel,     Tokens::panel2, Tokens::ink,     Tokens::muted,    Tokens::line,
            Tokens::tipBg,     Tokens::tipInk, Tokens::tipLine, Tokens::dropLine, Tokens::accent,
            Tokens::accentInk, Tokens::good,   Tokens::warn,    Tokens::crit,     Tokens::track};
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal side = height();
        // Fifteen squares have fourteen steps between their left edges, so the last one ends
        // exactly at the right. At width 356 and side 18 the step is 338 / 14, and the last box
        // starts at 338. A color added to the array changes both 14 and 15.
        const qreal step = (width() - side) / 14;
        for (int i = 0; i < 15; ++i) {
            const QRectF box(i * step, 0, side, side);
            painter.setPen(QPen(style_.color(Tokens::line), style_.len(1)));
            painter.setBrush(style_.color(colors[i]));
            // Drawn one pixel inside the box, so that the outline is not cut off at the widget's
            // border.
            painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), style_.len(4), style_.len(4));
        }
    }

private:
    const ViewStyle& style_;
};

// Owns all that the controls depend on, with the page declared after the scheduler, pasteboard,
// style and tips. Reverse destruction therefore deletes the widgets first, while the objects they
// refer to still exist.
struct Gallery {
    Gallery(double scale, ColorScheme scheme)
        : style(scale, scheme, test::pinnedFonts()), tips(scheduler, true) {
        page.setObjectName("gallery");
        style.setBackground(&page, Tokens::panel);
        style.setTextColor(&page, Tokens::ink);
        style.setFixedSize(&page, PanelMetrics::logicalWidth, kPageHeight);
        auto* column = new QVBoxLayout(&page);
        style.setMargins(column, 12);
        style.setSpacing(column, 10);
        // Spare height gathers below the last section instead of stretching the ones above, so the
        // bottom of the last item tells whether the page is full.
        column->setAlignment(Qt::AlignTop);

        const auto caption = [&](std::string_view text) {
            auto* label = new TextLabel(style, kCaption, Tokens::muted);
            label->setPlainText(text);
            column->addWidget(label);
        };
        // Joins the column before it is filled, so widgets added to the row become children of the
        // page at once.
        const auto row = [&](double spacing = 8) {
            auto* line = new QHBoxLayout;
            style.setSpacing(line, spacing);
            column->addLayout(line);
            return line;
        };

        caption("PALETTE");
        column->addWidget(new Swatches(style));

        caption("TEXT");
        auto* title = new TextLabel(style, kTitle);
        // The tags and the ampersand must appear as typed, which shows that the label does not
        // read its text as markup.
        title->setPlainText("Send to <b>Tom</b> & Jerry");
        column->addWidget(title);
        auto* body = new TextLabel(style, kBody);
        body->setWordWrap(true);
        body->setPlainText(
            "Body text wraps at 12 points. Text from the engine is shown as it "
            "came: <i>markup</i> & ampersands stay.");
        column->addWidget(body);
        auto* elided = new ElidedLabel(style, kNote, Qt::ElideMiddle, Tokens::muted);
        elided->setPlainText("/home/someone/Documents/Projects/a very long folder name/report.pdf");
        column->addWidget(elided);
        column->addWidget(new Divider(style));

        caption("CARDS");
        // Returns the frame so that a caller can add more below the two texts, as the first card
        // does with its row of buttons.
        const auto card = [&](DynamicColor outline, CardFrame::Kind kind, std::string_view head,
                              std::string_view text) {
            auto* frame = new CardFrame(style, outline, kind);
            auto* h = new TextLabel(style, FontSpec{13, FontWeight::semibold});
            h->setPlainText(head);
            auto* t = new TextLabel(style, kNote, Tokens::muted);
            t->setPlainText(text);
            frame->column()->addWidget(h);
            frame->column()->addWidget(t);
            column->addWidget(frame);
            return frame;
        };
        auto* ask = card(Tokens::warn, CardFrame::Kind::card,
                         "anna@example.org wants to send you 3 files", "Waits for your answer.");
        auto* answers = new QHBoxLayout;
        style.setSpacing(answers, 8);
        answers->addWidget(new AccentButton(style, "Accept", true));
        answers->addWidget(new AccentButton(style, "Later"));
        auto* pressedPlain = new AccentButton(style, "Decline");
        // Draws the pressed look without a mouse. Setting a button down by code emits no click.
        pressedPlain->setDown(true);
        answers->addWidget(pressedPlain);
        auto* pressedProminent = new AccentButton(style, "Save", true);
        pressedProminent->setDown(true);
        answers->addWidget(pressedProminent);
        answers->addStretch();
        ask->column()->addLayout(answers);
        card(Tokens::line, CardFrame::Kind::card, "Information", "A card outlined in line.");
        card(Tokens::accent, CardFrame::Kind::card, "Extension card", "A card outlined in accent.");
        card(Tokens::warn, CardFrame::Kind::question, "Question under a row", "Tighter: 8 and 6.");

        caption("BUTTONS");
        auto* copies = row();
        copies->addWidget(new CopyTextButton(style, scheduler, pasteboard, "copied text"));
        auto* copied = new CopyTextButton(style, scheduler, pasteboard, "copied text");
        // Runs the real copy action once, against the fake pasteboard, so this button can be
        // compared with the untouched one beside it.
        copied->click();
        copies->addWidget(copied);
        // Also the widget that the hover tips are attached to at the end of the constructor.
        auto* arrow = new AccentButton(style, "Smaller");
        arrow->setSymbol(Symbol::chevronLeft, FontSpec{16, FontWeight::semibold});
        style.setFixedSize(arrow, 40, 34);
        copies->addWidget(arrow);
        auto* details = PressButton::withText(style, "Show details", kBody, Tokens::muted);
        copies->addWidget(details);
        auto* pressedDetails = PressButton::withText(style, "Pressed", kBody, Tokens::muted);
        pressedDetails->setDown(true);
        copies->addWidget(pressedDetails);
        copies->addStretch();

        caption("SYMBOLS");
        auto* symbols = row(4);
        // Walks the enum by number, which needs values without gaps from 0 and arrowUturnDown as
        // the last one. A symbol added after it would not be drawn until this bound changes.
        for (int s = 0; s <= static_cast<int>(Symbol::arrowUturnDown); ++s) {
            auto* button =
                PressButton::withSymbol(style, static_cast<Symbol>(s), FontSpec{14},
                                        s % 3 == 0 ? Tokens::accent : Tokens::muted, "symbol");
            // One symbol in the row is enough to show the pressed look.
            if (s == 1) button->setDown(true);
            symbols->addWidget(button);
        }
        symbols->addStretch();

        caption("CHIPS, PROGRESS, DOTS");
        auto* chips = row(6);
        KeyedColumn<Chip> chipRow(chips);
        using Item = std::pair<std::string, DynamicColor>;
        // The row starts empty, so all four keys are new and their chips are built here. The
        // update function sets the text only, so a chip's color is the one it was built with.
        chipRow.sync(std::vector<std::pair<std::string, Item>>{{"s", {"Sending", Tokens::accent}},
                                                               {"d", {"Done", Tokens::good}},
                                                               {"p", {"Paused", Tokens::warn}},
                                                               {"f", {"Failed", Tokens::crit}}},
                     std::function<Chip*(const Item&)>([&](const Item& item) {
                         return new Chip(style, item.first, item.second);
                     }),
                     std::function<void(Chip&, const Item&)>(
                         [](Chip& chip, const Item& item) { chip.setText(item.first); }));
        // Added after the sync, so the free space follows the chips and keeps them to the left.
        chips->addStretch();
        // The two ends and the middle. Only the full bar takes the color of success, since the
        // test is for a value below 1.
        for (const double value : {0.0, 0.5, 1.0}) {
            column->addWidget(
                new ProgressBar(style, value, value < 1 ? Tokens::accent : Tokens::good));
        }
        auto* dots = row();
        dots->addWidget(new WaitingDots(style, scheduler));
        dots->addWidget(new CheckingDots(style, scheduler, kBody, Tokens::muted));
        dots->addStretch();

        caption("CODE BOXES");
        // Kept in a member because the test sets the focus to its field later. Four of six digits
        // leave an empty box to be the current one.
        code = new CodeBoxes(style, scheduler, 6, false);
        code->setCode("1234");
        column->addWidget(code);
        auto* pin = new CodeBoxes(style, scheduler, 6, true);
        pin->setCode("12");
        column->addWidget(pin);
        auto* invalid = new CodeBoxes(style, scheduler, 6, false);
        // All six boxes are filled here, so the invalid look appears on a complete code.
        invalid->setCode("123456");
        invalid->setInvalid(true);
        column->addWidget(invalid);

        caption("PADLOCKS");
        auto* locks = row();
        for (const auto& [open, size, color] :
             std::vector<std::tuple<bool, double, DynamicColor>>{{false, 14, Tokens::muted},
                                                                 {true, 14, Tokens::muted},
                                                                 {false, 24, Tokens::ink},
                                                                 {true, 24, Tokens::accent}}) {
            auto* lock = new PadlockIcon(style, open, size);
            // The icon takes its color from the widget's text color instead of a constructor
            // argument.
            style.setTextColor(lock, color);
            locks->addWidget(lock, 0, Qt::AlignVCenter);
        }
        locks->addStretch();

        auto* hoverTips = new HoverTips(tips, style, &page);
        hoverTips->attach(arrow, "Make the text smaller.", "Smaller");
        // Created after the other widgets: Qt stacks later siblings on top, so the caption is
        // drawn over the controls.
        overlay = new HoverTipOverlay(tips.pointer(), style, scheduler, &page);
    }

    // Speaks to the pointer state directly, with no mouse event and no widget involved. The
    // caption's right edge comes to 330 - 14 = 316 and its bottom to 470 - 12 = 458.
    void showCaption() {
        // A pointer resting in the right half, so the caption goes to its left, above it.
        tips.pointer().move("Pause or continue this transfer. Nothing is lost.", Point{330, 470},
                            std::nullopt);
        // Delay and fade together, so the caption is fully opaque in the picture. The other
        // controls share this scheduler, so their timers move on by the same time.
        scheduler.advance(HoverTipPointer::showDelay + HoverTipOverlay::fadeTime);
    }

    test::FakeScheduler scheduler;
    test::FakePasteboard pasteboard;
    ViewStyle style;
    HoverTipState tips;
    QWidget page;
    CodeBoxes* code = nullptr;
    HoverTipOverlay* overlay = nullptr;
};

QString galleryDir() {
    // The macro has to expand to a string literal, since QStringLiteral accepts nothing else.
    return QStringLiteral(OMX_KIT_GALLERY_DIR);
}

TEST(KitGallery, RendersEveryControlInBothAppearancesAtEveryLevel) {
    // QFontInfo reports the font that was really matched, not the one asked for. With a
    // substitute, text widths and pictures would differ between machines, so the test stops before
    // it writes any.
    ASSERT_EQ(QFontInfo(QFont(test::pinnedFonts().text)).family(), test::pinnedFonts().text)
        << "the pinned font (fonts-dejavu-core) is missing";
    ASSERT_TRUE(QDir().mkpath(galleryDir()));
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        for (const auto& level : PanelMetrics::levels) {
            // Built anew for each picture, so clock, focus and caption states do not carry over
            // from the one before.
            Gallery gallery(level.scale, scheme);
            // The window must be active before a field in it can hold the focus, which the
            // setFocus call below relies on.
            ASSERT_TRUE(test::activate(&gallery.page));
            gallery.showCaption();
            // After the boxes' own focus requests, so the first one shows its current box.
            gallery.code->field()->setFocus();
            // All three parts go into one arg call, which replaces them in a single pass, so a
            // percent sign in the directory is left alone. The level name is passed with its
            // length because a view need not end in a null character.
            const QString file =
                QStringLiteral("%1/kit-%2-%3.png")
                    .arg(galleryDir(), scheme == ColorScheme::dark ? "dark" : "light",
                         QString::fromUtf8(level.name.data(),
                                           static_cast<qsizetype>(level.name.size())));
            ASSERT_TRUE(test::render(&gallery.page).save(file)) << file.toStdString();

            const QSize expected(gallery.style.px(PanelMetrics::logicalWidth),
                                 gallery.style.px(kPageHeight));
            // Reads the size back from the saved file, so the check covers what was written and
            // not just the picture in memory.
            QImageReader reader(file);
            EXPECT_EQ(reader.size(), expected) << file.toStdString();
            // Everything fits: the last section ends inside the page.
            const auto* last = gallery.page.layout()->itemAt(gallery.page.layout()->count() - 1);
            EXPECT_LE(last->geometry().bottom(), expected.height()) << file.toStdString();
            EXPECT_FALSE(gallery.overlay->captionRect().isEmpty());
        }
    }
}

}  // namespace
}  // namespace omx
