#pragma once

#include <QWidget>

#include "kit/qt/ViewStyle.h"
#include "panel/OfflineModel.h"
#include "panel/qt/PanelContext.h"

class QProgressBar;

namespace omx {

class AccentButton;
class TextLabel;

// Fills the panel while there is no connection to the engine: the service is starting, or it
// is not running and can be started.
class OfflineView : public QWidget {
public:
    OfflineView(PanelContext& context, const ViewStyle& style, QWidget* parent = nullptr);

    void refresh();
    const OfflineFace& face() const { return face_; }

private:
    void startService();

    PanelContext& context_;
    const ViewStyle& style_;
    OfflineFace face_;
    QProgressBar* spinner_;
    TextLabel* title_;
    TextLabel* body_;
    AccentButton* button_;
};

}  // namespace omx
