// The signed manifest of an application folder, its checks and the signing tool.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "TestFolders.h"
#include "install/BundleSignature.h"
#include "support/ChildProcess.h"
#include "support/TempHome.h"

namespace omx::test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Each test starts from a freshly made folder signed with a new developer key. The home is
// declared before the folder path because the path is derived from it.
class SignedFolder : public ::testing::Test {
protected:
    void SetUp() override {
        makeApplicationFolder(app, {{"CFBundleIdentifier", kIdentifier}, {"CFBundleVersion", "7"}});
        // The signing calls return a value that tests false on success, hence ASSERT_FALSE around
        // them throughout.
        ASSERT_FALSE(BundleSignature::sign(app, developer));
    }

    TempHome home;
    fs::path app = home.path() / "Ombrix";
    SigningKey developer = BundleSignature::generateKey();
};

TEST_F(SignedFolder, VerifiesAndNamesTheSigningKeyAsItsTeam) {
    EXPECT_TRUE(BundleSignature::isValid(app));
    EXPECT_EQ(BundleSignature::teamID(app), BundleSignature::keyId(developer.publicKey));
    EXPECT_EQ(BundleSignature::keyId(developer.publicKey).size(), 16u);

    // Signing again with another key replaces the team but leaves the folder valid: validity says
    // the contents match the signature, not who signed them.
    const auto other = BundleSignature::generateKey();
    ASSERT_FALSE(BundleSignature::sign(app, other));
    EXPECT_TRUE(BundleSignature::isValid(app));
    EXPECT_NE(BundleSignature::teamID(app), BundleSignature::keyId(developer.publicKey));
}

TEST_F(SignedFolder, AnUnsignedFolderHasNoTeamAndIsNotValid) {
    fs::remove_all(app / "Signature");
    EXPECT_FALSE(BundleSignature::isValid(app));
    EXPECT_EQ(BundleSignature::teamID(app), "not set");

    // A signature file that exists but cannot be parsed gives no team at all, which callers can
    // tell apart from the "not set" of an unsigned folder.
    writeFile(app / "Signature" / "Signature.json", "{not json");
    EXPECT_EQ(BundleSignature::teamID(app), std::nullopt);
}

// Each change after signing makes the folder invalid: the files on disk must be exactly the
// manifest's, and the manifest exactly what was signed.
TEST_F(SignedFolder, AnyChangeAfterSigningMakesItInvalid) {
    // The changes capture by reference and run later, one at a time, each on a restored copy of
    // the folder.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"changed content",
         [&] { writeFile(app / "Resources" / "omx", "#!/bin/sh\nexit 1\n", 0755); }},
        {"extra file", [&] { writeFile(app / "PlugIns" / "extra", "x"); }},
        {"extra empty folder", [&] { fs::create_directory(app / "PlugIns" / "more"); }},
        {"extra file in the signature's folder", [&] { writeFile(app / "Signature" / "x", ""); }},
        {"missing file", [&] { fs::remove(app / "Resources" / "omx"); }},
        {"missing folder", [&] { fs::remove(app / "PlugIns"); }},
        {"changed mode", [&] { fs::permissions(app / "OMXPanel", static_cast<fs::perms>(0700)); }},
        {"retargeted link",
         [&] {
             // The new target is inside the folder, so the link is refused for differing from the
             // manifest, not for leading out.
             fs::remove(app / "Resources" / "guide");
             fs::create_symlink("omx", app / "Resources" / "guide");
         }},
        {"file made a link",
         [&] {
             fs::remove(app / "Resources" / "omx");
             fs::create_symlink("guide", app / "Resources" / "omx");
         }},
        {"edited manifest",
         [&] {
             auto text = readFile(app / "Signature" / "Manifest.json");
             // A space before the last character leaves the JSON's meaning as it was, so only a
             // check over the exact bytes notices it.
             text.insert(text.size() - 1, " ");
             writeFile(app / "Signature" / "Manifest.json", text);
         }},
        {"manifest made a link",
         [&] {
             // Reading through the link still gives the signed bytes, so comparing content alone
             // would accept this; the manifest has to be a regular file.
             fs::rename(app / "Signature" / "Manifest.json", home.path() / "Manifest.json");
             fs::create_symlink(home.path() / "Manifest.json", app / "Signature" / "Manifest.json");
         }},
    };
    const fs::path pristine = home.path() / "pristine";
    // Without copy_symlinks the copy would follow the links and store their targets as plain
    // files, and the restored folder would no longer match its manifest.
    fs::copy(app, pristine, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // Restoring the folder keeps changes from adding up, and the check before change() shows
        // that the failure after it comes from that change alone.
        fs::remove_all(app);
        fs::remove(home.path() / "Manifest.json");
        fs::copy(pristine, app, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        ASSERT_TRUE(BundleSignature::isValid(app));
        change();
        EXPECT_FALSE(BundleSignature::isValid(app));
    }
}

