/*
 * Carries signals out of handler context through a pipe shared by the process: the handler writes
 * the number as one byte, and a notifier in the event loop reads it and calls the given function.
 * The pipe has to exist before the handlers are installed.
 */
#include "platform/qt/UnixSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

namespace omx {
namespace {

// A signal handler may only write to a pipe; the main thread reads the number.
int pipeFds[2] = {-1, -1};

void onSignal(int signalNumber) {
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    (void)!::write(pipeFds[1], &byte, 1);
}

}  // namespace

UnixSignals::UnixSignals(std::initializer_list<int> signalNumbers, std::function<void(int)> handler,
                         QObject* parent)
    : QObject(parent), handler_(std::move(handler)) {
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        // One activation may stand for several signals, so this reads until the non-blocking pipe
        // is empty and read returns -1.
        while (::read(pipeFds[0], &byte, 1) == 1) {
            if (handler_) handler_(byte);
        }
    });
    for (const int number : signalNumbers) {
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(number, &action, nullptr);
    }
}

UnixSignals::~UnixSignals() {
    delete notifier_;
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    pipeFds[0] = pipeFds[1] = -1;
}

}  // namespace omx
