// SPDX-License-Identifier: GPL-3.0-or-later
#include "announcer.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QWidget>

namespace {

// Screen readers speak a notification when it is shown; the window's tree
// does not list it, so browsing the window never meets it.
class Notification : public QAccessibleObject {
public:
    explicit Notification(Announcer* announcer) : QAccessibleObject(announcer) {}

    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? Owner()->Text() : QString();
    }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(Owner()->Window()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

private:
    Announcer* Owner() const { return static_cast<Announcer*>(object()); }
};

}  // namespace

Announcer::Announcer(QWidget* window) : QObject(window)
{
    // Qt's cache owns the interface and drops it with this object.
    QAccessible::registerAccessibleInterface(new Notification(this));
}

QWidget* Announcer::Window() const { return static_cast<QWidget*>(parent()); }

void Announcer::Say(const QString& text)
{
    m_text = text;
    // Readers keep an object's name; a new one must be told.
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    emit said(text);
}