TEST_F(SignedFolder, LinksLeadingOutOfTheFolderAreNeitherSignedNorValid) {
    writeFile(home.path() / "outside.txt", "secret");
    const std::vector<std::pair<std::string, std::string>> links = {
        {"up", "../outside.txt"},
        {"absolute", (home.path() / "outside.txt").string()},
        {"deep", "Resources/../../outside.txt"},
    };
    for (const auto& [name, target] : links) {
        SCOPED_TRACE(name);
        fs::create_symlink(target, app / name);
        SignatureError error;
        EXPECT_FALSE(BundleSignature::manifest(app, error));
        EXPECT_NE(error.message.find("leads out of the folder"), std::string::npos);
        // Each link is removed again so that the next one is the only cause of its error.
        fs::remove(app / name);
    }

    // Each link stays inside by itself; through one another they lead out.
    fs::create_symlink(".", app / "here");
    // By text alone "here/.." shortens to the folder itself. On disk "here" resolves to the folder
    // and ".." then steps to its parent, so the check has to follow links rather than tidy the
    // path.
    fs::create_symlink("here/..", app / "parent");
    SignatureError error;
    EXPECT_FALSE(BundleSignature::manifest(app, error));

    // Even a signed manifest that lists such a link is not valid.
    fs::remove(app / "parent");
    fs::create_symlink("../outside.txt", app / "up");
    fs::remove(app / "here");
    // The link is added to the manifest by hand and the text signed as given, because building a
    // manifest from the folder refuses such a link. Signature and file list now both agree with
    // the disk, which leaves the link's target as the reason for refusal.
    auto manifest = json::parse(readFile(app / "Signature" / "Manifest.json"));
    manifest["files"].push_back({{"path", "up"}, {"type", "link"}, {"target", "../outside.txt"}});
    ASSERT_FALSE(BundleSignature::signManifest(app, manifest.dump(2), developer));
    EXPECT_FALSE(BundleSignature::isValid(app));
}

