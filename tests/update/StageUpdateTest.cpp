// Unpacking and checking a downloaded build in its stage folder, through the real helper
// program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <optional>

#include "TestFolders.h"
#include "install/BundleSignature.h"
#include "install/SelfUpdate.h"
#include "platform/Processes.h"
#include "support/FakeProcesses.h"
#include "support/TempHome.h"

namespace omx::test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using Kind = ZipEntry::Kind;

// The running copy (build 41, signed by the developer, trusting one release key) and the
// makings of a downloaded build 42.
struct StageFixture : ::testing::Test {
    // Signing helpers hand back something that tests true when they fail, so ASSERT_FALSE means
    // the signing worked.
    void SetUp() override {
        makeApplicationFolder(running, info("41"));
        ASSERT_FALSE(BundleSignature::sign(running, developer));
        addStageHelper(running);
        fs::create_directories(work);
    }

    // The version is taken as JSON rather than as a string so that a case can also put a bare
    // number there. The same release key is listed in the running copy and in the updates built
    // from this.
    json info(const json& version, const std::string& identifier = kIdentifier) const {
        return {{"CFBundleIdentifier", identifier},
                {"CFBundleVersion", version},
                {"OMXTrustedReleaseKeys", {BundleSignature::hex(release.publicKey)}}};
    }
    // Unsigned as it stands. The name matters later: zipOf uses the folder's own name as the top
    // folder inside the archive.
    fs::path updateFolder(const json& information, const std::string& name = "Ombrix") const {
        const auto folder = work / "src" / name;
        makeApplicationFolder(folder, information);
        return folder;
    }
    // Returns void because ASSERT macros need that. A failure leaves only this function, so the
    // caller carries on and has to look at HasFatalFailure itself. A null releasedBy leaves the
    // release signature out.
    static void signAndRelease(const fs::path& folder, const SigningKey& by,
                               const SigningKey* releasedBy) {
        ASSERT_FALSE(BundleSignature::sign(folder, by));
        if (releasedBy) {
            ASSERT_FALSE(BundleSignature::addReleaseSignature(folder, *releasedBy));
        }
    }
    // A build that passes every check when info("42") is given; refusal cases start from it and
    // spoil one thing.
    fs::path released(const json& information, const std::string& name = "Ombrix") const {
        const auto folder = updateFolder(information, name);
        signAndRelease(folder, developer, &release);
        return folder;
    }
    // Each call writes the same update.zip, so a test has one archive at a time.
    fs::path zip(const std::vector<ZipEntry>& entries) const {
        writeZip(work / "update.zip", entries);
        return work / "update.zip";
    }
    // The extra entries come after those of the folder and keep their order, which the link cases
    // need: the link has to be there before the file that is written through it.
    fs::path zipOf(const fs::path& folder, std::vector<ZipEntry> extra = {}) const {
        auto entries = entriesOf(folder, folder.filename().string());
        entries.insert(entries.end(), extra.begin(), extra.end());
        return zip(entries);
    }
    // Announces build 42 and goes through the overload without a process runner, so the helper in
    // the running copy is really run.
    std::variant<StagedUpdate, UpdateError> stage(const fs::path& archive) const {
        return SelfUpdate::stageUpdate(archive.string(), 42, running.string());
    }
    // Beside the running copy, with the announced build as its ending. The 42 has to agree with
    // the one in stage().
    fs::path stageFolder() const { return apps / ".Ombrix-update-42"; }

    // Members are initialised in the order they are declared, so home must stay first, and apps
    // ahead of running.
    TempHome home;
    fs::path apps = home.path() / "Apps";
    fs::path running = apps / "Ombrix";
    fs::path work = home.path() / "work";
    // Two separate keys, made anew for each test, let a case get the developer's signature wrong
    // while the release signature is right, and the other way round.
    SigningKey developer = BundleSignature::generateKey();
    SigningKey release = BundleSignature::generateKey();
};

