// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QWidget;

// Tells a screen reader of a change it would not otherwise hear, such as
// the ray being erased: a notification that belongs to the window and is
// shown to assistive technology only, never on screen.
class Announcer : public QObject {
    Q_OBJECT
public:
    explicit Announcer(QWidget* window);

    void Say(const QString& text);
    const QString& Text() const { return m_text; }
    QWidget* Window() const;

signals:
    void said(const QString& text);

private:
    QString m_text;
};
