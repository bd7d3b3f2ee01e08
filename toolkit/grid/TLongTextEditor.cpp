/*
 * Edits a single line of text by laying out only the stretch near the view: m_first is the first
 * character shown, and painting, hit-testing and the caret's rectangle each lay out afresh from
 * there. Edits from keys, mouse, menu and input method go through Replace, which records them in
 * m_edits; undo and redo play them back through Apply. The first m_done edits are in effect, and
 * those after them wait for a redo. The selection lies between m_anchor and m_caret. Whatever
 * changes the text, the caret or the width must call KeepCaretInView, since what is drawn is
 * placed relative to m_first.
 */
#include "TLongTextEditor.h"

#include "ClipboardText.h"
#include "EditKeys.h"
#include "TApplication.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <QtMath>

#include <algorithm>
#include <cstdlib>

namespace {

// Where the text starts, as the cell draws it: 2 pixels in from the left and the top.
constexpr int Margin = 2;
// Characters looked at around the caret to find the next character or word boundary.
constexpr int CharacterWindow = 64;
constexpr int WordWindow = 1024;

bool TypedText(const QKeyEvent *event) {
    // Judged as a code point, so that a character made of a surrogate pair is not tested by its
    // first half alone.
    const QString text = event->text();
    return !text.isEmpty() && QChar::isPrint(text.toUcs4().front()) &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// A sequence newly handled in KeyPress has to be added here too, or a window shortcut on the same
// keys would take it first.
bool EditorSequence(const QKeyEvent *event) {
    for (const auto key : {QKeySequence::Undo, QKeySequence::Cut, QKeySequence::Copy,
                           QKeySequence::Paste, QKeySequence::SelectAll, QKeySequence::Delete})
        if (event->matches(key))
            return true;
    return IsRedoKey(event);
}

} // namespace

TLongTextEditor::TLongTextEditor(QWidget *parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // paintEvent fills the whole widget itself, so Qt need not clear it before.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::IBeamCursor);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(false);
}

TLongTextEditor::~TLongTextEditor() = default;

// The undo history goes with the old text, since its positions would mean nothing in the new one.
// No textEdited is emitted: that tells of edits only.
void TLongTextEditor::setText(const QString &text) {
    m_text = text;
    m_caret = m_anchor = static_cast<int>(m_text.size());
    m_first = 0;
    m_edits.clear();
    m_done = 0;
    m_typing = false;
    KeepCaretInView();
    update();
}

void TLongTextEditor::setCursorPosition(int position) {
    MoveCaret(position, false);
}

// Answers -1 without a selection, as QLineEdit does.
int TLongTextEditor::selectionStart() const {
    return hasSelectedText() ? std::min(m_caret, m_anchor) : -1;
}

int TLongTextEditor::selectionLength() const {
    return std::abs(m_caret - m_anchor);
}

QString TLongTextEditor::selectedText() const {
    return m_text.mid(std::min(m_caret, m_anchor), selectionLength());
}

void TLongTextEditor::selectAll() {
    m_anchor = 0;
    m_caret = static_cast<int>(m_text.size());
    // The next typed character starts an undo step of its own.
    m_typing = false;
    KeepCaretInView();
    update();
}

void TLongTextEditor::deselect() {
    m_anchor = m_caret;
    update();
}

void TLongTextEditor::home(bool mark) {
    MoveCaret(0, mark);
}

void TLongTextEditor::end(bool mark) {
    MoveCaret(static_cast<int>(m_text.size()), mark);
}

// With an empty text this deletes the selection, which is how cut, del and Backspace use it.
void TLongTextEditor::insert(const QString &text) {
    Replace(std::min(m_caret, m_anchor), std::max(m_caret, m_anchor), text, false);
}

void TLongTextEditor::undo() {
    if (m_done == 0)
        return;
    // With three edits done, this takes back m_edits[2] and leaves m_done at 2; a redo then
    // applies m_edits[2] again and makes it 3. The count changes before Apply emits textEdited, so
    // its receivers find the history already in step with the text.
    Apply(m_edits[--m_done], false);
}

void TLongTextEditor::redo() {
    if (m_done == m_edits.size())
        return;
    Apply(m_edits[m_done++], true);
}

void TLongTextEditor::cut() {
    if (!hasSelectedText())
        return;
    // Copied first, since the insert removes the selected text.
    copy();
    insert({});
}

void TLongTextEditor::copy() const {
    if (hasSelectedText())
        QGuiApplication::clipboard()->setText(selectedText());
}

void TLongTextEditor::paste() {
    const QString text = QGuiApplication::clipboard()->text();
    // An empty clipboard text still deletes the selection, as pasting over it would.
    if (!text.isEmpty() || hasSelectedText())
        insert(text);
}

// At the end of the text NextCharacter answers the caret's own place, and Replace finds nothing to
// do.
void TLongTextEditor::del() {
    if (hasSelectedText())
        insert({});
    else
        Replace(m_caret, NextCharacter(m_caret), {}, false);
}

// Replaces the characters from `from` up to, but not including, `to`; callers give 0 <= from <= to
// <= the text's size. Removing nothing and inserting nothing adds no undo step and emits no
// signal.
void TLongTextEditor::Replace(int from, int to, const QString &with, bool mergeTyping) {
    if (from == to && with.isEmpty())
        return;
    // What the edit needs is taken first, so that where memory runs out nothing has changed.
    m_text.reserve(m_text.size() - (to - from) + with.size());
    // Edits past m_done are dropped below, so the list needs room for one more than m_done,
    // however many it holds now.
    m_edits.reserve(m_done + 1);
    Edit edit{from, m_text.mid(from, to - from), with};
    // Taken after the reserve, which may move the edits.
    Edit *last = m_done > 0 ? &m_edits[m_done - 1] : nullptr;
    // Typing joins the step before it only if nothing came between and it continues where that
    // step ended. "a" typed at 5 and "b" at 6 make one step, since 5 + 1 is 6. Typing over a
    // selection removes something and so starts a new step, which the characters after it can
    // join.
    const bool merge = mergeTyping && m_typing && last && edit.removed.isEmpty() &&
                       last->position + last->inserted.size() == from;
    if (merge)
        last->inserted += with;
    // Undone edits can no longer be redone once the text takes another course: with five edits and
    // two undone, m_done is 3, the last two go and the new one becomes the fourth.
    m_edits.resize(m_done);
    if (!merge) {
        m_edits.push_back(std::move(edit));
        ++m_done;
    }
    m_text.replace(from, to - from, with);
    m_caret = m_anchor = from + static_cast<int>(with.size());
    // Only typing leaves the step open for the next character.
    m_typing = mergeTyping;
    KeepCaretInView();
    RestartBlink();
    update();
    // Emitted last, when text, caret and history agree.
    emit textEdited(m_text);
}

// Plays one edit forward or back without touching the history. The text must be as it was just
// before the edit, or just after it when going back. If "cat" at 4 became "horse", undo replaces 5
// characters at 4 with "cat" and puts the caret at 7; redo replaces 3 and puts it at 9.
void TLongTextEditor::Apply(const Edit &edit, bool forward) {
    const QString &out = forward ? edit.removed : edit.inserted;
    const QString &in = forward ? edit.inserted : edit.removed;
    m_text.replace(edit.position, out.size(), in);
    m_caret = m_anchor = edit.position + static_cast<int>(in.size());
    // Typing after an undo must not grow the step that is now last.
    m_typing = false;
    KeepCaretInView();
    RestartBlink();
    update();
    emit textEdited(m_text);
}

// Takes any position and brings it into the text. With `mark` the anchor stays, so the selection
// stretches to the new place; without it the selection is dropped.
void TLongTextEditor::MoveCaret(int position, bool mark) {
    m_caret = std::clamp(position, 0, static_cast<int>(m_text.size()));
    if (!mark)
        m_anchor = m_caret;
    // Typing after a move is a step of its own, even if the caret came back to where it was.
    m_typing = false;
    KeepCaretInView();
    RestartBlink();
    update();
}

// Steps over a whole grapheme, so a letter with a combining mark after it, two UTF-16 units, is
// passed at once. Only a window is copied and searched, so the cost does not grow with the text.
int TLongTextEditor::NextCharacter(int position) const {
    const int size = static_cast<int>(m_text.size());
    if (position >= size)
        return size;
    const QString window = m_text.mid(position, CharacterWindow);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, window);
    const qsizetype next = finder.toNextBoundary();
    return next > 0 ? position + static_cast<int>(next) : size;
}

