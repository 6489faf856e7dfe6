#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "platform/Subscription.h"
#include "store/SimpleMode.h"

class QVBoxLayout;

namespace omx {

class PanelStore;
class Screens;
class ViewStyle;

// Simple mode's notices as a stack of cards in a borderless window at the top right of the
// screen under the pointer. It never takes the focus; it shows whenever notices are listed.
class SimpleNoticeWindow final {
public:
    SimpleNoticeWindow(PanelStore& store, const ViewStyle& style, const Screens& screens);
    ~SimpleNoticeWindow();

    // Created with the first notice, kept afterwards.
    QWidget* window() const { return window_.get(); }

private:
    void update(const std::vector<SimpleNotice>& notices);
    void rebuild(const std::vector<SimpleNotice>& notices);
    QWidget* card(const SimpleNotice& notice);

    PanelStore& store_;
    const ViewStyle& style_;
    const Screens& screens_;
    std::unique_ptr<QWidget> window_;
    QVBoxLayout* stack_ = nullptr;
    std::vector<SimpleNotice> shown_;
    Subscription changes_;
};

}  // namespace omx
