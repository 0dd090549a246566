// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessible_tree.h"


#include <QAccessibleWidget>
#include <QFrame>

namespace {

// Set on the window whose tree is pruned; a property rather than a type, so
// that this file does not know the window.
constexpr char kPruned[] = "lichtbrechungPrunedAccessibleTree";

bool IsPruned(const QObject* object) { return object && object->property(kPruned).toBool(); }

// A widget whose accessible children are its shown child widgets that lie
// at least partly inside it.
class ShownChildren : public QAccessibleWidget {
public:
    ShownChildren(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    int childCount() const override { return static_cast<int>(Shown().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> shown = Shown();
        return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown.at(index)) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child ? static_cast<int>(Shown().indexOf(child->object())) : -1;
    }

private:
    QList<QWidget*> Shown() const
    {
        QList<QWidget*> shown;
        for (QObject* o : widget()->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && !w->isWindow() && !w->isHidden() && w->geometry().intersects(widget()->rect()))
                shown << w;
        }
        return shown;
    }
};

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget && widget->isWindow() && IsPruned(widget))
        return new ShownChildren(widget, QAccessible::Window);
    // The heading and the control panel; asked for as they are made, when
    // only their parent is known yet.
    auto* frame = qobject_cast<QFrame*>(object);
    if (frame && IsPruned(frame->parentWidget()))
        return new ShownChildren(frame, QAccessible::Pane);
    return nullptr;
}

}  // namespace

void InstallAccessibleTree(QWidget* window)
{
    static const bool installed = (QAccessible::installFactory(&Factory), true);
    Q_UNUSED(installed);
    window->setProperty(kPruned, true);
}
