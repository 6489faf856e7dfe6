#pragma once

#include <QRadioButton>

namespace omx {

// A radio button whose label goes on onto further lines (inside a word where one does not fit)
// when the width it gets is too narrow for one, instead of widening its container.
class WrappedRadioButton : public QRadioButton {
public:
    explicit WrappedRadioButton(const QString& text, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    // Room taken by the indicator and the gap after it.
    int indicatorRoom() const;
    // The label as drawn: "&&" is one "&", there being no mnemonic.
    QString shown() const;
};

}  // namespace omx
