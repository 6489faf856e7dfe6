/*
 * Passes SIGINT and SIGTERM to a poll loop by writing the signal's number as one byte into a pipe.
 * The handler finds the write end through a static variable. That is why install stores it before
 * the handlers go in, and the destructor resets it only after the default actions are back.
 */
#include "SignalPipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace omx::devengine {

namespace {

// A signal handler can reach only static storage.
volatile std::sig_atomic_t signalWriteFd = -1;

void onSignal(int signalNumber) {
    // write may change errno under the code that was interrupted, so the old value is put back on
    // leaving.
    int saved = errno;
    const char byte = static_cast<char>(signalNumber);
    // Non-blocking: when the pipe is full a stop is pending already.
    [[maybe_unused]] ssize_t ignored = ::write(signalWriteFd, &byte, 1);
    errno = saved;
}

bool setHandler(int signalNumber, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(signalNumber, &action, nullptr) == 0;
}

}  // namespace

SignalPipe::~SignalPipe() {
    // Without a pipe, install has not touched a handler, so there is nothing to undo.
    if (readFd_ < 0) return;
    setHandler(SIGINT, SIG_DFL);
    setHandler(SIGTERM, SIG_DFL);
    signalWriteFd = -1;
    ::close(readFd_);
    ::close(writeFd_);
}

bool SignalPipe::install(bool ignoreTerm, std::string& error) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = std::string("cannot create the signal pipe: ") + std::strerror(errno);
        return false;
    }
    readFd_ = fds[0];
    writeFd_ = fds[1];
    signalWriteFd = writeFd_;
    if (!setHandler(SIGINT, onSignal) || !setHandler(SIGTERM, ignoreTerm ? SIG_IGN : onSignal)) {
        error = std::string("cannot install signal handlers: ") + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace omx::devengine
