#pragma once

#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <memory>

namespace omx::test {

// Sets ICU's default locale and time zone for the life of the object, so that date texts
// do not depend on the machine.
class PinnedLocale {
public:
    explicit PinnedLocale(const char* locale = "en_US", const char* zone = "Europe/Berlin")
        : locale_(icu::Locale::getDefault()), zone_(icu::TimeZone::createDefault()) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(locale), status);
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(zone));
    }
    ~PinnedLocale() {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(locale_, status);
        icu::TimeZone::adoptDefault(zone_.release());
    }
    PinnedLocale(const PinnedLocale&) = delete;
    PinnedLocale& operator=(const PinnedLocale&) = delete;

private:
    icu::Locale locale_;
    std::unique_ptr<icu::TimeZone> zone_;
};

}  // namespace omx::test
