/*
 * Checks the rules behind pairing two computers as plain values, with no window, store or engine.
 * A typed code goes through a filter, and the filtered code together with a chosen device and an
 * idle state decides whether pairing may be submitted. PairingState carries the form from opening
 * through submission to its outcome, and separately holds an invite code made on this computer.
 * Whether that invite is shown depends on the peers report as well as on the state, so the order
 * in which reports and answers arrive matters and the tests spell it out step by step.
 */
#include <gtest/gtest.h>

#include "shared/PairingModel.h"

namespace omx {
namespace {

DeviceEntry device(std::string id, std::string name) {
    return DeviceEntry{std::move(id), std::move(name), "linux", false};
}

// The device id is optional because it is what links a host to an entry of the device list; a host
// without one cannot be matched to any entry.
SharedPeer host(std::string id, std::optional<std::string> deviceId) {
    SharedPeer p;
    p.id = std::move(id);
    p.name = "Host";
    p.platform = "linux";
    p.deviceId = std::move(deviceId);
    return p;
}

SharedPeers peers(bool active, std::optional<double> expires = {}) {
    SharedPeers p;
    p.invite = SharedInvite{active, expires};
    return p;
}

TEST(PairingModelTest, CodeFilter) {
    struct Case {
        const char* name;
        std::string typed;
        std::string kept;
    };
    // The limit of twelve applies to what is kept, not to what is typed: of the fourteen spaced
    // letters a to n, the first twelve remain. The bad byte's literal is split in two because a C
    // directly after \xff would be read as one more hex digit of the escape.
    const Case cases[] = {
        {"lower case is upper-cased", "b4tw8-n3jpl", "B4TW8-N3JPL"},
        {"spaces and punctuation go", " B4TW8 . N3J_PL!", "B4TW8N3JPL"},
        {"hyphens stay", "--a-", "--A-"},
        {"twelve kept at most", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKL"},
        {"counted after filtering", "a b c d e f g h i j k l m n", "ABCDEFGHIJKL"},
        {"letters of other scripts count once each", "\u00e9t\u00e9-\u0394\u03b1",
         "\u00c9T\u00c9-\u0394\u0391"},
        {"digits of other scripts are numbers", "\u0663\u0664", "\u0663\u0664"},
        {"bad bytes are dropped",
         std::string("AB\xff"
                     "C"),
         "ABC"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(filterPairingCode(c.typed), c.kept) << c.name;
        EXPECT_EQ(filterPairingCode(c.kept), c.kept)
            << c.name << ": filtering twice changes nothing";
    }
}

// Three conditions must hold together: nothing under way, a computer chosen and at least ten
// characters. B4TW8-N3J has nine and fails, one more letter passes, and the hyphen counts like any
// other character.
TEST(PairingModelTest, EnableRule) {
    struct Case {
        const char* name;
        bool busy;
        std::string code;
        std::string deviceId;
        bool enabled;
    };
    const Case cases[] = {
        {"nine characters", false, "B4TW8-N3J", "d1", false},
        {"ten, the hyphen counted", false, "B4TW8-N3JP", "d1", true},
        {"no computer chosen", false, "B4TW8-N3JPL", "", false},
        {"under way", true, "B4TW8-N3JPL", "d1", false},
        {"ten letters of two bytes", false,
         "\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9", "d1", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(canPair(c.busy, c.code, c.deviceId), c.enabled) << c.name;
    }
}

TEST(PairingModelTest, CandidatesPreselectionAndTheOptionLabel) {
    const std::vector devices{device("d1", "Study Mac"), device("d2", "Laptop")};
    SharedPeers paired = peers(false);
    paired.hosts = {host("h1", "d1"), host("h2", std::nullopt)};
    const auto list = pairingCandidates(devices, paired);
    ASSERT_EQ(list.size(), 1u) << "a host excludes its device; one without an id excludes none";
    EXPECT_EQ(list[0].deviceId, "d2");
    // With no peers report yet nothing can be excluded, so both devices are offered.
    EXPECT_EQ(pairingCandidates(devices, std::nullopt).size(), 2u);

    // Starts from leftovers of an earlier attempt, so that the checks show startAdd resetting
    // every one of them and choosing the first candidate.
    PairingState state;
    state.code = "OLD";
    state.error = "old error";
    state.both = false;
    state.startAdd(list);
    EXPECT_TRUE(state.adding);
    EXPECT_EQ(state.deviceId, "d2");
    EXPECT_EQ(state.code, "");
    EXPECT_FALSE(state.error);
    EXPECT_TRUE(state.both);
    EXPECT_EQ(bothLabel(list, state.deviceId),
              "Also let Laptop reach folders shared on this computer");
    // An id that is not in the list falls back to a wording without a name.
    EXPECT_EQ(bothLabel(list, "gone"),
              "Also let that computer reach folders shared on this computer");

    // Nothing to choose as the form opens: nothing is chosen later on its own.
    PairingState empty;
    empty.startAdd({});
    EXPECT_EQ(empty.deviceId, "");
    empty.setCode("b4tw8-n3jpl");
    EXPECT_FALSE(empty.pairEnabled());
}

// The outcome is an optional error: a text means refused and keeps the form and its code for
// another try, while nullopt means paired, which closes the form and empties the code.
TEST(PairingModelTest, EnrolmentOutcomes) {
    PairingState state;
    state.startAdd({device("d1", "Study Mac")});
    state.setCode("b4tw8-n3jpl");
    state.submitted();
    EXPECT_FALSE(state.pairEnabled());
    state.enrolled("That code is not right or has expired.");
    EXPECT_TRUE(state.adding);
    EXPECT_EQ(state.code, "B4TW8-N3JPL");
    EXPECT_EQ(state.error, "That code is not right or has expired.");
    state.submitted();
    EXPECT_FALSE(state.error);
    state.enrolled(std::nullopt);
    EXPECT_FALSE(state.adding);
    EXPECT_EQ(state.code, "");
}

TEST(PairingModelTest, TheCodeShowsWhileTheEngineOffersItAndNeverComesBack) {
    PairingState state;
    state.inviteMade(InviteCode{"DEV42-PAIR7", 5000}, std::nullopt);
    EXPECT_FALSE(state.codeShown(peers(false))) << "hidden until a refresh reports it";
    // An inactive report drops the invite only after an active one has been seen. The same
    // peers(false) therefore changes nothing here but drops the code further down.
    state.peersChanged(peers(false));
    ASSERT_TRUE(state.invite) << "an older report before it was offered drops nothing";
    EXPECT_TRUE(state.codeShown(peers(true, 5000)));
    state.peersChanged(peers(true, 5000));
    // The expiry tells one offer from another: 9000 against the held 5000 means the active invite
    // is not this code.
    EXPECT_FALSE(state.codeShown(peers(true, 9000))) << "another code is offered";
    state.peersChanged(peers(false));
    EXPECT_FALSE(state.invite) << "used or expired: dropped";
    EXPECT_FALSE(state.codeShown(peers(true, 5000))) << "and it cannot show again";

    state.inviteMade(std::nullopt, "Not connected to the transfer service");
    EXPECT_EQ(state.inviteError, "Not connected to the transfer service");
    state.inviteMade(InviteCode{"NEW12-CODE3", 7000}, std::nullopt);
    EXPECT_FALSE(state.inviteError);
    // An active report without an expiry is accepted as a match for the held code, which expires
    // at 7000.
    EXPECT_TRUE(state.codeShown(peers(true)));
    // Cancelling drops the code on its own, even though the report still says active.
    state.inviteCancelled();
    EXPECT_FALSE(state.codeShown(peers(true)));
}

TEST(PairingModelTest, NetworkColourAndRemoveQuestion) {
    // Only the exact kind "open" gives the good colour. An empty kind and a capital O both fall to
    // the warning colour.
    EXPECT_EQ(networkColor({"open", "fine"}), Tokens::good);
    EXPECT_EQ(networkColor({"", "?"}), Tokens::warn);
    EXPECT_EQ(networkColor({"Open", "?"}), Tokens::warn);
    EXPECT_EQ(removePeerMessage("Study Mac"), "Remove \u201cStudy Mac\u201d?");
}

}  // namespace
}  // namespace omx
