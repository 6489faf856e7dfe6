#pragma once

#include <QPointer>
#include <QWidget>

class QLayout;

namespace omx {

// Takes widget out of whichever layout under its parent holds it, nested ones included.
void removeFromParentLayout(QWidget* widget);

// Hides widget, takes it out of its layout and deletes it once the events now running are done
// (it may be the sender of the signal that tears it down).
void tearDown(QWidget* widget);

// The one owner of a child widget that is torn down and built anew: a screen, a form that opens
// and closes, a sheet with a new identity. Parts of the child are reached through it (its own
// members), so that nothing points into a torn-down child; and a child its parent deleted reads
// as none.
template <class T>
class ReplaceableChild {
public:
    T* get() const { return child_.data(); }
    T* operator->() const { return child_.data(); }
    explicit operator bool() const { return !child_.isNull(); }
    // The child as one of the kinds it may be; none when it is another.
    template <class U>
    U* as() const {
        return dynamic_cast<U*>(get());
    }

    // Tears the current child down (see tearDown) and holds fresh, which the caller places.
    T* replace(T* fresh) {
        if (T* old = get(); old && old != fresh) tearDown(old);
        child_ = fresh;
        return fresh;
    }
    void reset() { replace(nullptr); }
    // Gives the child up without tearing it down, for one that goes its own way (slides out and
    // deletes itself); holds none after.
    T* release() {
        T* child = get();
        child_.clear();
        return child;
    }

private:
    QPointer<T> child_;
};

}  // namespace omx
