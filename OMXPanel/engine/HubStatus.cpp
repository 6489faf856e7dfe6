#include "engine/HubStatus.h"

#include <cmath>

#include "engine/Text.h"

namespace omx {

std::string OtherSignIn::id() const {
    const double whole = std::trunc(endsAt);
    // Beyond the 64-bit range the instant is written as the double it is, which keeps
    // ids distinct per end instant where a clamped integer would not.
    if (whole >= -9223372036854775808.0 && whole < 9223372036854775808.0) {
        return deviceId + ":" + decimal(static_cast<std::int64_t>(whole));
    }
    return deviceId + ":" + fixed(whole, 0);
}

}  // namespace omx