int TLongTextEditor::PreviousCharacter(int position) const {
    if (position <= 0)
        return 0;
    const int start = std::max(0, position - CharacterWindow);
    const QString window = m_text.mid(start, position - start);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, window);
    // A new finder stands at the window's start; the search goes backward from the caret, which is
    // the window's end.
    finder.setPosition(window.size());
    const qsizetype previous = finder.toPreviousBoundary();
    return previous >= 0 ? start + static_cast<int>(previous) : start;
}

// Word boundaries lie at both the starts and the ends of words; only a start, or the window's end,
// stops the search. In "one two" the caret goes from 0 past the boundary at 3 to 4. A word running
// beyond the window is crossed in several steps.
int TLongTextEditor::NextWord(int position) const {
    const QString window = m_text.mid(position, WordWindow);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, window);
    for (;;) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            return position + static_cast<int>(window.size());
        if (next == window.size() || (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem))
            return position + static_cast<int>(next);
    }
}

// Goes to the start of the word before the caret: in "one two" from 7 to 4, and from 4 past the
// end of "one" at 3 to 0. Where no word starts inside the window, it stops at the window's start.
int TLongTextEditor::PreviousWord(int position) const {
    const int start = std::max(0, position - WordWindow);
    const QString window = m_text.mid(start, position - start);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, window);
    finder.setPosition(window.size());
    for (;;) {
        const qsizetype previous = finder.toPreviousBoundary();
        if (previous <= 0)
            return start;
        if (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
            return start + static_cast<int>(previous);
    }
}

