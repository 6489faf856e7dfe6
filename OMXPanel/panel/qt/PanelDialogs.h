#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <string>

#include "panel/HeaderModel.h"

class QLineEdit;

namespace omx {

// "Name this computer": a field with the current name, "Save" and "Cancel". Opened without
// blocking; done gets the text exactly as typed on "Save", none otherwise, once.
class RenameDialog : public QDialog {
public:
    static RenameDialog* open(const std::string& currentName,
                              std::function<void(std::optional<std::string>)> done);
    ~RenameDialog() override;

    QLineEdit* field() const { return field_; }
    void save();

private:
    RenameDialog(const std::string& currentName,
                 std::function<void(std::optional<std::string>)> done);
    void finishWith(std::optional<std::string> answer);

    QLineEdit* field_;
    std::function<void(std::optional<std::string>)> done_;
};

// About Ombrix: the name, the version and the build line.
class AboutDialog : public QDialog {
public:
    static AboutDialog* open(const AboutText& text);

private:
    explicit AboutDialog(const AboutText& text);
};

}  // namespace omx
