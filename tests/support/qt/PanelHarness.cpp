/*
 * Runs the panel offscreen on a fake clock: the constructor picks the link, creates the store on
 * it and wires both clock and fakes into the context, from which build() makes the view. Engine
 * events enter through the fake link and reach the widgets once settle() has drained the clock and
 * Qt's posted events. What the panel asks of its surroundings lands in plain counters and flags
 * for tests to read. Anything that draws or rescales needs build() first.
 */
#include "support/qt/PanelHarness.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "store/EngineLink.h"
#include "support/qt/WidgetTesting.h"

namespace omx::test {

PanelHarness::PanelHarness(LinkFactory makeLink, std::filesystem::path applicationPath) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The mode was chosen on an earlier run: the first-run card shows only where a test asks.
    defaults.setBoolean("omx.simpleMode", false);
    std::shared_ptr<EngineLink> used = makeLink ? makeLink(clock) : nullptr;
    // A factory that returns null also falls back to the fake. With any other link the member
    // stays null, so connect(), disconnect() and event() must not be called.
    if (!used) {
        link = std::make_shared<FakeEngineLink>(&clock);
        used = link;
    }
    store = PanelStore::create(services(used, std::move(applicationPath)));
    context = std::make_unique<PanelContext>(
        PanelContext{.store = *store,
                     .scheduler = clock,
                     .dialogs = dialogs,
                     .defaults = defaults,
                     .startService = [this] { ++serviceStarts; },
                     .loginItem = {[this] { return loginOn; },
                                   [this](bool on) {
                                       // The list keeps repeated requests too: on, on, off leaves
                                       // three entries here and loginOn false.
                                       loginSets.push_back(on);
                                       loginOn = on;
                                   }},
                     .finderExtension = {.restartFinder = [this] { ++finderRestarts; },
                                         .turnOn = nullptr,
                                         .snooze = nullptr},
                     .info = {{"CFBundleShortVersionString", "0.1.0"},
                              {"CFBundleVersion", "1"},
                              {"OMXBuildInfo", "2026-01-15 test"},
                              {"OMXInviteSenderAddress", "invitations@ombrix.invalid"}},
                     .animate = false,
                     .pasteboard = &pasteboard});
    clock.drain();
}

PanelHarness::LinkFactory PanelHarness::clientLink(std::filesystem::path socket,
                                                   std::shared_ptr<ControlClient>& client) {
    // The client is captured by reference and assigned when the harness constructor runs the
    // factory, so the caller's pointer must already exist then and outlive that call.
    return [socket = std::move(socket), &client](Scheduler& scheduler) {
        ControlClient::Options options;
        // The requested delay is ignored: a wait of 5 seconds also takes 10 ms of real time.
        options.sleep = [](Millis) { std::this_thread::sleep_for(std::chrono::milliseconds(10)); };
        client = ControlClient::create(socket.string(), scheduler, options);
        return std::make_shared<ClientLink>(client);
    };
}

bool PanelHarness::until(const std::function<bool()>& predicate) {
    // Settling before each check lets the predicate look at widgets as well as the store.
    return clock.runUntil([&] {
        settle();
        return predicate();
    });
}

PanelHarness::~PanelHarness() {
    // The view goes first, while the style and context it was built on still exist; the drain then
    // runs queued work before the members are destroyed.
    view_.reset();
    clock.drain();
}

PanelHarness::Json PanelHarness::fixture(const std::string& record) {
    const char* folder = std::getenv("OMX_TEST_FIXTURES");
    if (!folder) return Json::object();
    std::ifstream in(std::string(folder) + "/" + record + ".json");
    std::stringstream text;
    text << in.rdbuf();
    // Parsing without exceptions turns bad or missing text into a discarded value, which fails the
    // object test below and gives null. An unset folder variable gives an empty object instead.
    const Json file = Json::parse(text.str(), nullptr, false);
    if (!file.is_object() || !file.contains("valid") || file["valid"].empty()) return {};
    return file["valid"][0];
}

PanelView& PanelHarness::build(double scale, ColorScheme scheme, double logicalHeight) {
    // The old view was built on the current style, so it must be gone before the style is replaced
    // below.
    view_.reset();
    PanelView::Frame frame{[this] { return pinned; },
                           [this](bool value) {
                               pinned = value;
                               // No view is held until its constructor has returned, so a pin
                               // change during construction only sets the flag.
                               if (view_) view_->refreshPin();
                           },
                           [this] { ++quits; }, [this] { ++closes; }};
    logicalHeight_ = logicalHeight;
    style_ = std::make_unique<ViewStyle>(scale, scheme, pinnedFonts());
    view_ = std::make_unique<PanelView>(*context, *style_, PanelMetrics{scale, logicalHeight},
                                        std::move(frame));
    view_->setAttribute(Qt::WA_DontShowOnScreen);
    view_->show();
    settle();
    return *view_;
}

void PanelHarness::rescale(double scale) {
    style_->apply(view_.get(), scale, style_->scheme());
    view_->setMetrics(PanelMetrics{scale, logicalHeight_});
    settle();
}

void PanelHarness::connect() {
    link->connection(true);
    // An engine answers at once with the account's state; this one has no account yet.
    link->event({{"type", "hub"}, {"status", {{"configured", false}}}});
    settle();
}

void PanelHarness::disconnect() {
    link->connection(false);
    settle();
}

void PanelHarness::event(const Json& event) {
    link->event(event);
    settle();
}

void PanelHarness::snapshot(const Json& hub, const Json& stats, const Json& transfers) {
    event({{"type", "snapshot"}, {"hub", hub}, {"stats", stats}, {"transfers", transfers}});
}

void PanelHarness::settle() {
    // The first drain brings store changes to the widgets, the Qt pass lays them out, and the
    // second drain runs whatever that pass queued on the clock.
    clock.drain();
    omx::test::settle();
    clock.drain();
}

QImage PanelHarness::render() {
    settle();
    return omx::test::render(view_.get());
}

bool PanelHarness::save(const QString& folder, const QString& name) {
    // Every picture of the panel is also held to its width.
    for (const auto& past : pastRightEdge(view_.get()))
        ADD_FAILURE() << name.toStdString() << ": " << past;
    if (!QDir().mkpath(folder)) return false;
    return render().save(folder + "/" + name + ".png");
}

}  // namespace omx::test
