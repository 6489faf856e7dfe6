#include "panel/OfflineModel.h"

namespace omx {

OfflineFace offlineFace(bool startingService) {
    if (startingService) {
        return {true, "Starting Ombrix\u2026",
                "The first start after installing can take a few seconds.", std::nullopt};
    }
    return {false, "The transfer service is not running",
            "Ombrix keeps transfers going in a background service. Start it to continue.",
            "Start service"};
}

}  // namespace omx
