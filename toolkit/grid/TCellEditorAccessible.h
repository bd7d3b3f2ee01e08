#pragma once

#include "TCellEditor.h"

#include <QAccessibleWidget>
#include <QFontMetrics>

#include <algorithm>

// The cell editor as assistive technology sees it: a line of text inside the cell it edits,
// named by its grid, so that a screen reader tells where the caret is and, when the editor
// closes, returns to the cell without reading the whole row anew. Its text is the editor's; an
// offset past either end is answered as the nearest end.
class TCellEditorAccessible : public QAccessibleWidget,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface {
  public:
    explicit TCellEditorAccessible(TCellEditor *editor)
        : QAccessibleWidget(editor, QAccessible::EditableText) {}

    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The cell it edits, while its grid has it open.
    QAccessibleInterface *parent() const override;
    // Named as its grid is; its value is its text.
    QString text(QAccessible::Text t) const override;

    QAccessible::State state() const override {
        QAccessible::State st = QAccessibleWidget::state();
        st.editable = st.selectableText = st.focusable = true;
        return st;
    }

    // Text.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && Edit()->hasSelectedText()) {
            *startOffset = Edit()->selectionStart();
            *endOffset = *startOffset + Edit()->selectionLength();
        }
    }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0)
            Edit()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0)
            Edit()->setSelection(Clamped(startOffset), Clamped(endOffset) - Clamped(startOffset));
    }
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(Clamped(position)); }
    QString text(int startOffset, int endOffset) const override {
        const int start = Clamped(startOffset);
        return Edit()->text().mid(start, Clamped(endOffset) - start);
    }
    int characterCount() const override { return static_cast<int>(Edit()->text().size()); }
    QRect characterRect(int offset) const override {
        const QString text = Edit()->text();
        if (offset < 0 || offset >= text.size())
            return {};
        // Measured from where the caret stands, which carries the editor's scrolling.
        const QFontMetrics metrics(Edit()->font());
        const QRect caret = Edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int origin = caret.left() - metrics.horizontalAdvance(text.left(cursorPosition()));
        const QRect rect(origin + metrics.horizontalAdvance(text.left(offset)), caret.top(),
                         metrics.horizontalAdvance(text.at(offset)), caret.height());
        return rect.translated(Edit()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint &point) const override {
        const QPoint local = Edit()->mapFromGlobal(point);
        return Edit()->rect().contains(local) ? Edit()->cursorPositionAt(local) : -1;
    }
    void scrollToSubstring(int startIndex, int) override { setCursorPosition(startIndex); }
    QString attributes(int offset, int *startOffset, int *endOffset) const override {
        const bool inside = offset >= 0 && offset <= characterCount();
        *startOffset = inside ? 0 : -1;
        *endOffset = inside ? characterCount() : -1;
        return {};
    }

    // Editable text: each change goes through the editor, so it is stored into the cell as
    // typing is.
    void deleteText(int startOffset, int endOffset) override {
        replaceText(startOffset, endOffset, QString());
    }
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString &text) override {
        const int start = Clamped(startOffset);
        Edit()->setSelection(start, std::max(Clamped(endOffset) - start, 0));
        Edit()->insert(text);
    }

  private:
    TCellEditor *Edit() const { return static_cast<TCellEditor *>(widget()); }
    int Clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }
};
