#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <initializer_list>

namespace omx {

// Turns the given POSIX signals into a call on the main thread. One instance per process.
class UnixSignals final : public QObject {
public:
    UnixSignals(std::initializer_list<int> signalNumbers, std::function<void(int)> handler,
                QObject* parent = nullptr);
    ~UnixSignals() override;

private:
    std::function<void(int)> handler_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace omx