// At least 1, even for a widget narrower than its margins. The width in pixels also serves as a
// number of characters: 200 pixels leave 196, and LayOut then takes up to 260 characters.
int TLongTextEditor::Available() const {
    return std::max(width() - 2 * Margin, 1);
}

// A position in the layout is the text's position less `start`. Control characters are exchanged
// one for one to keep it so; dropping or expanding them would put the caret and the selection in
// the wrong place.
void TLongTextEditor::LayOut(QTextLayout &layout, int start) const {
    // Enough characters to fill the width even if each is one pixel wide.
    QString shown = m_text.mid(start, Available() + 64);
    // As a line edit shows them: control characters as spaces.
    for (QChar &c : shown)
        if ((c.unicode() < 0x20 && c != QChar::Tabulation) || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator || c == QChar::ObjectReplacementCharacter)
            c = QChar(QChar::Space);
    layout.setText(shown);
    layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    // Callers measure or draw right after this, which is quicker with the layout's data kept.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
}

int TLongTextEditor::cursorPositionAt(const QPoint &pos) const {
    return PositionAt(pos.x());
}

// Takes x in the widget's coordinates and answers the nearest place between two characters: with
// m_first at 1000, a click after the third character shown gives 1003.
int TLongTextEditor::PositionAt(int x) const {
    QTextLayout layout;
    LayOut(layout, m_first);
    const int at = layout.lineAt(0).xToCursor(x - Margin, QTextLine::CursorBetweenCharacters);
    return std::min(m_first + at, static_cast<int>(m_text.size()));
}

// With 196 pixels available and characters 10 wide, position 1000 is laid out from 740 and ends at
// x 2600. The view would begin at 2404, inside character 240 of the stretch, so 241 is taken and
// the answer is 981: 19 whole characters, 190 pixels.
int TLongTextEditor::StartShowingUpTo(int position) const {
    // The least scrolling that shows `position` at the right edge: lay out the stretch before it.
    const int start = std::max(0, position - (Available() + 64));
    QTextLayout layout;
    LayOut(layout, start);
    const QTextLine line = layout.lineAt(0);
    const qreal end = line.cursorToX(position - start);
    const qreal from = end - Available();
    // The whole stretch before the position fits.
    if (from <= 0)
        return start;
    // The character found here may be cut by the left edge; the loop goes on to the first one that
    // begins inside, but not past the position itself.
    int at = line.xToCursor(from, QTextLine::CursorOnCharacter);
    while (at < position - start && line.cursorToX(at) < from)
        at = layout.nextCursorPosition(at);
    return start + at;
}