// The release signature is a second one beside the developer's: it is judged against the caller's
// list of hex public keys, and adding it keeps the folder valid. An empty list accepts no key.
TEST_F(SignedFolder, IsReleasedOnlyByATrustedKeyOverTheSignedManifest) {
    const auto release = BundleSignature::generateKey();
    const std::vector<std::string> trusted{BundleSignature::hex(release.publicKey)};
    EXPECT_FALSE(BundleSignature::isReleased(app, trusted));

    ASSERT_FALSE(BundleSignature::addReleaseSignature(app, release));
    EXPECT_TRUE(BundleSignature::isReleased(app, trusted));
    EXPECT_TRUE(BundleSignature::isValid(app));
    EXPECT_FALSE(BundleSignature::isReleased(app, {}));
    EXPECT_FALSE(BundleSignature::isReleased(
        app, {BundleSignature::hex(BundleSignature::generateKey().publicKey)}));

    // A new manifest needs a new release signature.
    writeFile(app / "PlugIns" / "extension", "x");
    // The folder is signed again after the change, so it is the release signature that no longer
    // fits, not the developer's.
    ASSERT_FALSE(BundleSignature::sign(app, developer));
    EXPECT_FALSE(BundleSignature::isReleased(app, trusted));

    // A release signature copied from another manifest does not verify.
    auto signature = json::parse(readFile(app / "Signature" / "Signature.json"));
    const fs::path other = home.path() / "Other";
    makeApplicationFolder(other, {{"CFBundleIdentifier", kIdentifier}});
    ASSERT_FALSE(BundleSignature::sign(other, developer));
    ASSERT_FALSE(BundleSignature::addReleaseSignature(other, release));
    const auto released = json::parse(readFile(other / "Signature" / "Signature.json"));
    // Key and signature are copied together and the key is on the list, so the refusal must come
    // from the signature covering the other folder's manifest.
    signature["releaseKey"] = released["releaseKey"];
    signature["releaseSignature"] = released["releaseSignature"];
    writeFile(app / "Signature" / "Signature.json", signature.dump());
    EXPECT_FALSE(BundleSignature::isReleased(app, trusted));
}

// Runs a program to its end; argv includes the program's own name. A child that yields no exit
// code, for example when the wait fails, gives -1, which matches neither the 0 nor the 1 expected
// below.
int exitCode(const std::string& program, std::vector<std::string> argv) {
    ChildProcess child(program, std::move(argv));
    const auto exit = child.waitExit();
    return exit && exit->code ? *exit->code : -1;
}

// Takes the command-line tools through the whole path in separate processes, then reads the
// results back with the library to show that both agree on key files and signatures.
TEST(SigningTool, MakesKeysAndSignsAFolderThatTheVerifierAccepts) {
    TempHome home;
    const fs::path app = home.path() / "Ombrix";
    makeApplicationFolder(app, {{"CFBundleIdentifier", kIdentifier}});
    const std::string sign = OMX_TEST_SIGN_TOOL;
    const std::string verify = OMX_TEST_VERIFIER;
    const auto secret = (home.path() / "developer.key").string();
    const auto pub = (home.path() / "developer.pub").string();

    ASSERT_EQ(exitCode(sign, {"omx-sign", "keygen", secret, pub}), 0);
    struct stat status {};
    ASSERT_EQ(::stat(secret.c_str(), &status), 0);
    // The mask drops the file type bits, leaving the permissions: read and write for the owner
    // only.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // An existing key is never overwritten.
    EXPECT_EQ(exitCode(sign, {"omx-sign", "keygen", secret, pub + ".2"}), 1);

    // The verifier must first refuse the unsigned folder, or its success after signing would prove
    // nothing.
    EXPECT_EQ(exitCode(verify, {"omx-verify", app.string()}), 1);
    ASSERT_EQ(exitCode(sign, {"omx-sign", "sign", secret, app.string()}), 0);
    EXPECT_EQ(exitCode(verify, {"omx-verify", app.string()}), 0);
    // The same key serves as developer and release key here, so one key file answers both checks
    // below.
    ASSERT_EQ(exitCode(sign, {"omx-sign", "release", secret, app.string()}), 0);
    const auto key = BundleSignature::readSecretKeyFile(secret);
    ASSERT_TRUE(key);
    // The public key file holds the key in hex followed by a newline.
    EXPECT_EQ(BundleSignature::hex(key->publicKey) + "\n", readFile(pub));
    EXPECT_TRUE(BundleSignature::isReleased(app, {BundleSignature::hex(key->publicKey)}));
    EXPECT_EQ(BundleSignature::teamID(app), BundleSignature::keyId(key->publicKey));

    writeFile(app / "PlugIns" / "extra", "x");
    EXPECT_EQ(exitCode(verify, {"omx-verify", app.string()}), 1);
    // A public key file given in place of the secret one must make the tool fail.
    EXPECT_EQ(exitCode(sign, {"omx-sign", "sign", pub, app.string()}), 1);
}

}  // namespace
}  // namespace omx::test