// The archive is made by a function because the folders and keys it needs exist only once a
// fixture has been set up. GoogleTest also uses the name as part of the test's name, so it must be
// unique and hold no blanks or punctuation.
struct Refusal {
    std::string name;
    std::function<fs::path(StageFixture&)> archive;
    std::string message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Refusal. Without it a failing case would be printed as raw bytes.
void PrintTo(const Refusal& refusal, std::ostream* out) {
    *out << refusal.name;
}

class StageRefusal : public StageFixture, public ::testing::WithParamInterface<Refusal> {};

TEST_P(StageRefusal, RefusesWithItsTextAndRemovesTheStageFolder) {
    const auto archive = GetParam().archive(*this);
    // Building the archive can fail inside a helper, which ends only that helper. Going on would
    // let a half-made archive be refused and look like a pass.
    ASSERT_FALSE(HasFatalFailure());
    const auto outcome = stage(archive);
    ASSERT_TRUE(std::holds_alternative<UpdateError>(outcome));
    EXPECT_EQ(std::get<UpdateError>(outcome).message, GetParam().message);
    // symlink_status does not follow links, so a dangling link left in place of the stage still
    // counts as something left behind.
    EXPECT_FALSE(fs::exists(fs::symlink_status(stageFolder())));
    // Nothing was written outside the stage folder.
    EXPECT_EQ(namesIn(apps), std::vector<std::string>{"Ombrix"});
    // The entry "../escaped.txt" would land in Apps and "absolute.txt" in the home folder, so the
    // two listings together show either escape.
    EXPECT_EQ(namesIn(home.path()), (std::vector<std::string>{"Apps", "work"}));
}

// The change is made after both signatures and before zipping, so the archive carries intact
// signatures over contents that no longer match them.
fs::path changedAfterSigning(StageFixture& f, const std::function<void(const fs::path&)>& change) {
    const auto folder = f.released(f.info("42"));
    change(folder);
    return f.zipOf(folder);
}

// The version is set before signing, so both signatures hold and the version alone can cause the
// refusal. Reading it loosely as a number would turn " 42", "042", "42.0" and the JSON number 42
// into the announced 42; the cases using this want them refused.
fs::path versioned(StageFixture& f, const json& version) {
    return f.zipOf(f.released(f.info(version)));
}

// The cases run from unpacking through the application folder, the signature, the developer and
// the release key to the identifier and version. A case for a later check is sound in what the
// earlier ones look at, so that the expected message points at the check it is meant for.
const Refusal kRefusals[] = {
    {"NotAZip",
     [](StageFixture& f) {
         // Starts with the two letters that zip records start with, so looking at those alone
         // would not be enough to refuse it.
         writeFile(f.work / "update.zip", "PK but not really a zip");
         return f.work / "update.zip";
     },
     SelfUpdate::kNotUnpacked},
    {"NoArchive", [](StageFixture& f) { return f.work / "missing.zip"; }, SelfUpdate::kNotUnpacked},
    {"ArchiveIsAPipe",
     [](StageFixture& f) {
         ::mkfifo((f.work / "update.zip").c_str(), 0600);
         // Opening a pipe for reading normally blocks until somebody writes to it, so code that
         // simply opened the archive would hang here instead of refusing.
         return f.work / "update.zip";
     },
     SelfUpdate::kNotUnpacked},
    {"EntryWithDotDot",
     [](StageFixture& f) {
         // The rest of the archive is a valid released build, so this one entry has to be enough
         // for the refusal. Seen from the stage folder it names Apps/escaped.txt.
         return f.zipOf(f.released(f.info("42")), {{"../escaped.txt", Kind::file, "x"}});
     },
     SelfUpdate::kNotUnpacked},
    {"AbsoluteEntry",
     [](StageFixture& f) {
         // The absolute path points into the temporary home, where the listing at the end of the
         // test would show the file.
         return f.zipOf(f.released(f.info("42")),
                        {{(f.home.path() / "absolute.txt").string(), Kind::file, "x"}});
     },
     SelfUpdate::kNotUnpacked},
    {"LinkOutOfTheStage",
     [](StageFixture& f) {
         // From inside Ombrix the target climbs two levels, past the stage folder, to
         // Apps/outside. The second entry then tries to write through that link.
         return f.zipOf(f.released(f.info("42")), {{"Ombrix/escape", Kind::link, "../../outside"},
                                                   {"Ombrix/escape/planted.txt", Kind::file, "x"}});
     },
     SelfUpdate::kNotUnpacked},
    {"AbsoluteLink",
     [](StageFixture& f) {
         // Unlike the relative link above, this one leads to a folder that exists, so a file
         // written through it would really appear there.
         return f.zipOf(f.released(f.info("42")),
                        {{"Ombrix/home", Kind::link, f.home.path().string()},
                         {"Ombrix/home/planted.txt", Kind::file, "x"}});
     },
     SelfUpdate::kNotUnpacked},
    {"LinksLeadingOutTogether",
     [](StageFixture& f) {
         // Each link looks harmless by its text: "here" is the stage itself, and "here/.."
         // shortens to ".". Followed on disk, "here" leads to the stage and ".." from there to
         // Apps, so "parent" would lead out.
         return f.zipOf(f.released(f.info("42")),
                        {{"here", Kind::link, "."}, {"parent", Kind::link, "here/.."}});
     },
     SelfUpdate::kNotUnpacked},
    // In place of the stage, the link would make the running copy the staged one.
    {"StageReplacedByALinkToTheRunningCopy",
     [](StageFixture& f) {
         // "./" names the stage folder itself, and a link standing there would resolve its target
         // from Apps, where Ombrix is the running copy.
         return f.zip({{"./", Kind::link, "Ombrix"}});
     },
     SelfUpdate::kNotUnpacked},
    {"NoApplicationFolder",
     [](StageFixture& f) {
         // The folder has the right name but nothing of an application in it, so the name alone
         // must not count.
         return f.zip({{"Ombrix/", Kind::directory, "", 0755},
                       {"Ombrix/readme.txt", Kind::file, "x"},
                       {"notes.txt", Kind::file, "x"}});
     },
     SelfUpdate::kNoApp},
    {"Unsigned", [](StageFixture& f) { return f.zipOf(f.updateFolder(f.info("42"))); },
     SelfUpdate::kSignatureInvalid},
    {"ChangedFile",
     [](StageFixture& f) {
         return changedAfterSigning(
             f, [](const fs::path& app) { writeFile(app / "Resources" / "omx", "evil", 0755); });
     },
     SelfUpdate::kSignatureInvalid},
    {"ExtraFile",
     [](StageFixture& f) {
         // Every file that was signed is still intact here; a file the signature does not know
         // must be refused all the same.
         return changedAfterSigning(
             f, [](const fs::path& app) { writeFile(app / "PlugIns" / "extra", "x"); });
     },
     SelfUpdate::kSignatureInvalid},
    {"MissingFile",
     [](StageFixture& f) {
         return changedAfterSigning(f, [](const fs::path& app) { fs::remove(app / "OMXPanel"); });
     },
     SelfUpdate::kSignatureInvalid},
    {"SignedLinkOutOfTheApplication",
     [](StageFixture& f) {
         // The link is written into the manifest by hand and then created on disk, so manifest,
         // signatures and folder agree about it. Its target leaves the application but stays in
         // the stage, where notes.txt is unpacked too. Unpacking therefore has no reason to
         // refuse, and the signature check has to.
         const auto app = f.updateFolder(f.info("42"));
         SignatureError error;
         auto manifest = json::parse(*BundleSignature::manifest(app, error));
         manifest["files"].push_back(
             {{"path", "peek"}, {"type", "link"}, {"target", "../notes.txt"}});
         BundleSignature::signManifest(app, manifest.dump(2), f.developer);
         BundleSignature::addReleaseSignature(app, f.release);
         fs::create_symlink("../notes.txt", app / "peek");
         return f.zipOf(app, {{"notes.txt", Kind::file, "inside the stage"}});
     },
     SelfUpdate::kSignatureInvalid},
    {"OtherDeveloper",
     [](StageFixture& f) {
         // Valid in itself and released with the trusted key: a good release signature must not
         // make up for a different developer.
         const auto app = f.updateFolder(f.info("42"));
         const auto other = BundleSignature::generateKey();
         StageFixture::signAndRelease(app, other, &f.release);
         return f.zipOf(app);
     },
     SelfUpdate::kOtherDeveloper},
    {"UnsignedRunningCopy",
     [](StageFixture& f) {
         // The update is faultless; without a signature on the running copy there is no developer
         // to compare it with, and that counts as a different one.
         fs::remove_all(f.running / "Signature");
         return f.zipOf(f.released(f.info("42")));
     },
     SelfUpdate::kOtherDeveloper},
    {"NoReleaseSignature",
     [](StageFixture& f) {
         const auto app = f.updateFolder(f.info("42"));
         StageFixture::signAndRelease(app, f.developer, nullptr);
         return f.zipOf(app);
     },
     SelfUpdate::kNotNotarized},
    {"UntrustedReleaseKey",
     [](StageFixture& f) {
         // The release signature is present and properly made, but its key is not the one listed
         // under OMXTrustedReleaseKeys.
         const auto app = f.updateFolder(f.info("42"));
         const auto other = BundleSignature::generateKey();
         StageFixture::signAndRelease(app, f.developer, &other);
         return f.zipOf(app);
     },
     SelfUpdate::kNotNotarized},
    {"AnotherIdentifier",
     [](StageFixture& f) { return f.zipOf(f.released(f.info("42", "com.example.Other"))); },
     SelfUpdate::kNotOmbrix},
    {"NoIdentifier",
     [](StageFixture& f) {
         // Erased before signing, so the signature still covers the information as it is.
         auto information = f.info("42");
         information.erase("CFBundleIdentifier");
         return f.zipOf(f.released(information));
     },
     SelfUpdate::kNotOmbrix},
    {"VersionWithALeadingBlank", [](StageFixture& f) { return versioned(f, " 42"); },
     SelfUpdate::kNotAnnounced},
    {"VersionWithALeadingZero", [](StageFixture& f) { return versioned(f, "042"); },
     SelfUpdate::kNotAnnounced},
    {"VersionWithAFraction", [](StageFixture& f) { return versioned(f, "42.0"); },
     SelfUpdate::kNotAnnounced},
    {"VersionAsANumber", [](StageFixture& f) { return versioned(f, 42); },
     SelfUpdate::kNotAnnounced},
    {"AnotherVersion", [](StageFixture& f) { return versioned(f, "41"); },
     SelfUpdate::kNotAnnounced},
};

INSTANTIATE_TEST_SUITE_P(Archives, StageRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return info.param.name; });

