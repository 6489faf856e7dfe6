/*
 * Finds the level for a stored text scale and switches off the arrow that would step past either
 * end of the levels.
 */
#include "panel/TextSizeModel.h"

#include "kit/PanelMetrics.h"

namespace omx {

TextSizeModel textSizeModel(double textScale) {
    TextSizeModel model;
    model.index = PanelMetrics::levelIndex(textScale);
    model.levelName = std::string(PanelMetrics::levels[model.index].name);
    model.smallerEnabled = model.index >= 1;
    model.biggerEnabled = model.index + 1 < PanelMetrics::levels.size();
    return model;
}

}  // namespace omx
