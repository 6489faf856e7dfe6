#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <string>
#include <string_view>

#include "kit/HoverTipPointer.h"
#include "kit/qt/ViewStyle.h"

namespace omx {

// Hover help for the widgets of one panel. While tips are on, resting the pointer on a target
// shows its tip as the panel's caption; while they are off, the target's help is its ordinary
// tool tip. Pointer positions are reported in the panel's logical points.
class HoverTips : public QObject {
public:
    HoverTips(HoverTipState& state, const ViewStyle& style, QWidget* panel);
    ~HoverTips() override;

    HoverTipState& state() const { return state_; }

    // Gives target a tip and a help text (empty help: no tool tip).
    void attach(QWidget* target, std::string_view tip, std::string_view help);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* targetAt(QObject* receiver) const;
    void hover(QWidget* target, QPointF globalPosition);
    void endHover();
    void applyToolTips();
    std::optional<Rect> onScreen() const;

    HoverTipState& state_;
    const ViewStyle& style_;
    QPointer<QWidget> panel_;
    QPointer<QWidget> current_;
    std::string currentTip_;
    Subscription enabledChanged_;
};

// Draws the caption of the pointer above everything in the panel; it takes no clicks. The
// caption fades in and out.
class HoverTipOverlay : public QWidget {
public:
    static constexpr Millis fadeTime{150};
    static constexpr int kFadeSteps = 10;

    HoverTipOverlay(HoverTipPointer& pointer, const ViewStyle& style, Scheduler& scheduler,
                    QWidget* panel);
    ~HoverTipOverlay() override;

    // The caption's rectangle in the overlay's pixels; empty while no caption is drawn.
    QRectF captionRect() const;
    double opacity() const { return static_cast<double>(level_) / kFadeSteps; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Layout {
        QRectF frame;
        QRectF text;
        QString caption;
    };
    std::optional<Layout> layout() const;
    void pointerChanged();
    void fadeStep();

    HoverTipPointer& pointer_;
    const ViewStyle& style_;
    Scheduler& scheduler_;
    // The caption drawn, kept while it fades out.
    std::optional<std::string> shown_;
    int level_ = 0;  // of kFadeSteps
    int target_ = 0;
    TimerHandle fade_;
    Subscription changed_;
};

}  // namespace omx
