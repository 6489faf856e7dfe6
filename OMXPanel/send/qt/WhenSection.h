#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "kit/qt/PopoverFrame.h"
#include "kit/qt/ViewStyle.h"
#include "send/SheetFlow.h"
#include "send/TimeOfDay.h"

class QCalendarWidget;
class QTimeEdit;

namespace omx {

class CheckToggle;
class PressButton;
class SegmentedPicker;
class TextField;
class TextLabel;

// The send sheet's WHEN section: Now or Later, the day with its calendar popover, the typed
// time with its message, and the window of hours. It shows the sheet's state and tells the
// sheet what the user changed.
class WhenSection : public QWidget {
public:
    explicit WhenSection(const ViewStyle& style, QWidget* parent = nullptr);
    ~WhenSection() override;

    std::function<void(WhenMode)> onMode;
    std::function<void(TimeOfDay::Date)> onDay;
    std::function<void(const std::string&)> onTimeText;
    std::function<void(bool)> onUseWindow;
    std::function<void(TimeOfDay::HourMinute)> onWindowStart;
    std::function<void(TimeOfDay::HourMinute)> onWindowEnd;

    // now: for the first day the calendar offers.
    void display(const SheetState& state, const std::optional<std::string>& problem,
                 std::int64_t now);
    void focusTime();

    SegmentedPicker* picker() const { return picker_; }
    PressButton* dayButton() const { return day_; }
    TextLabel* dayLabel() const { return dayText_; }
    TextField* timeField() const { return time_; }
    // The message under the row; its object name is "laterError".
    TextLabel* problem() const { return problem_; }
    CheckToggle* windowToggle() const { return useWindow_; }
    QTimeEdit* windowStart() const { return start_; }
    QTimeEdit* windowEnd() const { return end_; }
    // The day popover while it is open.
    PopoverFrame* dayPopover() const { return popover_; }
    QCalendarWidget* calendar() const { return calendar_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void toggleCalendar();
    // The pickers are Qt's own and take the panel's colours from their palettes.
    void colourPickers();

    const ViewStyle& style_;
    SegmentedPicker* picker_;
    QWidget* laterPart_;
    PressButton* day_;
    TextLabel* dayText_;
    TextField* time_;
    TextLabel* problem_;
    CheckToggle* useWindow_;
    QWidget* windowPart_;
    QTimeEdit* start_;
    QTimeEdit* end_;
    QPointer<PopoverFrame> popover_;
    QCalendarWidget* calendar_ = nullptr;
    TimeOfDay::Date shownDay_;
    std::int64_t now_ = 0;
    bool colouring_ = false;
};

}  // namespace omx
