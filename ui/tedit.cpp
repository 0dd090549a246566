// SPDX-License-Identifier: GPL-3.0-or-later
#include "tedit.h"

#include "application.h"
#include "text_pen_probe.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QStyleOptionFrame>
#include <QTimer>

namespace {

bool takingFocusBack = false;
bool quickPaint = true;

// Focus moved by the user or the program from one control to another, as
// opposed to the window losing or regaining activation (a message box, a
// switch to another program) or a popup menu opening.
bool MovesBetweenControls(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

void TEdit::keyPressEvent(QKeyEvent* event)
{
    // Both Enter keys are one key to the handlers, whatever the modifiers.
    const int key = IsEnter(event->key()) ? int(Qt::Key_Return) : event->key();
    if (OnKeyDown)
        RunHandler([&] { OnKeyDown(key); });
    if (key == Qt::Key_Return)
        return;  // Enter is a confirmation, never text (and no returnPressed)

    // Delete and the cursor keys edit the text; only a typed character,
    // control characters included, goes through the filter.
    const QString text = event->text();
    if (text.isEmpty() || event->key() == Qt::Key_Delete || !OnKeyPress) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QChar ch = text.front();
    OnKeyPress(ch);
    if (ch.isNull())
        return;
    if (ch == text.front()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent replaced(event->type(), event->key(), event->modifiers(), QString(ch));
    QLineEdit::keyPressEvent(&replaced);
}

void TEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // Text from an input method is typed text too: filter it the same way.
    if (!OnKeyPress || event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QString accepted;
    for (QChar ch : event->commitString()) {
        OnKeyPress(ch);
        if (!ch.isNull())
            accepted += ch;
    }
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(accepted, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
}

void TEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (OnEnter && MovesBetweenControls(event->reason()) && !takingFocusBack)
        RunHandler([&] { OnEnter(); });
}

void TEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (OnExit && MovesBetweenControls(event->reason()) && !takingFocusBack)
        RunHandler([&] { OnExit(); });
}

void TEdit::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown)
        RunHandler([&] { OnMouseDown(); });
    QLineEdit::mousePressEvent(event);
}

void TEdit::TakeFocusBack()
{
    takingFocusBack = true;
    setFocus(Qt::OtherFocusReason);
    takingFocusBack = false;
}

TEdit::TEdit(const QString& contents, QWidget* parent) : QLineEdit(contents, parent)
{
    // A new text is painted next: its colour is measured now if the look
    // changed unnoticed (the first text, or a window activated meanwhile).
    // Compared by the few things the look follows, cheaply: a drag sets
    // the text at every event.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (m_probing || !isVisible() || text().isEmpty())
            return;
        if (!m_textColor || m_textColorLookBits != LookBits())
            ProbeTextColor();
    });
}

void TEdit::SetQuickPaint(bool enabled) { quickPaint = enabled; }

void TEdit::paintEvent(QPaintEvent* event)
{
    // A number shown without a cursor is painted from the panel picture and
    // the glyph table; anything else (typing, a selection) by QLineEdit.
    // QLineEdit's paint also settles its horizontal scroll, which maps
    // clicks to text positions; only one with the cursor at the start
    // leaves it at the start, as the quick way shows the text.
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    m_paintedQuickly = quickPaint && !m_probing && !m_mayBeScrolled &&
                       m_quickPainter.Paint(*this, panel, [&] { return KnownTextColor(panel); });
    if (!m_paintedQuickly) {
        QLineEdit::paintEvent(event);
        m_mayBeScrolled = cursorPosition() != 0;
    }
}

void TEdit::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::StyleChange:
        ++m_styleGeneration;
        m_quickPainter.Invalidate();
        break;
    case QEvent::FontChange:
    case QEvent::PaletteChange:
        m_quickPainter.Invalidate();
        break;
    default:
        break;
    }
    QLineEdit::changeEvent(event);
}

// The text colour QLineEdit's own paint uses for a look (state, palette,
// style), if it has been measured for this one.
std::optional<QColor> TEdit::KnownTextColor(const QStyleOptionFrame& panel)
{
    if (m_textColor && m_textColorLook == Look(panel))
        return m_textColor;
    // Measured outside the paint: QLineEdit cannot paint within its own paint.
    if (!m_probeQueued) {
        m_probeQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_probeQueued = false;
            ProbeTextColor();
            update();
        });
    }
    return std::nullopt;
}

int TEdit::LookBits() const
{
    return int(isActiveWindow()) | int(hasFocus()) << 1 | int(underMouse()) << 2 | int(isEnabled()) << 3 |
           int(isReadOnly()) << 4;
}

TEdit::TextLook TEdit::Look(const QStyleOptionFrame& panel) const
{
    return {panel.state, palette().cacheKey(), m_styleGeneration};
}

// QLineEdit's own paint, rendered onto a probe, tells the text colour it
// uses now: from the style sheet where one applies, not from the palette.
void TEdit::ProbeTextColor()
{
    TextPenProbe probe(*this);
    m_probing = true;
    render(&probe, QPoint(), QRegion(), QWidget::RenderFlags());
    m_probing = false;
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    m_textColor = probe.TextColor();
    m_textColorLook = Look(panel);
    m_textColorLookBits = LookBits();
    m_quickPainter.Invalidate();
}

bool TEdit::event(QEvent* event)
{
    const bool handled = QLineEdit::event(event);
    // Where the look may have changed, the colour is measured at once, so
    // the next paint can take the quick way.
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::ReadOnlyChange:
    case QEvent::EnabledChange:
    case QEvent::ActivationChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        if (isVisible() && !text().isEmpty())
            ProbeTextColor();
        break;
    default:
        break;
    }
    return handled;
}

int TEdit::TextBaseline() const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
    const QFontMetrics fm = fontMetrics();
    return r.y() + (r.height() - fm.height() + 1) / 2 + fm.ascent();
}
