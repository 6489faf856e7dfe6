#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Contact.h"
#include "engine/SendIntent.h"
#include "kit/qt/ViewStyle.h"

class QVBoxLayout;

namespace omx {

class AccentButton;
class CardFrame;
class CheckToggle;
class LimitedLabel;
class TextLabel;

// The hidden items of the chosen folders, and the box that sends them too.
class HiddenCard : public QWidget {
public:
    explicit HiddenCard(const ViewStyle& style, QWidget* parent = nullptr);

    std::function<void(bool)> onInclude;

    void display(const HiddenItems& hidden, bool included);
    CheckToggle* toggle() const { return toggle_; }
    LimitedLabel* names() const { return names_; }
    TextLabel* explanation() const { return explanation_; }

private:
    CheckToggle* toggle_;
    LimitedLabel* names_;
    TextLabel* explanation_;
};

// The earlier sends of the same files to the same people, and the user's answer.
class DuplicateCard : public QWidget {
public:
    explicit DuplicateCard(const ViewStyle& style, QWidget* parent = nullptr);

    // "keep" or "replace".
    std::function<void(const std::string&)> onAnswer;
    std::function<void()> onBack;

    void display(const DuplicatePrompt& prompt, const std::vector<Contact>& contacts,
                 std::int64_t now);
    const std::vector<TextLabel*>& matchLines() const { return lines_; }
    TextLabel* explanation() const { return explanation_; }
    AccentButton* keepButton() const { return keep_; }
    AccentButton* replaceButton() const { return replace_; }
    AccentButton* backButton() const { return back_; }

private:
    const ViewStyle& style_;
    CardFrame* frame_;
    std::vector<TextLabel*> lines_;
    TextLabel* explanation_;
    AccentButton* keep_;
    AccentButton* replace_;
    AccentButton* back_;
};

}  // namespace omx
