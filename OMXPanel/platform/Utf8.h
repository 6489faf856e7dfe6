#pragma once

#include <string_view>

namespace omx {

// Well-formed UTF-8: no stray or missing continuation bytes, overlong forms or surrogates.
bool isValidUtf8(std::string_view text);

}  // namespace omx