TEST_F(StageFixture, StagesAValidBuildBesideTheApplication) {
    // The stage folder of the same build may still hold files from before; the listing below shows
    // that they were cleared and not mixed with the new ones.
    writeFile(stageFolder() / "left-over" / "file", "from an earlier try");
    const auto outcome = stage(zipOf(released(info("42"))));
    ASSERT_TRUE(std::holds_alternative<StagedUpdate>(outcome));
    EXPECT_EQ(std::get<StagedUpdate>(outcome),
              (StagedUpdate{(stageFolder() / "Ombrix").string(), false}));
    EXPECT_EQ(namesIn(stageFolder()), std::vector<std::string>{"Ombrix"});
    EXPECT_TRUE(BundleSignature::isValid(stageFolder() / "Ombrix"));
    // The mode has to survive zipping and unpacking, or the staged program could not be started.
    EXPECT_EQ(fs::status(stageFolder() / "Ombrix" / "OMXPanel").permissions(),
              static_cast<fs::perms>(0755));
}

// An old build, even one signed and released by us, is a downgrade: refused before its stage
// folder is touched or the helper runs.
TEST_F(StageFixture, ABuildThatIsNotNewerIsRefusedBeforeAnythingIsWritten) {
    // 3 is older than the running build 41, and 41 is the same build; neither counts as newer.
    for (const std::int64_t build : {3, 41}) {
        SCOPED_TRACE(build);
        // This local variable hides the fixture's stage(), which would announce 42 anyway, so
        // stageUpdate is called directly with the build in question.
        const auto stage = apps / (".Ombrix-update-" + std::to_string(build));
        writeFile(stage / "left-over", "untouched");
        const auto archive = zipOf(released(info(std::to_string(build))));
        const auto outcome = SelfUpdate::stageUpdate(archive.string(), build, running.string());
        ASSERT_TRUE(std::holds_alternative<UpdateError>(outcome));
        EXPECT_EQ(std::get<UpdateError>(outcome).message, SelfUpdate::kNotNewer);
        // The leftover is still there, whereas staging a valid build clears it: the refusal came
        // before the folder was touched.
        EXPECT_EQ(namesIn(stage), std::vector<std::string>{"left-over"});
        // Lets the second round build from an empty source folder instead of over the signed one
        // of the first.
        fs::remove_all(stage);
        fs::remove_all(work / "src");
    }
}