void TLongTextEditor::KeepCaretInView() {
    const int available = Available();
    if (m_caret < m_first) {
        // This also brings m_first back into the text after a deletion, since the caret is never
        // past the end.
        m_first = m_caret;
    } else if (m_caret - m_first > available + 64) {
        // The caret lies beyond what a layout from m_first would hold, so its x cannot be measured
        // from there.
        m_first = StartShowingUpTo(m_caret);
    } else {
        QTextLayout layout;
        LayOut(layout, m_first);
        if (layout.lineAt(0).cursorToX(m_caret - m_first) > available)
            m_first = StartShowingUpTo(m_caret);
    }
    // No empty room at the right while there is text scrolled out at the left.
    if (m_first > 0)
        m_first = std::min(m_first, StartShowingUpTo(static_cast<int>(m_text.size())));
    // The view must not begin with the second half of a surrogate pair, which would be drawn
    // without its first. The size is checked because m_first can equal it in a very narrow widget,
    // where there is no character to look at.
    if (m_first > 0 && m_first < m_text.size() && m_text.at(m_first).isLowSurrogate())
        --m_first;
}

// In the widget's coordinates; the caret has to be in view, as KeepCaretInView leaves it.
QRect TLongTextEditor::CaretRect() const {
    QTextLayout layout;
    LayOut(layout, m_first);
    const QTextLine line = layout.lineAt(0);
    const int x = Margin + qRound(line.cursorToX(m_caret - m_first));
    return QRect(x, Margin, 1, qCeil(line.height()));
}

void TLongTextEditor::RestartBlink() {
    // The caret shows at once after each change, so it can be followed while it moves.
    m_caretShown = true;
    // The flash time covers a whole cycle, shown and hidden: 1000 ms gives a timer of 500. At zero
    // or less the timer stops and the caret stays shown.
    const int period = QApplication::cursorFlashTime() / 2;
    if (hasFocus() && period > 0)
        m_blink.start(period, this);
    else
        m_blink.stop();
}

bool TLongTextEditor::event(QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        // Tab never reaches keyPressEvent: the widget would move the focus itself, without
        // finishing the edit first.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
            (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            // Shift+Tab may come as Backtab or as Tab with Shift; both mean backward.
            emit tabbed(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    } else if (event->type() == QEvent::ShortcutOverride) {
        // The keys this editor has a use for are its own, whatever shortcuts the window has.
        auto *key = static_cast<QKeyEvent *>(event);
        // Accepting the override makes Qt send the key on as an ordinary press instead of
        // triggering a shortcut. Keys not accepted here stay open to the window's shortcuts.
        switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            key->accept();
            return true;
        default:
            if (EditorSequence(key) || TypedText(key)) {
                key->accept();
                return true;
            }
        }
    }
    return QWidget::event(event);
}

void TLongTextEditor::keyPressEvent(QKeyEvent *event) {
    TApplication::Dispatch([&] {
        TApplication::RefusingWithoutMemory(
            [&] { KeyPress(event); },
            [] { return tr("Not enough memory to change the cell's text."); });
    });
}

