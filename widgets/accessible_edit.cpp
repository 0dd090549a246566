// SPDX-License-Identifier: GPL-3.0-or-later
#include "tedit.h"

#include <QAccessibleWidget>

namespace {

// What a screen reader reads of an input field. Qt's own interface for a
// line edit (Qt 6.4) answers a question for the text attributes at an
// offset with an empty run from that offset to itself; orca builds the
// line it speaks from those runs and so dropped the last character of
// every value ("1,0" spoken "1,"). Here the whole text is one run without
// attributes, as it is for a plain text without formatting.
class AccessibleEdit : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    explicit AccessibleEdit(TEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText)
    {
        // Qt looks the signal up by this string, so it must match the signature of QLineEdit's
        // signal exactly.
        addControllingSignal(QStringLiteral("textChanged(QString)"));
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The caller gets a bare void*, so each cast must first move the pointer to the right base
        // class part; returning plain "this" would give it the wrong one.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return edit()->text();
        return QAccessibleWidget::text(t);
    }

    void setText(QAccessible::Text t, const QString& text) override
    {
        // A read-only field's value takes the other branch, to the base class, as the remaining
        // kinds of text do.
        if (t == QAccessible::Value && !edit()->isReadOnly())
            edit()->setText(text);
        else
            QAccessibleWidget::setText(t, text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (edit()->isReadOnly())
            s.readOnly = true;
        else
            s.editable = true;
        s.selectableText = true;
        return s;
    }

    // The text interface.
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        const int count = characterCount();
        // The offset just after the last character counts as valid. For "1,0" the offsets 0 to 3
        // all give the run 0 to 3, while 4 gives -1 for both ends.
        if (offset < 0 || offset > count) {
            *startOffset = *endOffset = -1;
            return QString();
        }
        *startOffset = 0;
        *endOffset = count;
        return QString();
    }

    int characterCount() const override { return static_cast<int>(edit()->text().size()); }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }

    QString text(int startOffset, int endOffset) const override
    {
        // An end past the text needs no check, because mid() stops at the last character: text(1,
        // 9) of "1,0" is ",0".
        if (startOffset < 0 || startOffset > endOffset)
            return QString();
        return edit()->text().mid(startOffset, endOffset - startOffset);
    }

    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // Both ends are already 0 here, so a caller asking without a selection reads an empty
        // range, not leftover values.
        if (selectionIndex != 0 || !edit()->hasSelectedText())
            return;
        *startOffset = edit()->selectionStart();
        *endOffset = edit()->selectionEnd();
    }

    // A line edit holds one selection, so adding one replaces the one before.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }

    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            edit()->deselect();
    }

    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        // The interface gives an end offset, QLineEdit wants a length: 1 to 3 becomes start 1,
        // length 2.
        if (selectionIndex == 0)
            edit()->setSelection(startOffset, endOffset - startOffset);
    }

    QRect characterRect(int offset) const override
    {
        const QString line = edit()->text();
        if (offset < 0 || offset >= line.size())
            return QRect();
        // The field shows its text from its first character on (the
        // program sets the cursor to the start), one line high.
        const QFontMetrics metrics = edit()->fontMetrics();
        const QRect contents = edit()->contentsRect().marginsRemoved(edit()->textMargins());
        // The text before the character is measured as one piece: for offset 2 of "1,0" that is
        // the width of "1,".
        const int x = contents.left() + metrics.horizontalAdvance(line.left(offset));
        // Only the left edge comes from the contents rectangle; the height follows the baseline,
        // less the ascent to reach the top of the line.
        const int top = edit()->TextBaseline() - metrics.ascent();
        const QRect r(x, top, metrics.horizontalAdvance(line.mid(offset, 1)), metrics.height());
        // Screen readers work in screen coordinates; offsetAtPoint converts the other way.
        return QRect(edit()->mapToGlobal(r.topLeft()), r.size());
    }

    // Offset -2 asks about the cursor's position.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                             int* endOffset) const override
    {
        // The base class finds the character, word or line boundaries through this class's text()
        // and characterCount(), so only the special offset has to be replaced first.
        return QAccessibleTextInterface::textBeforeOffset(AtCursor(offset), type, startOffset, endOffset);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                            int* endOffset) const override
    {
        return QAccessibleTextInterface::textAfterOffset(AtCursor(offset), type, startOffset, endOffset);
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                         int* endOffset) const override
    {
        return QAccessibleTextInterface::textAtOffset(AtCursor(offset), type, startOffset, endOffset);
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        // The answer is a cursor position, so a point to the right of the text gives the text's
        // length.
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }

    void scrollToSubstring(int startIndex, int endIndex) override
    {
        edit()->setCursorPosition(endIndex);
        // The start is set last, so the cursor rests there and the field's next own paint keeps
        // that end in view. Moving the cursor also drops a selection.
        edit()->setCursorPosition(startIndex);
    }

    // The editable text interface; a read-only field refuses.
    void deleteText(int startOffset, int endOffset) override
    {
        // The changed copy goes back as a whole through setText, which emits textChanged but not
        // textEdited and puts the cursor at the end. Removing 1 to 3 from "1,0" leaves "1".
        if (!edit()->isReadOnly())
            edit()->setText(edit()->text().remove(startOffset, endOffset - startOffset));
    }

    void insertText(int offset, const QString& text) override
    {
        // The new text goes in front of the character at the offset: "," at 1 turns "10" into
        // "1,0".
        if (!edit()->isReadOnly())
            edit()->setText(edit()->text().insert(offset, text));
    }

    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        // One setText instead of a deletion and an insertion, so listeners do not see the text
        // between the two. Replacing 2 to 3 of "1,0" with "25" gives "1,25".
        if (!edit()->isReadOnly())
            edit()->setText(edit()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    // The constructor takes nothing but a TEdit, so the cast needs no check.
    TEdit* edit() const { return static_cast<TEdit*>(widget()); }
    int AtCursor(int offset) const { return offset == -2 ? cursorPosition() : offset; }
};

// Qt asks with the object's class name and then with those of its base classes, so a class derived
// from TEdit arrives here too. Null passes the question on to other factories. Qt takes ownership
// of the interface returned.
QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    if (className == QLatin1String("TEdit"))
        if (auto* edit = qobject_cast<TEdit*>(object))
            return new AccessibleEdit(edit);
    return nullptr;
}

}  // namespace

// Qt keeps the interface it once made for an object, so this has to run before a field is first
// asked for its own.
void TEdit::InstallAccessibleInterface()
{
    // The static's initialiser runs once, however often this is called; the comma supplies a
    // value, since installFactory returns none.
    static const bool installed = (QAccessible::installFactory(&Factory), true);
    Q_UNUSED(installed);
}