TEST_F(StageFixture, StagesTheFirstApplicationFolderInSortedOrder) {
    // Ombrix-b comes first in the archive but is unsigned, so choosing by archive order would end
    // in a refusal. Ombrix-a is the released one and sorts first.
    auto entries = entriesOf(updateFolder(info("42"), "Ombrix-b"), "Ombrix-b");
    const auto first = entriesOf(released(info("42"), "Ombrix-a"), "Ombrix-a");
    entries.insert(entries.end(), first.begin(), first.end());
    // "0-docs" sorts before both, which shows that a folder without an application is passed over
    // and does not end the search.
    entries.push_back({"0-docs/readme.txt", Kind::file, "not an application folder"});
    const auto outcome = stage(zip(entries));
    ASSERT_TRUE(std::holds_alternative<StagedUpdate>(outcome));
    EXPECT_EQ(std::get<StagedUpdate>(outcome).app, (stageFolder() / "Ombrix-a").string());
}

TEST_F(StageFixture, AsksTheRunningCopysHelperAndReadsItsTeam) {
    FakeProcesses processes;
    // The fake answers in place of the helper, so update.zip need not exist. The refusal word is
    // what has to be turned into the message for the user.
    processes.runAnswer = [](const FakeProcesses::Call&) {
        return ProcessOutput{1, "{\"refused\":\"not-released\"}\n"};
    };
    const auto outcome =
        SelfUpdate::stageUpdate(processes, (work / "update.zip").string(), 42, running.string());
    EXPECT_EQ(outcome,
              (std::variant<StagedUpdate, UpdateError>(UpdateError{SelfUpdate::kNotNotarized})));
    ASSERT_EQ(processes.runs.size(), 1u);
    // The helper is taken from the running copy, never from the download, and gets the archive,
    // the stage folder, the build and the running copy in this order.
    EXPECT_EQ(processes.runs[0],
              (FakeProcesses::Call{(running / "Resources" / "omx-stage").string(),
                                   {"stage", (work / "update.zip").string(), stageFolder().string(),
                                    "42", running.string()}}));
    EXPECT_FALSE(fs::exists(stageFolder()));

    PosixProcesses real;
    EXPECT_EQ(SelfUpdate::teamID(real, builtStageHelper(), running.string()),
              BundleSignature::keyId(developer.publicKey));
    // An unsigned folder gives "not set", while a signature that cannot be read gives no answer at
    // all. The order counts, since the next line puts the broken signature into this same folder.
    EXPECT_EQ(SelfUpdate::teamID(real, builtStageHelper(), work.string()), "not set");
    writeFile(work / "Signature" / "Signature.json", "{not json");
    EXPECT_EQ(SelfUpdate::teamID(real, builtStageHelper(), work.string()), std::nullopt);
}

