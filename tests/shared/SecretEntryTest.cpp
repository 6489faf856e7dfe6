/*
 * Follows a new PIN or password from typing to acceptance, without widgets or an engine. Entering
 * a value gives back a check to put to the engine, or nothing, and the tests play the engine by
 * handing answer() a reason for refusal or nullopt. A PIN is checked after its first entry and
 * then compared with a second one, while a password is checked as soon as both fields agree.
 * secret() stays empty until the whole course is done, and an answer counts only if it fits what
 * is typed at that moment.
 */
#include <gtest/gtest.h>

#include "shared/SecretEntry.h"

namespace omx {
namespace {

using Status = NewSecretEntry::Status;

// A PIN whose first entry the engine took.
NewSecretEntry confirmingPin(const std::string& pin) {
    NewSecretEntry entry("pin");
    entry.setPinFirst(pin);
    const auto check = entry.pinEntered();
    EXPECT_TRUE(check.has_value());
    // nullopt means the engine has no objection, which moves the entry on to its second step.
    EXPECT_TRUE(entry.answer(*check, std::nullopt));
    return entry;
}

TEST(SecretEntryTest, PinSteps) {
    struct Case {
        const char* name;
        std::optional<std::string> reason;  // the engine's answer to the first entry
        std::string again;                  // second entry, when reached
        std::string first;
        bool confirming;
        std::string secret;
        Status status;
    };
    // The first entry is "135790" in all the rows; they differ in the engine's answer and in the
    // second entry. "135791" is off by its last digit alone.
    const Case cases[] = {
        {"refused: reason shown, first emptied",
         "That PIN is too easy to guess.",
         "",
         "",
         false,
         "",
         {Status::Kind::problem, "That PIN is too easy to guess."}},
        {"taken: the second entry is awaited", std::nullopt, "", "135790", true, "", {}},
        {"second differs: only it is emptied",
         std::nullopt,
         "135791",
         "135790",
         true,
         "",
         {Status::Kind::problem, SecretText::pinMismatch}},
        {"second agrees: accepted",
         std::nullopt,
         "135790",
         "135790",
         true,
         "135790",
         {Status::Kind::accepted, SecretText::pinAccepted}},
    };
    for (const auto& c : cases) {
        NewSecretEntry entry("pin");
        entry.setPinFirst("135790");
        const auto check = entry.pinEntered();
        ASSERT_EQ(check, (SecretCheck{"pin", "135790"})) << c.name;
        // True says that the answer was used, not that the PIN was good: the row with a refusal
        // expects it too.
        EXPECT_TRUE(entry.answer(*check, c.reason)) << c.name;
        // An empty value stands for a second step that is not reached. setPinAgain() stores the
        // digits and pinConfirmed() then compares them.
        if (!c.again.empty()) {
            entry.setPinAgain(c.again);
            entry.pinConfirmed();
        }
        EXPECT_EQ(entry.first(), c.first) << c.name;
        // A mismatch empties the second entry; an accepted one keeps it.
        EXPECT_EQ(entry.again(), c.secret.empty() ? "" : c.again) << c.name;
        // Still true after acceptance, so confirming() alone does not tell whether a secret is
        // ready.
        EXPECT_EQ(entry.confirming(), c.confirming) << c.name;
        EXPECT_EQ(entry.secret(), c.secret) << c.name;
        EXPECT_EQ(entry.status(), c.status) << c.name;
    }
}

TEST(SecretEntryTest, AMismatchedSecondPinIsTypedAgainWithoutAnotherCheck) {
    NewSecretEntry entry = confirmingPin("135790");
    entry.setPinAgain("000000");
    entry.pinConfirmed();
    // Nothing to ask the engine again: the first entry stands.
    EXPECT_FALSE(entry.pinEntered().has_value());
    entry.setPinAgain("135790");
    entry.pinConfirmed();
    // The second try is accepted without a new answer(), since the engine's approval of the first
    // entry still holds.
    EXPECT_EQ(entry.secret(), "135790");
    EXPECT_FALSE(entry.problem().has_value());
}

TEST(SecretEntryTest, APinAnswerForAnEditedOrResetEntryIsDropped) {
    NewSecretEntry edited("pin");
    edited.setPinFirst("135790");
    const auto asked = edited.pinEntered();
    // One digit is deleted while the check for "135790" is out, so the answer no longer fits and
    // its reason must not appear beside "13579".
    edited.setPinFirst("13579");
    EXPECT_FALSE(edited.answer(*asked, "Too easy"));
    EXPECT_FALSE(edited.problem().has_value());
    EXPECT_EQ(edited.first(), "13579");

    NewSecretEntry switched("pin");
    switched.setPinFirst("135790");
    const auto before = switched.pinEntered();
    // A change of kind empties the entry, so a late approval must not bring up the second step of
    // a PIN.
    switched.setKind("password");
    EXPECT_FALSE(switched.answer(*before, std::nullopt));
    EXPECT_FALSE(switched.confirming());
}

TEST(SecretEntryTest, EveryWayBackStartsOver) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*undo)(NewSecretEntry&);
    };
    const Case cases[] = {
        {"a change of kind", [](NewSecretEntry& e) { e.setKind("password"); }},
        {"start again or a different PIN", [](NewSecretEntry& e) { e.reset(); }},
    };
    for (const auto& c : cases) {
        NewSecretEntry entry = confirmingPin("135790");
        entry.setPinAgain("135790");
        entry.pinConfirmed();
        // The undo has to start from an accepted secret, or the empty values below would prove
        // nothing.
        ASSERT_EQ(entry.secret(), "135790");
        c.undo(entry);
        EXPECT_EQ(entry.secret(), "") << c.name;
        EXPECT_EQ(entry.first(), "") << c.name;
        EXPECT_FALSE(entry.confirming()) << c.name;
        EXPECT_FALSE(entry.problem().has_value()) << c.name;
    }
    // Choosing the kind already chosen keeps what was typed.
    NewSecretEntry same = confirmingPin("135790");
    same.setKind("pin");
    EXPECT_TRUE(same.confirming());
}

