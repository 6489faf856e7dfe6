#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "engine/SharedPeers.h"
#include "kit/qt/KeyedColumn.h"
#include "platform/Scheduler.h"
#include "shared/PairingModel.h"
#include "shared/SharedFoldersPort.h"

class QComboBox;
class QVBoxLayout;

namespace omx {

class AccentButton;
class CheckToggle;
class ElidedLabel;
class Dialogs;
class PanelStore;
class PeerRow;
class PressButton;
class TextField;
class TextLabel;
class ViewStyle;

// Pairing this computer with the user's other computers: the computers it reaches and the form
// that pairs it with another by that computer's code, the code shown here for another computer
// and the computers that reach this one, and the check of this network. The peers are asked
// for again every 2 seconds while it is shown.
class ComputersSection : public QWidget {
public:
    ComputersSection(PanelStore& store, Scheduler& scheduler, Dialogs& dialogs,
                     const ViewStyle& style, QWidget* parent = nullptr);
    ~ComputersSection() override;

    // Shows the store's peers and devices; the form keeps what is typed.
    void refresh();
    const PairingState& state() const { return state_; }

    // For tests and pictures.
    AccentButton* pairButton() const { return startPair_; }
    QWidget* addForm() const { return form_; }
    QComboBox* computerPicker() const { return picker_; }
    TextField* codeField() const { return codeField_; }
    CheckToggle* bothToggle() const { return both_; }
    TextLabel* noComputerText() const { return noComputer_; }
    TextLabel* formError() const { return formError_; }
    AccentButton* submitButton() const { return submit_; }
    AccentButton* cancelButton() const { return cancel_; }
    QWidget* codeBox() const { return codeBox_; }
    TextLabel* codeLabel() const { return code_; }
    PressButton* cancelCodeButton() const { return cancelCode_; }
    AccentButton* showCodeButton() const { return showCode_; }
    TextLabel* inviteError() const { return inviteError_; }
    TextLabel* networkText() const { return network_; }
    AccentButton* networkButton() const { return check_; }
    PeerRow* hostRow(const std::string& id) const { return hosts_->find(id); }
    PeerRow* visitorRow(const std::string& id) const { return visitors_->find(id); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The picker in the panel's colours; the desktop style would draw it in its own.
    void colourPicker();
    QWidget* buildForm();
    void startAdd();
    void submit();
    void makeCode();
    void checkNetwork();
    void confirmRemove(const SharedPeer& peer, const std::string& role);
    std::vector<DeviceEntry> candidates() const;
    void render();

    // Only handed to the FromStore functions.
    PanelStore& store_;
    SharedFoldersActions actions_;
    Scheduler& scheduler_;
    Dialogs& dialogs_;
    const ViewStyle& style_;
    PairingState state_;
    std::vector<DeviceEntry> shownCandidates_;
    TimerHandle ticker_;

    QVBoxLayout* hostsLayout_;
    std::unique_ptr<KeyedColumn<PeerRow>> hosts_;
    AccentButton* startPair_;
    QWidget* form_;
    QWidget* pickerRow_;
    QComboBox* picker_ = nullptr;
    TextLabel* whereCode_;
    TextField* codeField_;
    CheckToggle* both_;
    TextLabel* eachFolder_;
    TextLabel* noComputer_;
    TextLabel* formError_;
    AccentButton* submit_;
    AccentButton* cancel_;
    QVBoxLayout* visitorsLayout_;
    std::unique_ptr<KeyedColumn<PeerRow>> visitors_;
    QWidget* codeBox_;
    TextLabel* code_;
    PressButton* cancelCode_;
    AccentButton* showCode_;
    TextLabel* inviteError_;
    TextLabel* network_;
    AccentButton* check_;
};

// One paired computer: a host with its online dot, or a visitor with a laptop.
class PeerRow : public QWidget {
public:
    PeerRow(const ViewStyle& style, bool host, QWidget* parent = nullptr);
    void setPeer(const SharedPeer& peer);
    const SharedPeer& peer() const { return peer_; }
    PressButton* removeButton() const { return remove_; }
    TextLabel* stateText() const { return state_; }
    std::function<void()> onRemove;

private:
    const ViewStyle& style_;
    bool host_;
    SharedPeer peer_;
    QWidget* dot_ = nullptr;
    ElidedLabel* name_;
    TextLabel* platform_;
    TextLabel* state_ = nullptr;
    PressButton* remove_;
};

}  // namespace omx
