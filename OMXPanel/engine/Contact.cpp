/*
 * Computes a contact's badge letters and its hash. The hash covers the same six fields as the
 * defaulted operator==, so equal contacts hash alike; a field added to Contact belongs in both.
 */
#include "engine/Contact.h"

#include "engine/Text.h"

namespace omx {

namespace {

void combine(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

template <class T>
void combineOptional(std::size_t& seed, const std::optional<T>& value) {
    // Mixing in the presence first keeps a missing label apart from one that is present but empty.
    combine(seed, value.has_value());
    if (value) combine(seed, std::hash<T>{}(*value));
}

}  // namespace

std::string Contact::initials() const {
    // An empty label counts as none.
    const std::string& source = label && !label->empty() ? *label : email;
    return upperCased(firstCharacters(source, 2));
}

}  // namespace omx

std::size_t std::hash<omx::Contact>::operator()(const omx::Contact& contact) const noexcept {
    std::size_t seed = 0;
    omx::combine(seed, std::hash<std::string>{}(contact.id));
    omx::combine(seed, std::hash<std::string>{}(contact.email));
    omx::combineOptional(seed, contact.label);
    omx::combine(seed, contact.verified);
    omx::combineOptional(seed, contact.lastAcceptedAt);
    omx::combine(seed, contact.isSelf);
    return seed;
}
