// Every fixture file against its record: the valid records and the smallest one decode,
// each failure class fails, and a top-level list keeps exactly the elements that decode.
#include <gtest/gtest.h>

#include "engine/Contact.h"
#include "engine/HubStatus.h"
#include "engine/IncomingRequest.h"
#include "engine/ManagerStats.h"
#include "engine/ScheduledJob.h"
#include "engine/SendIntent.h"
#include "engine/SharedPeers.h"
#include "engine/SharedStatus.h"
#include "engine/Transfer.h"
#include "engine/UpdateInfo.h"
#include "records/Fixtures.h"

namespace omx::test {
namespace {

// The primary template is declared but never defined, so a record in the type list without its own
// OMX_FIXTURE line stops the build instead of reading a wrong file.
template <class R>
struct Named;

// The type name is turned into text and used as the file name, so Transfer reads Transfer.json.
// Renaming a record means renaming its fixture file too.
#define OMX_FIXTURE(Type)                          \
    template <>                                    \
    struct Named<Type> {                           \
        static constexpr const char* file = #Type; \
    }

// A new record needs a line here and an entry in Records below. A line here alone compiles but
// runs no test.
OMX_FIXTURE(Transfer);
OMX_FIXTURE(PendingCollision);
OMX_FIXTURE(PendingSpace);
OMX_FIXTURE(PeerSpace);
OMX_FIXTURE(ManagerStats);
OMX_FIXTURE(ScheduleInfo);
OMX_FIXTURE(ScheduledJob);
OMX_FIXTURE(IncomingRequest);
OMX_FIXTURE(RemoteCollision);
OMX_FIXTURE(HubStatus);
OMX_FIXTURE(DeviceEntry);
OMX_FIXTURE(Contact);
OMX_FIXTURE(SendIntent);
OMX_FIXTURE(HiddenItems);
OMX_FIXTURE(DuplicateSend);
OMX_FIXTURE(InviteDraft);
OMX_FIXTURE(SharedStatus);
OMX_FIXTURE(UpdateInfo);
OMX_FIXTURE(SharedPeers);
OMX_FIXTURE(InviteCode);
OMX_FIXTURE(RemoteShares);
OMX_FIXTURE(UnlockAsk);
OMX_FIXTURE(UnlockRequest);
OMX_FIXTURE(DownloadJobInfo);
OMX_FIXTURE(NetCheckResult);
OMX_FIXTURE(SharedListing);

#undef OMX_FIXTURE

template <class R>
class RecordFixtures : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so the file is read again every time
    // and a test may change its copy without touching the next one. The tests reach it through
    // this-> because the base class depends on the type parameter.
    nlohmann::json file = fixtureFile(Named<R>::file);
};

using Records =
    ::testing::Types<Transfer, PendingCollision, PendingSpace, PeerSpace, ManagerStats,
                     ScheduleInfo, ScheduledJob, IncomingRequest, RemoteCollision, HubStatus,
                     DeviceEntry, Contact, SendIntent, HiddenItems, DuplicateSend, InviteDraft,
                     SharedStatus, UpdateInfo, SharedPeers, InviteCode, RemoteShares, UnlockAsk,
                     UnlockRequest, DownloadJobInfo, NetCheckResult, SharedListing>;
TYPED_TEST_SUITE(RecordFixtures, Records);

TYPED_TEST(RecordFixtures, ValidAndSmallestDecodeDifferentlyAndEachFailureFails) {
    // The key is checked first because file is not const, and [] on a missing key would insert
    // null instead of failing.
    ASSERT_TRUE(this->file.contains("valid"));
    ASSERT_FALSE(this->file["valid"].empty());
    for (const auto& valid : this->file["valid"]) {
        EXPECT_TRUE(decode<TypeParam>(valid)) << valid.dump();
    }
    EXPECT_TRUE(decode<TypeParam>(this->file["defaultsOnly"]));
    // A missing "failures" key becomes null, which counts as empty, so this line catches that case
    // as well as an empty set.
    ASSERT_FALSE(this->file["failures"].empty());
    for (const auto& [name, failing] : this->file["failures"].items()) {
        EXPECT_FALSE(decode<TypeParam>(failing)) << name;
    }
    // Records without an equality operator still get the decode checks above, and this branch is
    // not compiled for them. The comparison would expose a decode that succeeds but ignores its
    // input, since both results would then be equal.
    if constexpr (std::equality_comparable<TypeParam>) {
        EXPECT_NE(*decode<TypeParam>(this->file["valid"][0]),
                  *decode<TypeParam>(this->file["defaultsOnly"]));
    }
}

TYPED_TEST(RecordFixtures, TopLevelListSkipsFailingElementsInOrder) {
    // failures first, then valid, interleaved, so that order and skipping both show.
    nlohmann::json list = nlohmann::json::array();
    std::vector<TypeParam> expected;
    auto failures = this->file["failures"].begin();
    for (const auto& valid : this->file["valid"]) {
        // At most one failure goes before each valid record, and the loop below appends what is
        // left. With two failures and one valid record the list is failure, valid, failure.
        if (failures != this->file["failures"].end()) list.push_back(*failures++);
        list.push_back(valid);
        expected.push_back(*decode<TypeParam>(valid));
    }
    for (; failures != this->file["failures"].end(); ++failures)
        list.push_back(*failures);
    const auto decoded = decodeEach<TypeParam>(list);
    // The size is asserted for every record type, because for those without equality it is the
    // only check on what was kept.
    ASSERT_EQ(decoded.size(), expected.size());
    if constexpr (std::equality_comparable<TypeParam>) {
        EXPECT_EQ(decoded, expected);
    }
    EXPECT_TRUE(decodeEach<TypeParam>(this->file["defaultsOnly"]).empty()) << "not a list";
}

TYPED_TEST(RecordFixtures, KeysNotListedAreIgnored) {
    auto valid = this->file["valid"][0];
    valid["reqId"] = 9;
    // The double braces build an object with one key, so an unknown key is tried with a nested
    // value as well as with the plain number above.
    valid["aKeyOfANewerEngine"] = {{"nested", true}};
    const auto decoded = decode<TypeParam>(valid);
    ASSERT_TRUE(decoded);
    if constexpr (std::equality_comparable<TypeParam>) {
        EXPECT_EQ(*decoded, *decode<TypeParam>(this->file["valid"][0]));
    }
}

// Changes one leaf of value to another value of the same JSON type; false when there is
// none to change.
bool mutateLeaf(nlohmann::json& value) {
    // Floats are tested before numbers in general because is_number is true for them too, and the
    // integer branch would cut off the fraction. The new value keeps its JSON type, for example
    // 2.5 becomes 4.0 and 3 becomes 4, so a strict field still accepts it.
    if (value.is_string()) {
        value = value.get<std::string>() + "x";
    } else if (value.is_number_float()) {
        value = value.get<double>() + 1.5;
    } else if (value.is_number()) {
        value = value.get<std::int64_t>() + 1;
    } else if (value.is_boolean()) {
        value = !value.get<bool>();
    } else if (value.is_array() || value.is_object()) {
        // The search goes depth first and stops at the first leaf it changes. Empty containers,
        // and those holding nothing but nulls, report false.
        for (auto& element : value) {
            if (mutateLeaf(element)) return true;
        }
        return false;
    } else {
        return false;
    }
    return true;
}

TYPED_TEST(RecordFixtures, EveryKeyTakesPartInEquality) {
    if constexpr (std::equality_comparable<TypeParam>) {
        const auto& valid = this->file["valid"][0];
        const auto original = decode<TypeParam>(valid);
        ASSERT_TRUE(original);
        for (const auto& [key, value] : valid.items()) {
            // Each round starts from a new copy, so exactly one key differs from the original and
            // an equality that ignores that key is named in the failure.
            auto changed = valid;
            // A key whose value is null or an empty container cannot be changed and is skipped, so
            // the first valid record should carry a real value for every key that is to be
            // checked.
            if (!mutateLeaf(changed[key])) continue;
            const auto decoded = decode<TypeParam>(changed);
            ASSERT_TRUE(decoded) << key;
            EXPECT_NE(*decoded, *original) << key;
        }
    }
}

}  // namespace
}  // namespace omx::test