TEST(SecretEntryTest, PasswordEdits) {
    struct Case {
        const char* name;
        std::string first;
        std::string again;
        bool asks;
        std::optional<std::string> problem;
    };
    const Case cases[] = {
        {"one empty: no line", "long enough", "", false, std::nullopt},
        {"different: mismatch", "long enough", "long enougH", false, SecretText::passwordMismatch},
        {"equal: asked", "long enough", "long enough", true, std::nullopt},
    };
    for (const auto& c : cases) {
        NewSecretEntry entry("password");
        // Both fields are handed over together. The mismatch row differs only in the case of its
        // last letter, so the comparison heeds case.
        const auto check = entry.passwordEdited(c.first, c.again);
        EXPECT_EQ(check.has_value(), c.asks) << c.name;
        if (check) {
            EXPECT_EQ(*check, (SecretCheck{"password", c.first})) << c.name;
        }
        EXPECT_EQ(entry.problem(), c.problem) << c.name;
        // Empty even when both fields agree, since no answer has been given yet.
        EXPECT_EQ(entry.secret(), "") << c.name;
    }
}

TEST(SecretEntryTest, APasswordAnswerCountsOnlyForTheValueStillTyped) {
    NewSecretEntry entry("password");
    const auto first = entry.passwordEdited("long enough", "long enough");
    // A character deleted while the check runs voids its answer.
    EXPECT_FALSE(entry.passwordEdited("long enoug", "long enough").has_value());
    EXPECT_FALSE(entry.answer(*first, std::nullopt));
    EXPECT_EQ(entry.secret(), "");
    // Back to the value asked about: the earlier answer counts again.
    EXPECT_TRUE(entry.passwordEdited("long enough", "long enough").has_value());
    // The check from the first edit is used again here. It is matched by its kind and value, not
    // by which request it belonged to, so going back to the same text makes it good.
    EXPECT_TRUE(entry.answer(*first, std::nullopt));
    EXPECT_EQ(entry.secret(), "long enough");
    EXPECT_EQ(entry.status(), (Status{Status::Kind::accepted, SecretText::passwordAccepted}));
    // A refusal keeps both fields; any keystroke empties an accepted value.
    entry.passwordEdited("long enough!", "long enough!");
    // The accepted value goes at the first edit, before any new answer, so a caller cannot pick up
    // a password that is no longer in the fields.
    EXPECT_EQ(entry.secret(), "");
    EXPECT_TRUE(entry.answer({"password", "long enough!"}, "Too common"));
    EXPECT_EQ(entry.problem(), "Too common");
    EXPECT_EQ(entry.first(), "long enough!");
    // Emptying one field clears the line.
    entry.passwordEdited("", "long enough!");
    EXPECT_FALSE(entry.problem().has_value());
}

}  // namespace
}  // namespace omx
