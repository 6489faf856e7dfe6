#pragma once

#include <string>

namespace omx::devengine {

// Turns SIGTERM and SIGINT into a readable descriptor, so that the poll loop, not the signal
// handler, does the work of stopping. One per process.
class SignalPipe {
public:
    SignalPipe() = default;
    ~SignalPipe();
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

    // Installs the handlers; with ignoreTerm, SIGTERM is ignored instead (tests of the
    // launcher's SIGKILL step use that). False with a message on failure.
    bool install(bool ignoreTerm, std::string& error);

    // Readable once a stopping signal has arrived.
    int readFd() const { return readFd_; }

private:
    int readFd_ = -1;
    int writeFd_ = -1;
};

}  // namespace omx::devengine