// The standard sequences are tested before the single keys, because they can share a key:
// Shift+Delete is Cut on some platforms and would otherwise end up as a plain delete.
void TLongTextEditor::KeyPress(QKeyEvent *event) {
    if (event->matches(QKeySequence::Undo))
        return undo();
    if (IsRedoKey(event))
        return redo();
    if (event->matches(QKeySequence::Cut))
        return cut();
    if (event->matches(QKeySequence::Copy))
        return copy();
    if (event->matches(QKeySequence::Paste))
        return paste();
    if (event->matches(QKeySequence::SelectAll))
        return selectAll();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool mark = modifiers & Qt::ShiftModifier;
    const bool word = modifiers & Qt::ControlModifier;
    const int size = static_cast<int>(m_text.size());
    switch (event->key()) {
    case Qt::Key_Left:
        // From the caret, whatever is selected, as the line edit moves.
        return MoveCaret(word ? PreviousWord(m_caret) : PreviousCharacter(m_caret), mark);
    case Qt::Key_Right:
        return MoveCaret(word ? NextWord(m_caret) : NextCharacter(m_caret), mark);
    case Qt::Key_Home:
        return MoveCaret(0, mark);
    case Qt::Key_End:
        return MoveCaret(size, mark);
    // A selection goes first, with or without Ctrl. Otherwise, after a surrogate pair two units
    // are removed and after any other character one; at the text's start the range is empty and
    // nothing happens.
    case Qt::Key_Backspace:
        if (hasSelectedText())
            return insert({});
        if (word)
            return Replace(PreviousWord(m_caret), m_caret, {}, false);
        // One code point, as a line edit takes it: a combining mark goes on its own.
        return Replace(m_caret - (m_caret >= 2 && m_text.at(m_caret - 1).isLowSurrogate() &&
                                          m_text.at(m_caret - 2).isHighSurrogate()
                                      ? 2
                                      : std::min(m_caret, 1)),
                       m_caret, {}, false);
    // Unlike Backspace, this takes a whole grapheme, combining marks included.
    case Qt::Key_Delete:
        if (word && !hasSelectedText())
            return Replace(m_caret, NextWord(m_caret), {}, false);
        return del();
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit finished();
        return;
    case Qt::Key_Escape:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return; // nothing to do, and not the grid's either
    default:
        break;
    }
    // The one call that lets Replace merge; pastes, deletions and input method commits each stay a
    // step of their own.
    if (TypedText(event))
        return Replace(std::min(m_caret, m_anchor), std::max(m_caret, m_anchor), event->text(),
                       true);
    // Key events arrive accepted; ignoring this one lets it go on to the parent widget.
    event->ignore();
}

void TLongTextEditor::inputMethodEvent(QInputMethodEvent *event) {
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        int from = std::min(m_caret, m_anchor);
        int to = std::max(m_caret, m_anchor);
        // The input method may name a range to replace, counted from the caret, and it then takes
        // precedence over the selection. With the caret at 10, a start of -3 and a length of 3
        // replace 7 to 10. Both ends are kept inside the text.
        if (event->replacementLength() > 0) {
            from = std::clamp(m_caret + event->replacementStart(), 0, int(m_text.size()));
            to = std::clamp(from + event->replacementLength(), from, int(m_text.size()));
        }
        Replace(from, to, event->commitString(), false);
    }
    event->accept();
}

QVariant TLongTextEditor::inputMethodQuery(Qt::InputMethodQuery query) const {
    // An input method sees the text around the caret, not all of it.
    const int start = std::max(0, m_caret - 256);
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return CaretRect();
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        // Positions are told relative to the window of text given out: with the caret at 1000 it
        // starts at 744, and the caret is at 256 in it.
        return m_caret - start;
    case Qt::ImAnchorPosition:
        // An anchor outside the window is told as its nearer edge.
        return std::clamp(m_anchor - start, 0, 512);
    case Qt::ImSurroundingText:
        return m_text.mid(start, 512);
    case Qt::ImCurrentSelection:
        // A longer selection is answered as empty instead of being copied out.
        return selectionLength() <= 512 ? selectedText() : QString();
    case Qt::ImMaximumTextLength:
        return QVariant();
    default:
        return QWidget::inputMethodQuery(query);
    }
}

void TLongTextEditor::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    QTextLayout layout;
    LayOut(layout, m_first);
    QList<QTextLayout::FormatRange> selections;
    if (hasSelectedText()) {
        // The selection is cut to the stretch laid out: with m_first at 1000, one from 900 to 1010
        // is drawn from 0 to 10. One wholly to the left gives an end of zero or less and is not
        // drawn.
        const int from = std::max(std::min(m_caret, m_anchor) - m_first, 0);
        const int to =
            std::min(std::max(m_caret, m_anchor) - m_first, static_cast<int>(layout.text().size()));
        if (to > from) {
            QTextLayout::FormatRange range;
            range.start = from;
            range.length = to - from;
            const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
            range.format.setBackground(palette().brush(group, QPalette::Highlight));
            range.format.setForeground(palette().brush(group, QPalette::HighlightedText));
            selections.append(range);
        }
    }
    painter.setPen(palette().color(QPalette::Text));
    layout.draw(&painter, QPointF(Margin, Margin), selections, QRectF(rect()));
    if (hasFocus() && m_caretShown)
        layout.drawCursor(&painter, QPointF(Margin, Margin), m_caret - m_first, 1);
}