// Whatever goes wrong with the helper, nothing is staged and the stage folder goes.
TEST_F(StageFixture, AHelperThatFailsOrAnswersOddlyStagesNothing) {
    // The path a correct answer would name, so that a case using it is wrong in one other respect
    // only.
    const auto app = (stageFolder() / "Ombrix").string();
    // No output stands for a helper that could not be started. In the last case both the status
    // and the line are right, but the fake has created nothing on disk, so the answer alone must
    // not be believed.
    const struct {
        std::string name;
        std::optional<ProcessOutput> output;
        std::string message;
    } cases[] = {
        {"cannot be started", std::nullopt, SelfUpdate::kHelperMissing},
        {"crashed", ProcessOutput{-1, ""}, SelfUpdate::kNotChecked},
        {"not JSON", ProcessOutput{0, "staged\n"}, SelfUpdate::kNotChecked},
        {"two lines", ProcessOutput{0, "{\"staged\":\"" + app + "\"}\n{}\n"},
         SelfUpdate::kNotChecked},
        {"unknown refusal", ProcessOutput{1, "{\"refused\":\"bored\"}\n"}, SelfUpdate::kNotChecked},
        {"staged outside the stage",
         ProcessOutput{0, "{\"staged\":\"" + running.string() + "\"}\n"}, SelfUpdate::kNotChecked},
        {"staged with a failing status", ProcessOutput{1, "{\"staged\":\"" + app + "\"}\n"},
         SelfUpdate::kNotChecked},
        {"staged but missing", ProcessOutput{0, "{\"staged\":\"" + app + "\"}\n"},
         SelfUpdate::kNotChecked},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        FakeProcesses processes;
        // A whole case, not a structured binding: clang 14 cannot capture a binding.
        processes.runAnswer = [&testCase](const FakeProcesses::Call&) { return testCase.output; };
        const auto outcome =
            SelfUpdate::stageUpdate(processes, "/nowhere.zip", 42, running.string());
        EXPECT_EQ(outcome,
                  (std::variant<StagedUpdate, UpdateError>(UpdateError{testCase.message})));
        EXPECT_FALSE(fs::exists(stageFolder()));
    }

    // With the helper gone the message is the same as when it cannot be started, but here no start
    // is even tried, as the empty list of runs shows.
    fs::remove(running / "Resources" / "omx-stage");
    FakeProcesses processes;
    EXPECT_EQ(SelfUpdate::stageUpdate(processes, "/nowhere.zip", 42, running.string()),
              (std::variant<StagedUpdate, UpdateError>(UpdateError{SelfUpdate::kHelperMissing})));
    EXPECT_TRUE(processes.runs.empty());
    EXPECT_FALSE(fs::exists(stageFolder()));
}

