/*
 * Chooses the face of the offline screen by testing three facts in turn and returning at the first
 * that holds, so the order of the tests is their priority.
 */
#include "panel/OfflineModel.h"

namespace omx {

OfflineFace offlineFace(bool startingService, bool notAnswering,
                        const std::optional<std::string>& folderProblem) {
    // A folder problem beats a start in progress: with both set, the face has its button rather
    // than "Starting". A service that is not answering beats both.
    if (folderProblem && !notAnswering) {
        return {false, "The transfer service cannot start",
                *folderProblem +
                    ". Ombrix keeps the service's connection in a folder only you can change.",
                "Start service"};
    }
    if (notAnswering) {
        return {false, "The transfer service is not answering",
                "It is running but has not answered yet. Ombrix starts it again if it stays "
                "silent.",
                std::nullopt};
    }
    if (startingService) {
        return {true, "Starting Ombrix\u2026",
                "The first start after installing can take a few seconds.", std::nullopt};
    }
    return {false, "The transfer service is not running",
            "Ombrix keeps transfers going in a background service. Start it to continue.",
            "Start service"};
}

}  // namespace omx
