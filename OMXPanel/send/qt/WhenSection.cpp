/*
 * Lets the user send now or later, with a day from a calendar popover, a typed time and an
 * optional window of hours. Choices go out through the callbacks, and what is shown comes in
 * through display(), which blocks the signals of Qt's pickers while it sets them, so that a redraw
 * is not reported as a choice. The calendar lives only as long as its popover: toggleCalendar()
 * makes it and the popover's closing callback clears calendar_, so the shared code tests it before
 * use. colourPickers() gives these pickers the sheet's colours.
 */
#include "send/qt/WhenSection.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QTextCharFormat>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "kit/qt/CheckToggle.h"
#include "kit/qt/PopoverFrame.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/RoundedBox.h"
#include "kit/qt/SegmentedPicker.h"
#include "kit/qt/SymbolIcon.h"
#include "kit/qt/TextField.h"
#include "kit/qt/TextLabel.h"
#include "send/WhenModel.h"

namespace omx {

namespace {

using namespace WhenModel;

// The day popover's fill: a dark grey in a dark sheet, the sheet's own colour otherwise.
constexpr DynamicColor kPopoverFill{0x2B2B2E, 0xFBFCFC};

// The day button: the day and a calendar on an outlined rounded rectangle.
class DayButton : public PressButton {
public:
    explicit DayButton(const ViewStyle& style) : PressButton(style), style_(style) {}

protected:
    // The outline is drawn over what PressButton paints, and takes the accent colour while the
    // button has the focus.
    void paintEvent(QPaintEvent* event) override {
        PressButton::paintEvent(event);
        QPainter painter(this);
        paintRoundedBox(
            painter, style_, QRectF(rect()),
            BoxLook{.outline = hasFocus() ? Tokens::accent : Tokens::line, .radius = 5});
    }

private:
    const ViewStyle& style_;
};

TextLabel* note(const ViewStyle& style, std::string_view text) {
    auto* label = wrappedLabel(style, FontSpec{11}, Tokens::muted);
    label->setPlainText(text);
    return label;
}

QTimeEdit* timePicker(const ViewStyle& style, std::string_view name) {
    auto* edit = new QTimeEdit;
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    edit->setAccessibleName(toQString(name));
    // The line edit inside the time edit is a widget of its own to a screen reader, so it gets the
    // name as well.
    for (auto* field : edit->findChildren<QLineEdit*>())
        field->setAccessibleName(toQString(name));
    // Stepping the hour up from 23 goes on at 00 instead of stopping.
    edit->setWrapping(true);
    style.setFont(edit, FontSpec{12});
    return edit;
}

TimeOfDay::HourMinute hourMinute(const QTime& time) {
    return {time.hour(), time.minute()};
}

QDate qdate(TimeOfDay::Date date) {
    return QDate(date.year, date.month, date.day);
}

}  // namespace

WhenSection::WhenSection(const ViewStyle& style, QWidget* parent) : QWidget(parent), style_(style) {
    auto* column = new QVBoxLayout(this);
    style.setMargins(column, 0);
    style.setSpacing(column, 8);
    picker_ = new SegmentedPicker(style, {Text::now, Text::later});
    picker_->setAccessibleName(QStringLiteral("WHEN"));
    // Index 1 is Later, as in the list of titles above and in display(). The three places must
    // agree.
    picker_->onChoose = [this](int index) {
        if (onMode) onMode(index == 1 ? WhenMode::later : WhenMode::now);
    };
    column->addWidget(picker_);

    laterPart_ = new QWidget;
    auto* later = new QVBoxLayout(laterPart_);
    style.setMargins(later, 0);
    style.setSpacing(later, 8);
    auto* row = new QHBoxLayout;
    style.setSpacing(row, 8);
    day_ = new DayButton(style);
    style.setMargins(day_->row(), 8, 4, 8, 4);
    style.setSpacing(day_->row(), 6);
    dayText_ = new TextLabel(style, FontSpec{12}, Tokens::ink);
    day_->addContent(dayText_);
    day_->addContent(new SymbolIcon(style, Symbol::calendar, FontSpec{11}, Tokens::ink));
    connect(day_, &QAbstractButton::clicked, this, [this] { toggleCalendar(); });
    row->addWidget(day_, 0, Qt::AlignVCenter);
    time_ = new TextField(style, Text::timePlaceholder);
    style.setFixedWidth(time_, 64);
    time_->setToolTip(toolTipText(Text::timeHelp));
    time_->setAccessibleName(toQString(Text::timeHelp));
    // Runs on each change with the raw text; a complaint about it comes back as the problem
    // argument of display().
    time_->onTextChange = [this](const QString& text) {
        if (onTimeText) onTimeText(text.toStdString());
    };
    row->addWidget(time_, 0, Qt::AlignVCenter);
    row->addStretch();
    later->addLayout(row);
    problem_ = wrappedLabel(style, FontSpec{11}, Tokens::warn);
    problem_->setObjectName(QStringLiteral("laterError"));
    later->addWidget(problem_);
    useWindow_ = new CheckToggle(style, Text::useWindow, FontSpec{12});
    useWindow_->onToggle = [this](bool on) {
        if (onUseWindow) onUseWindow(on);
    };
    later->addWidget(useWindow_);

    // The hours and their note share one widget, so display() can show or hide them together.
    windowPart_ = new QWidget;
    auto* window = new QVBoxLayout(windowPart_);
    style.setMargins(window, 0);
    style.setSpacing(window, 8);
    auto* hours = new QHBoxLayout;
    style.setSpacing(hours, 6);
    start_ = timePicker(style, Text::windowStart);
    end_ = timePicker(style, Text::windowEnd);
    auto* to = new TextLabel(style, FontSpec{12}, Tokens::muted);
    to->setPlainText(Text::to);
    hours->addWidget(start_);
    hours->addWidget(to);
    hours->addWidget(end_);
    hours->addStretch();
    window->addLayout(hours);
    window->addWidget(note(style, Text::windowNote));
    // timeChanged is also emitted when code sets the time, which is why display() blocks it.
    connect(start_, &QTimeEdit::timeChanged, this, [this](const QTime& time) {
        if (onWindowStart) onWindowStart(hourMinute(time));
    });
    connect(end_, &QTimeEdit::timeChanged, this, [this](const QTime& time) {
        if (onWindowEnd) onWindowEnd(hourMinute(time));
    });
    later->addWidget(windowPart_);
    // This note stands outside windowPart_, so it is shown with Later whether or not a window is
    // used.
    later->addWidget(note(style, Text::awakeNote));
    column->addWidget(laterPart_);
    // Comes last because it colours start_ and end_, which exist by now.
    colourPickers();
}

WhenSection::~WhenSection() {
    // The popover goes with its button, after this section: it must not call back.
    if (popover_) popover_->setOnClosed({});
}

void WhenSection::display(const SheetState& state, const std::optional<std::string>& problem,
                          std::int64_t now) {
    // Kept for toggleCalendar(), which derives the earliest day from it. Together with shownDay_
    // it means that display() has to run before the day button is used.
    now_ = now;
    const bool later = state.whenMode == WhenMode::later;
    picker_->setCurrent(later ? 1 : 0);
    laterPart_->setVisible(later);
    shownDay_ = TimeOfDay::dateOf(state.laterDay);
    dayText_->setPlainText(TimeOfDay::dayText(state.laterDay));
    day_->setAccessibleName(toQString(Text::chooseDay) + QStringLiteral(": ") +
                            toQString(TimeOfDay::dayText(state.laterDay)));
    // Written only on a difference, so the redraw that follows a keystroke leaves the field alone
    // when the state holds what was typed.
    if (time_->plainText() != state.laterTimeText) time_->setPlainText(state.laterTimeText);
    problem_->setVisible(problem.has_value());
    problem_->setPlainText(problem.value_or(""));
    useWindow_->setChecked(state.useWindow);
    windowPart_->setVisible(state.useWindow);
    for (auto [edit, at] :
         {std::pair{start_, state.windowStart}, std::pair{end_, state.windowEnd}}) {
        const QTime time(at.hour, at.minute);
        if (edit->time() != time) {
            // Without the blocker setTime() would report the value through onWindowStart or
            // onWindowEnd as if the user had entered it, and the owner would redraw from within
            // this redraw.
            const QSignalBlocker quiet(edit);
            edit->setTime(time);
        }
    }
    // Only matters while the popover is open: the calendar then follows a change of the day.
    if (calendar_ && calendar_->selectedDate() != qdate(shownDay_)) {
        const QSignalBlocker quiet(calendar_);
        calendar_->setSelectedDate(qdate(shownDay_));
    }
}

void WhenSection::focusTime() {
    time_->setFocus(Qt::OtherFocusReason);
}

void WhenSection::toggleCalendar() {
    // A second click on the day button closes the open popover instead of making another.
    if (popover_) {
        popover_->closeThen({});
        return;
    }
    auto* popover = new PopoverFrame(style_, day_, 8);
    popover->setFill(kPopoverFill);
    popover->setAccessibleName(toQString(Text::chooseDay));
    calendar_ = new QCalendarWidget;
    calendar_->setAccessibleName(toQString(Text::chooseDay));
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setGridVisible(false);
    style_.setFont(calendar_, FontSpec{12});
    // Days before today cannot be picked, as of the moment it opens.
    calendar_->setMinimumDate(qdate(TimeOfDay::dateOf(static_cast<double>(now_))));
    calendar_->setSelectedDate(qdate(shownDay_));
    popover->column()->addWidget(calendar_);
    // Takes a picked day only if it is valid and not before the minimum. The date is copied into a
    // plain value before anything is closed.
    const auto picked = [this](const QDate& date) {
        if (!date.isValid() || date < calendar_->minimumDate()) return;
        const TimeOfDay::Date day{date.year(), date.month(), date.day()};
        // Closing leads to the callback that clears calendar_, so nothing from here on may use it.
        // The day is reported after the close has been requested.
        if (popover_) popover_->closeThen({});
        if (onDay) onDay(day);
    };
    // clicked covers the mouse, and activated covers Return on the keyboard.
    connect(calendar_, &QCalendarWidget::clicked, this, picked);
    connect(calendar_, &QCalendarWidget::activated, this, picked);
    // The calendar belongs to the popover and goes with it. Clearing the pointer keeps display()
    // and colourPickers() from touching a deleted widget.
    popover->setOnClosed([this] { calendar_ = nullptr; });
    popover_ = popover;
    // The run in the constructor had no calendar to colour. This one comes before popUp(), so the
    // calendar first appears in the right colours.
    colourPickers();
    popover->popUp();
}

void WhenSection::colourPickers() {
    // Keeps a palette change that arrives during this work from starting it again through
    // changeEvent().
    if (colouring_) return;
    colouring_ = true;
    const bool dark = style_.scheme() == ColorScheme::dark;
    const QColor field = style_.color(Tokens::panel2);
    const QColor ink = style_.color(Tokens::ink);
    for (QWidget* picker : {static_cast<QWidget*>(start_), static_cast<QWidget*>(end_),
                            static_cast<QWidget*>(calendar_)}) {
        if (!picker) continue;
        // Starts from the picker's present palette, so the roles not set below keep their colours.
        QPalette colours = picker->palette();
        const QColor base = picker == calendar_ ? style_.color(kPopoverFill) : field;
        for (auto role :
             {QPalette::Base, QPalette::Window, QPalette::Button, QPalette::AlternateBase}) {
            colours.setColor(role, base);
        }
        for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
            colours.setColor(role, ink);
        }
        colours.setColor(QPalette::Highlight, style_.color(Tokens::accent));
        colours.setColor(QPalette::HighlightedText, style_.color(Tokens::accentInk));
        // Must follow the loop over the text roles: setColor() without a group sets the disabled
        // group as well, and would overwrite this paler text.
        colours.setColor(QPalette::Disabled, QPalette::Text, style_.color(Tokens::muted, 0.6));
        colours.setColor(QPalette::Mid, style_.color(Tokens::line));
        // A factor of 130 makes the colour 30 percent brighter in a dark sheet, and 105 makes it 5
        // percent brighter in a light one.
        colours.setColor(QPalette::Light, base.lighter(dark ? 130 : 105));
        colours.setColor(QPalette::Dark, style_.color(Tokens::line));
        picker->setPalette(colours);
    }
    if (calendar_) {
        // The month bar in the popover's own colours rather than the selection's.
        if (auto* bar =
                calendar_->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"))) {
            // The bar is found by the object name Qt gives it. If there is no such child, its
            // colours are left as they are.
            QPalette colours = bar->palette();
            const QColor fill = style_.color(kPopoverFill);
            colours.setColor(QPalette::Highlight, fill);
            colours.setColor(QPalette::Window, fill);
            colours.setColor(QPalette::Button, fill);
            for (auto role : {QPalette::HighlightedText, QPalette::ButtonText, QPalette::WindowText,
                              QPalette::Text}) {
                colours.setColor(role, ink);
            }
            bar->setPalette(colours);
        }
        // Weekends in the same ink: the default red reads as an error in the panel.
        QTextCharFormat weekend;
        weekend.setForeground(ink);
        calendar_->setWeekdayTextFormat(Qt::Saturday, weekend);
        calendar_->setWeekdayTextFormat(Qt::Sunday, weekend);
        QTextCharFormat header;
        header.setForeground(style_.color(Tokens::muted));
        calendar_->setHeaderTextFormat(header);
        // The days that cannot be picked look it.
        QTextCharFormat past;
        past.setForeground(style_.color(Tokens::muted, 0.6));
        const QDate first = calendar_->minimumDate();
        // Covers the 31 days before the first that can be picked: for 10 July that is 9 July back
        // to 9 June.
        for (int back = 1; back <= 31; ++back)
            calendar_->setDateTextFormat(first.addDays(-back), past);
    }
    colouring_ = false;
}

void WhenSection::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The pickers carry palettes of their own, so a new palette on the section does not recolour
    // them by itself.
    if (event->type() == QEvent::PaletteChange) colourPickers();
}

}  // namespace omx