// The archive and signature libraries (and what they bring) are the helper's alone.
TEST(ApplicationProgram, MapsNeitherTheArchiveNorTheSignatureLibrary) {
    const char* built = std::getenv("OMX_TEST_APP_DIR");
    ASSERT_NE(built, nullptr);
    PosixProcesses processes;
    // ldd also lists the libraries that other libraries pull in, so an indirect dependency shows
    // up too. EXPECT is used because ASSERT cannot stand in a lambda that returns a value; after a
    // failure the empty text finds nothing, but the test has already failed.
    const auto libraries = [&](const fs::path& program) {
        const auto output = processes.run("/usr/bin/ldd", {program.string()});
        EXPECT_TRUE(output && output->exitStatus == 0) << program;
        return output ? output->standardOutput : "";
    };
    const auto application = libraries(fs::path(built) / "OMXPanel");
    for (const char* library : {"libarchive", "libsodium", "libxml2", "libnettle"}) {
        EXPECT_EQ(application.find(library), std::string::npos) << library;
    }
    // The counterpart to the search above: it shows that these names do turn up in ldd's output
    // when a program uses the libraries.
    const auto helper = libraries(builtStageHelper());
    EXPECT_NE(helper.find("libarchive"), std::string::npos);
    EXPECT_NE(helper.find("libsodium"), std::string::npos);
}

TEST(InstalledCopy, IsNeitherMountedNorBuiltNorADevelopmentBuild) {
    TempHome home;
    const auto installed = home.path() / "Applications" / "Ombrix";
    makeApplicationFolder(installed, {{"CFBundleIdentifier", kIdentifier}});
    EXPECT_TRUE(SelfUpdate::isInstalledCopy(installed.string()));
    // Refused for where they lie: a mounted volume, a translocated copy and two build folders.
    for (const char* path :
         {"/Volumes/Ombrix/Ombrix", "/private/var/folders/AppTranslocation/1/Ombrix",
          "/home/me/OMX_Builds/Ombrix", "/home/me/src/.build/Ombrix"}) {
        EXPECT_FALSE(SelfUpdate::isInstalledCopy(path)) << path;
    }
    // This replaces the whole Info.json, identifier included, so the answer depends on the
    // development flag and not on the identifier. A flag that is present but false counts like a
    // missing one.
    writeFile(installed / "Info.json", json{{"OMXDevelopmentBuild", false}}.dump());
    EXPECT_TRUE(SelfUpdate::isInstalledCopy(installed.string()));
    writeFile(installed / "Info.json", json{{"OMXDevelopmentBuild", true}}.dump());
    EXPECT_FALSE(SelfUpdate::isInstalledCopy(installed.string()));
    // The application folder the build makes.
    const char* built = std::getenv("OMX_TEST_APP_DIR");
    ASSERT_NE(built, nullptr);
    EXPECT_FALSE(SelfUpdate::isInstalledCopy(built));
}

TEST(InstalledCopy, RemovingAStageTakesOnlyAStageFolder) {
    TempHome home;
    const auto stage = home.path() / ".Ombrix-update-42";
    writeFile(stage / "Ombrix" / "Info.json", "{}");
    writeFile(home.path() / "Ombrix" / "Info.json", "{}");
    // removeStage is given the application's path and removes the folder around it. Here that is
    // the home folder, which is no stage, so nothing may go; the second call names a copy inside a
    // stage, and the whole stage goes.
    SelfUpdate::removeStage((home.path() / "Ombrix").string());
    EXPECT_TRUE(fs::exists(home.path() / "Ombrix" / "Info.json"));
    SelfUpdate::removeStage((stage / "Ombrix").string());
    EXPECT_FALSE(fs::exists(stage));
}

}  // namespace
}  // namespace omx::test
