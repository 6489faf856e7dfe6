#include <gtest/gtest.h>

#include "engine/InviteActions.h"
#include "platform/qt/QtWorkspace.h"

namespace omx::test {
namespace {

// QDesktopServices hands the URL on in its encoded form; it must keep our escapes.
TEST(QtWorkspace, KeepsTheMailtoEncodingAsGiven) {
    const auto url =
        InviteActions::mailtoUrl({"ana+tag@example.com", "1+1 & 2=3?", "Gr\u00fc\u00dfe\n#1 100%"});
    ASSERT_TRUE(url);
    const QUrl qurl = QtWorkspace::toQUrl(*url);
    ASSERT_TRUE(qurl.isValid());
    EXPECT_EQ(qurl.scheme().toStdString(), "mailto");
    EXPECT_EQ(qurl.toEncoded().toStdString(), *url);
    EXPECT_FALSE(QtWorkspace::toQUrl("mailto:a%zz").isValid());
}

}  // namespace
}  // namespace omx::test
