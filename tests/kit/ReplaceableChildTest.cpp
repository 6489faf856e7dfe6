/*
 * Checks a holder that owns one child widget and swaps it for another while the interface is live.
 * A replaced child must leave its layout and be hidden at once, but be destroyed only when the
 * event loop gets to it, so that code still running inside it can finish. The tests hold QPointers
 * to old children and call settle() between the two stages. They also cover children deleted
 * elsewhere and children released from the holder.
 */
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <string>

#include "kit/qt/ReplaceableChild.h"
#include "support/qt/WidgetTesting.h"

namespace omx {
namespace {

// A form with a part the owner reaches through it.
class Form : public QWidget {
public:
    Form() : done(new QPushButton(QStringLiteral("Done"), this)) {
        (new QVBoxLayout(this))->addWidget(done);
    }
    QPushButton* done;
};

// QLayout::indexOf() sees only a layout's direct items, so this walks into nested layouts to prove
// that a widget is gone from the whole tree.
bool inLayout(QLayout* layout, QWidget* widget) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget) return true;
        if (item->layout() && inLayout(item->layout(), widget)) return true;
    }
    return false;
}

// The child sits in the parent's own layout, or in one nested in it, after a sibling: the slot
// keeps its place for the next child.
struct SlotCase {
    std::string name;
    bool nested;
};

class ReplaceableChildSlots : public ::testing::TestWithParam<SlotCase> {
protected:
    void SetUp() override {
        parent = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(parent.get());
        column->addWidget(new QWidget);
        slot = column;
        if (GetParam().nested) {
            auto* inner = new QHBoxLayout;
            column->addLayout(inner);
            inner->addWidget(new QWidget);
            slot = inner;
        }
        parent->show();
    }
    // Appends the form at the end of the slot and hands it back, so a call to replace() can be
    // wrapped in one expression.
    Form* place(Form* form) {
        slot->addWidget(form);
        return form;
    }

    std::unique_ptr<QWidget> parent;
    QBoxLayout* slot = nullptr;
    ReplaceableChild<Form> child;
};

TEST_P(ReplaceableChildSlots, AReplacedChildLeavesAtOnceAndIsDeletedOnceTheEventsAreDone) {
    const int before = slot->count();
    Form* first = place(child.replace(new Form));
    EXPECT_EQ(child.get(), first);
    EXPECT_EQ(child->done, first->done);
    QPointer<Form> old(first);

    Form* second = place(child.replace(new Form));
    EXPECT_EQ(child.get(), second);
    // At this stage the old form must still exist, and the lines below dereference it, hence the
    // ASSERT.
    ASSERT_TRUE(old) << "deleted later, not inside the call";
    EXPECT_TRUE(old->isHidden());
    EXPECT_FALSE(inLayout(parent->layout(), old));
    EXPECT_EQ(slot->count(), before + 1);
    // The new form was appended, so it can only have index before (1, right after the sibling) if
    // the old one had already left the slot.
    EXPECT_EQ(slot->indexOf(second), before);
    test::settle();
    EXPECT_FALSE(old);
    EXPECT_TRUE(second->isVisible());

    QPointer<Form> last(second);
    child.reset();
    EXPECT_FALSE(child);
    EXPECT_EQ(child.get(), nullptr);
    EXPECT_EQ(slot->count(), before);
    test::settle();
    EXPECT_FALSE(last);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ReplaceableChildSlots,
                         ::testing::Values(SlotCase{"ParentsOwnLayout", false},
                                           SlotCase{"NestedLayout", true}),
                         [](const auto& info) { return info.param.name; });

TEST(ReplaceableChild, ReplacedFromItsOwnSignalTheChildFinishesTheSignalFirst) {
    QWidget parent;
    auto* column = new QVBoxLayout(&parent);
    ReplaceableChild<Form> child;
    int rebuilt = 0;
    // build captures itself by reference, so each rebuilt form gets a handler that can rebuild
    // again; the std::function must outlive every click.
    std::function<void()> build = [&] {
        Form* form = child.replace(new Form);
        column->addWidget(form);
        QObject::connect(form->done, &QPushButton::clicked, &parent, [&] {
            ++rebuilt;
            build();
        });
    };
    build();
    parent.show();
    test::settle();
    QPointer<Form> first(child.get());
    // The click replaces the very form whose button is still emitting the signal. Destroying it
    // inside replace() would pull the sender away during its own emission.
    child->done->click();
    EXPECT_EQ(rebuilt, 1);
    EXPECT_NE(child.get(), first.data());
    test::settle();
    EXPECT_FALSE(first);
    child->done->click();
    EXPECT_EQ(rebuilt, 2);
}

TEST(ReplaceableChild, AChildDeletedByOthersReadsAsNoneAndAReleasedOneIsLeftAlone) {
    QWidget parent;
    ReplaceableChild<Form> child;
    child.replace(new Form)->setParent(&parent);
    // The holder is not told of this deletion, yet it must read as empty afterwards and not hand
    // out a dangling pointer.
    delete child.get();
    EXPECT_FALSE(child);
    EXPECT_EQ(child.as<Form>(), nullptr);

    QPointer<Form> kept(child.replace(new Form));
    kept->setParent(&parent);
    // The same child again is not torn down.
    child.replace(kept);
    // Had replacing the child with itself scheduled a deletion, it would take effect here.
    test::settle();
    ASSERT_TRUE(kept);
    EXPECT_EQ(child.get(), kept.data());
    QPointer<Form> released(child.release());
    EXPECT_FALSE(child);
    // The next replace() must not tear down the released form, which now belongs to its parent
    // widget alone.
    child.replace(new Form)->setParent(&parent);
    test::settle();
    EXPECT_TRUE(released) << "a released child is not the owner's to delete";
    EXPECT_EQ(child.as<QWidget>(), static_cast<QWidget*>(child.get()));
}

}  // namespace
}  // namespace omx
