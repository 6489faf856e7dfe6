// The road of one receipt against the development engine with its demo: the demo's request
// shows as a banner, and accepting it with a folder picked for it receives into that folder.
#include <gtest/gtest.h>

#include <QMenu>
#include <QToolButton>
#include <filesystem>
#include <thread>

#include "kit/qt/StyledButton.h"
#include "send/qt/AlertQueue.h"
#include "send/qt/IncomingBanner.h"
#include "store/EngineLink.h"
#include "support/qt/DemoSession.h"

namespace omx::test {
namespace {

TEST(DemoReceive, TheDemosRequestAcceptedWithAPickedFolderIsReceivedThere) {
    DemoSession demo;
    ASSERT_TRUE(demo.start());
    const TempHome& home = demo.home;
    PanelHarness& harness = demo.harness;
    const auto until = [&](const std::function<bool()>& predicate) {
        return demo.until(predicate);
    };
    const auto queue = [&] {
        return dynamic_cast<AlertQueue*>(harness.view().listWidget("alertQueue"));
    };
    ASSERT_TRUE(until([&] { return queue() && !queue()->alerts().empty(); }));
    const IncomingRequest request = *queue()->alerts().front().request();
    EXPECT_EQ(request.fromEmail, "carla@example.com");
    auto* banner = dynamic_cast<IncomingBanner*>(queue()->banner("r:" + request.requestId));
    ASSERT_NE(banner, nullptr);

    // The demo's other computer, from "devices", which the banner asked for.
    ASSERT_TRUE(until([&] { return banner->receiveOnButton() != nullptr; }));
    EXPECT_EQ(banner->receiveOnButton()->menu()->actions().back()->text().toStdString(), "Laptop");

    const std::filesystem::path picked = home.path() / "For Carla";
    std::filesystem::create_directories(picked);
    banner->contextMenu()->actions()[0]->trigger();
    ASSERT_TRUE(harness.dialogs.answerPicker(picked));
    ASSERT_TRUE(until([&] { return banner->model().lines.back().name == "saveTo"; }));
    banner->button("Accept")->click();

    const auto received = [&]() -> TransferRef {
        for (const auto& t : harness.store->transfers().list.get()) {
            if (t->direction.value() == TransferDirection::receive &&
                t->peer == "carla@example.com")
                return t;
        }
        return nullptr;
    };
    ASSERT_TRUE(until([&] { return received() != nullptr; }));
    EXPECT_EQ(received()->destRoot, picked.string());
    EXPECT_EQ(harness.dialogs.folders.size(), 1u) << "no question for the receive folder";
    EXPECT_EQ(harness.store->activeTab().get(), TransferTab::receive);
    EXPECT_TRUE(until([&] { return queue()->banner("r:" + request.requestId) == nullptr; }));
}

}  // namespace
}  // namespace omx::test
