/*
 * Checks that text coming from outside is shown letter for letter in labels, buttons, tool tips
 * and elided labels, never read as markup or as a keyboard mnemonic. Each case passes text with
 * tags or an ampersand through the kit and reads back what Qt would display. The labels are also
 * rendered, so that their layout and elision have taken place before they are measured.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QTextDocument>

#include "kit/qt/ElidedLabel.h"
#include "kit/qt/TextLabel.h"
#include "support/qt/WidgetTesting.h"

namespace omx {
namespace {

TEST(PlainText, LabelShowsMarkupAndAmpersandAsTheyAre) {
    ViewStyle style(1.0, ColorScheme::light, test::pinnedFonts());
    TextLabel label(style, FontSpec{12});
    label.setPlainText("<b>x</b> & y");
    EXPECT_EQ(label.text(), QStringLiteral("<b>x</b> & y"));
    EXPECT_EQ(label.plainText(), "<b>x</b> & y");
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    // Bold markup would be narrower than the literal text with its tags.
    const QFontMetrics metrics(label.font());
    test::render(&label);
    EXPECT_GE(label.sizeHint().width(), metrics.horizontalAdvance("<b>x</b> & y"));
}

TEST(PlainText, ButtonsToolTipsAndElidedLabelsKeepTheText) {
    QAction action;
    action.setText(buttonText("Ask Tom & Jerry"));
    // QAction derives the icon text by stripping mnemonic markers, so a lone ampersand would
    // vanish here. It survives if buttonText has escaped it.
    EXPECT_EQ(action.iconText(), QStringLiteral("Ask Tom & Jerry"));

    QTextDocument document;
    document.setHtml(toolTipText("<i>a</i> & <script>"));
    // Parsing as HTML and reading the plain text back undoes the escaping. An unescaped tag would
    // be swallowed by the parser.
    EXPECT_EQ(document.toPlainText(), QStringLiteral("<i>a</i> & <script>"));
    // Qt shows no tool tip for an empty string, so no wrapping markup may be added around one.
    EXPECT_TRUE(toolTipText("").isEmpty());

    ViewStyle style(1.0, ColorScheme::light, test::pinnedFonts());
    ElidedLabel label(style, FontSpec{12}, Qt::ElideMiddle);
    label.setPlainText("<b>/home/someone/a very long folder name/and a file.txt</b>");
    // 120 pixels is far too narrow for the path, which forces the elision. Both ends must stay and
    // the full text must still be held by the label.
    label.resize(120, label.sizeHint().height());
    test::render(&label);
    const QString shown = label.shownText();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith("<b>/"));
    EXPECT_TRUE(shown.endsWith("txt</b>")) << shown.toStdString();
    EXPECT_EQ(label.plainText(), "<b>/home/someone/a very long folder name/and a file.txt</b>");
}

}  // namespace
}  // namespace omx
