#pragma once

#include <QWidget>
#include <memory>

#include "engine/IncomingRequest.h"
#include "kit/qt/CardFrame.h"
#include "kit/qt/ClashList.h"
#include "kit/qt/ReplaceableChild.h"
#include "kit/qt/ViewStyle.h"

class QCheckBox;

namespace omx {

class AccentButton;
class PanelStore;

// A name clash on another of the user's computers, answered from here. It leaves only when
// the engine reports the clash answered.
class RemoteCollisionBanner : public QWidget {
public:
    RemoteCollisionBanner(PanelStore& store, const ViewStyle& style, RemoteCollision collision,
                          QWidget* parent = nullptr);

    void setCollision(const RemoteCollision& collision);

    const RemoteCollision& collision() const { return collision_; }
    bool applyAll() const { return applyAll_; }
    AccentButton* button(const std::string& label) const;
    QCheckBox* applyAllBox() const { return applyAllBox_; }
    ClashList* clashList() const { return list_.get(); }

private:
    void build();
    void showList();

    const ViewStyle& style_;
    std::weak_ptr<PanelStore> store_;
    RemoteCollision collision_;
    bool applyAll_ = false;
    ReplaceableChild<CardFrame> content_;
    QCheckBox* applyAllBox_ = nullptr;
    ReplaceableChild<ClashList> list_;
};

}  // namespace omx
