#pragma once

#include <QImage>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/ControlClient.h"
#include "fmt/PinnedLocale.h"
#include "kit/PanelMetrics.h"
#include "panel/qt/PanelContext.h"
#include "panel/qt/PanelView.h"
#include "store/PanelStore.h"
#include "support/FakeEngineLink.h"
#include "support/FakeStoreServices.h"

namespace omx::test {

// The engine's event of a request from ann@example.com for one small file.
inline nlohmann::json incomingRequest(const std::string& id) {
    return {{"type", "incoming_request"},
            {"request",
             {{"requestId", id},
              {"fromEmail", "ann@example.com"},
              {"entryCount", 1},
              {"totalBytes", 10},
              {"topLevelNames", {"a.txt"}}}}};
}

// The panel offscreen on a store of the fake platform: the virtual clock, a pinned locale, time
// zone and font, animations off. The store is filled by events as the engine sends them, often
// from the record fixtures; the view renders to PNG files for a look by eye.
class PanelHarness : public FakeStoreServices {
public:
    using Json = nlohmann::json;

    // makeLink: the store's link on the harness's clock; none gives a FakeEngineLink.
    using LinkFactory = std::function<std::shared_ptr<EngineLink>(Scheduler&)>;
    // applicationPath: where the store takes the application to run from.
    explicit PanelHarness(LinkFactory makeLink = nullptr,
                          std::filesystem::path applicationPath = "/opt/Ombrix");
    ~PanelHarness();

    // A link through a real control client on socket, which reconnects quickly; the client is
    // kept in client, for the test to stop.
    static LinkFactory clientLink(std::filesystem::path socket,
                                  std::shared_ptr<ControlClient>& client);
    // Runs the clock, letting changes reach the view, until the predicate holds or the
    // real-time bound passes; for a real engine on the other side.
    bool until(const std::function<bool()>& predicate);

    // The first "valid" record of a fixture file, e.g. "HubStatus".
    static Json fixture(const std::string& record);

    // The panel at this scale, appearance and height; a second call builds a fresh one.
    PanelView& build(double scale = 1.0, ColorScheme scheme = ColorScheme::light,
                     double logicalHeight = PanelMetrics{}.logicalHeight);
    PanelView& view() const { return *view_; }
    // Draws the built panel at a new scale, as its window does when the text size changes.
    void rescale(double scale);

    // Engine side, through the fake link (only with the default link).
    void connect();
    void disconnect();
    void event(const Json& event);
    // A snapshot with this account and these statistics and transfers.
    void snapshot(const Json& hub, const Json& stats = Json::object(),
                  const Json& transfers = Json::array());

    // Lets the store's changes reach the view.
    void settle();
    QImage render();
    // Saves to folder/name.png, creating the folder; false on failure. A widget past the
    // panel's right edge fails the test.
    bool save(const QString& folder, const QString& name);

    std::shared_ptr<FakeEngineLink> link;
    std::shared_ptr<PanelStore> store;
    std::unique_ptr<PanelContext> context;
    bool loginOn = false;
    std::vector<bool> loginSets;
    int serviceStarts = 0;
    bool pinned = true;
    int quits = 0;
    int finderRestarts = 0;
    int closes = 0;

private:
    PinnedLocale locale_;
    std::unique_ptr<ViewStyle> style_;
    std::unique_ptr<PanelView> view_;
    double logicalHeight_ = PanelMetrics{}.logicalHeight;
};

}  // namespace omx::test
