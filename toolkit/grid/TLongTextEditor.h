#pragma once

#include <QBasicTimer>
#include <QString>
#include <QWidget>

#include <vector>

class QTextLayout;

// The in-place editor of a cell whose text is too long for a line edit, which lays out the whole
// line on every change and every paint (a megabyte takes a third of a second per key). This one
// lays out only the stretch of text that shows, so a key, a click or a paint costs the same at
// any length; the text itself is kept whole and unchanged, any characters, any length.
//
// It behaves as the short editor does: Left, Right, Home and End move the caret (with Shift they
// select), Ctrl+Left and Ctrl+Right by words; Backspace and Delete; Ctrl+A, Ctrl+C, Ctrl+X,
// Ctrl+V; Ctrl+Z undoes the editor's own last change and Ctrl+Shift+Z or Ctrl+Y redoes it; Enter
// finishes; Tab and Shift+Tab finish and move the focus on; Escape does nothing; the second press
// of a double-click does nothing beyond the first. Control characters show as spaces.
class TLongTextEditor : public QWidget {
    Q_OBJECT

  public:
    // Texts longer than this are edited here; a line edit answers within a few milliseconds up
    // to this length.
    static constexpr qsizetype LongText = 10000;

    explicit TLongTextEditor(QWidget *parent = nullptr);
    ~TLongTextEditor() override;

    QString text() const { return m_text; }
    // A new text with the caret after it and nothing to undo; no edit, so no textEdited.
    void setText(const QString &text);

    int cursorPosition() const { return m_caret; }
    void setCursorPosition(int position);
    // The caret position a click at `pos` would give.
    int cursorPositionAt(const QPoint &pos) const;
    bool hasSelectedText() const { return m_caret != m_anchor; }
    int selectionStart() const;
    int selectionLength() const;
    QString selectedText() const;
    void selectAll();
    void deselect();
    void home(bool mark);
    void end(bool mark);

    // Replaces the selection (or inserts at the caret), as typing does.
    void insert(const QString &text);

    bool isUndoAvailable() const { return m_done > 0; }
    bool isRedoAvailable() const { return m_done < m_edits.size(); }

  public slots:
    void undo();
    void redo();
    void cut();
    void copy() const;
    void paste();
    void del(); // the selection, or the character after the caret

  signals:
    void textEdited(const QString &text);
    void finished();
    void tabbed(bool forward);

  protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

  private:
    // One change of the text: `removed` at `position` became `inserted`.
    struct Edit {
        int position;
        QString removed;
        QString inserted;
    };

    void KeyPress(QKeyEvent *event);
    void Replace(int from, int to, const QString &with, bool mergeTyping);
    void Apply(const Edit &edit, bool forward);
    void MoveCaret(int position, bool mark);
    int NextCharacter(int position) const;
    int PreviousCharacter(int position) const;
    int NextWord(int position) const;
    int PreviousWord(int position) const;
    // The text from `start` on, as much as can show, laid out; its first character at x = 0.
    void LayOut(QTextLayout &layout, int start) const;
    int PositionAt(int x) const;
    int StartShowingUpTo(int position) const;
    void KeepCaretInView();
    QRect CaretRect() const;
    void RestartBlink();
    int Available() const;

    QString m_text;
    int m_caret = 0;
    int m_anchor = 0;
    int m_first = 0; // the first character that shows
    std::vector<Edit> m_edits;
    std::size_t m_done = 0;   // edits applied; those past it can be redone
    bool m_typing = false;    // the last edit was typed and the next typed character joins it
    bool m_selecting = false; // the left button is down
    bool m_caretShown = true;
    QBasicTimer m_blink;
};
