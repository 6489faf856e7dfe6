#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "kit/qt/ViewStyle.h"

class QAbstractButton;

namespace omx {

// A row of exclusive segments on a track, one of them chosen: the picker the views use where a
// few fixed choices stand side by side. The choice is the caller's; a click tells onChoose and
// shows the segment chosen at once. Each segment is a button named by its title.
class SegmentedPicker : public QWidget {
public:
    SegmentedPicker(const ViewStyle& style, const std::vector<std::string>& titles,
                    QWidget* parent = nullptr);

    std::function<void(int)> onChoose;

    void setCurrent(int index);
    int current() const { return current_; }
    int count() const { return static_cast<int>(segments_.size()); }
    QAbstractButton* segment(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void choose(int index);

    const ViewStyle& style_;
    std::vector<QAbstractButton*> segments_;
    int current_ = -1;
};

}  // namespace omx
