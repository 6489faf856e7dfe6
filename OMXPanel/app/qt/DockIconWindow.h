#pragma once

#include <QWidget>
#include <functional>

namespace omx {

// Where no status icon can be seen, this normal window with a task-bar entry shows the drawn
// dock icon, so that the panel can always be reached: a click on it opens the panel.
class DockIconWindow final : public QWidget {
public:
    explicit DockIconWindow(QWidget* parent = nullptr);

    std::function<void()> onOpen;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage image_;
};

}  // namespace omx