void TLongTextEditor::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // A narrower widget may hide the caret, and a wider one may leave empty room at the right.
    KeepCaretInView();
}

void TLongTextEditor::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        // The other buttons leave caret and selection alone, so a context menu can still act on
        // what is selected.
        event->accept();
        return;
    }
    m_selecting = true;
    // With Shift the anchor stays, and the click extends the selection.
    MoveCaret(PositionAt(event->position().toPoint().x()), event->modifiers() & Qt::ShiftModifier);
}

void TLongTextEditor::mouseMoveEvent(QMouseEvent *event) {
    // Only a drag that began with a press in this editor selects.
    if (m_selecting && (event->buttons() & Qt::LeftButton))
        MoveCaret(PositionAt(event->position().toPoint().x()), true);
}

void TLongTextEditor::mouseReleaseEvent(QMouseEvent *event) {
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::LeftButton) {
        m_selecting = false;
        if (hasSelectedText() && clipboard->supportsSelection())
            clipboard->setText(selectedText(), QClipboard::Selection);
    } else if (event->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
        // Moving without a mark drops the selection, so the text is inserted at the click and
        // replaces nothing.
        MoveCaret(PositionAt(event->position().toPoint().x()), false);
        const QString text = clipboard->text(QClipboard::Selection);
        if (!text.isEmpty())
            insert(text);
    }
    event->accept();
}

void TLongTextEditor::mouseDoubleClickEvent(QMouseEvent *event) {
    // The second press does not set m_selecting, so dragging on from it selects nothing.
    event->accept();
}

void TLongTextEditor::contextMenuEvent(QContextMenuEvent *event) {
    QMenu menu(this);
    const bool selection = hasSelectedText();
    const auto add = [&](const QString &text, QKeySequence::StandardKey key, bool enabled,
                         void (TLongTextEditor::*slot)()) {
        QAction *action = menu.addAction(text, this, slot);
        action->setShortcut(key);
        action->setEnabled(enabled);
    };
    add(tr("&Undo"), QKeySequence::Undo, isUndoAvailable(), &TLongTextEditor::undo);
    add(tr("&Redo"), QKeySequence::Redo, isRedoAvailable(), &TLongTextEditor::redo);
    menu.addSeparator();
    add(tr("Cu&t"), QKeySequence::Cut, selection, &TLongTextEditor::cut);
    // copy is const and does not fit the member pointer that `add` takes, hence the lambda.
    QAction *copyAction = menu.addAction(tr("&Copy"), this, [this] { copy(); });
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(selection);
    add(tr("&Paste"), QKeySequence::Paste, ClipboardHasText(), &TLongTextEditor::paste);
    add(tr("Delete"), QKeySequence::Delete, selection, &TLongTextEditor::del);
    menu.addSeparator();
    add(tr("Select All"), QKeySequence::SelectAll, !m_text.isEmpty(), &TLongTextEditor::selectAll);
    // Runs until the menu closes, so the menu can live on the stack.
    menu.exec(event->globalPos());
}

void TLongTextEditor::focusInEvent(QFocusEvent *event) {
    QWidget::focusInEvent(event);
    RestartBlink();
    // The selection changes between its active and inactive colours with the focus, so more than
    // the caret needs repainting.
    update();
}

void TLongTextEditor::focusOutEvent(QFocusEvent *event) {
    QWidget::focusOutEvent(event);
    m_blink.stop();
    update();
}

void TLongTextEditor::timerEvent(QTimerEvent *event) {
    // Timers other than the caret's belong to the base class.
    if (event->timerId() != m_blink.timerId())
        return QWidget::timerEvent(event);
    m_caretShown = !m_caretShown;
    // Only the caret's strip is repainted, with a pixel to spare on either side.
    update(CaretRect().adjusted(-1, 0, 1, 0));
}
