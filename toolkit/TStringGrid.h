#pragma once

#include <QTableView>

#include <span>
#include <string>
#include <vector>

class QLineEdit;
class TStringGridModel;
class TStringGridDelegate;

// A grid of text cells on Qt's model/view, configured from the form description through its
// properties. Keys: Left/Right/Home/End (and Up/Down/PageUp/PageDown between rows) move the
// current cell; with Shift and goRangeSelect they extend a range from the anchor. With goEditing
// the current cell opens an editor on typing, Backspace, F2, Enter or a click on it; every change
// in the editor is stored at once.
class TStringGrid : public QTableView {
    Q_OBJECT
    Q_PROPERTY(int ColCount READ ColCount WRITE setColCount)
    Q_PROPERTY(int RowCount READ RowCount WRITE setRowCount)
    Q_PROPERTY(int FixedCols READ FixedCols WRITE setFixedCols)
    Q_PROPERTY(int FixedRows READ FixedRows WRITE setFixedRows)
    Q_PROPERTY(int DefaultColWidth READ DefaultColWidth WRITE setDefaultColWidth)
    Q_PROPERTY(int DefaultRowHeight READ DefaultRowHeight WRITE setDefaultRowHeight)
    Q_PROPERTY(TGridOptions Options READ Options WRITE setOptions)

  public:
    enum TGridOption {
        goFixedVertLine = 0x01,
        goFixedHorzLine = 0x02,
        goVertLine = 0x04,
        goHorzLine = 0x08,
        goRangeSelect = 0x10,
        goEditing = 0x20,
    };
    Q_DECLARE_FLAGS(TGridOptions, TGridOption)
    Q_FLAG(TGridOptions)

    explicit TStringGrid(QWidget *parent = nullptr);
    ~TStringGrid() override;

    int ColCount() const;
    int RowCount() const;
    int FixedCols() const { return m_fixedCols; }
    int FixedRows() const { return m_fixedRows; }
    int DefaultColWidth() const { return m_defaultColWidth; }
    int DefaultRowHeight() const { return m_defaultRowHeight; }
    TGridOptions Options() const { return m_options; }

    // A new count moves the current cell into range if it fell out (scrolling to it) and
    // collapses any selected range onto the current cell; the same count changes nothing.
    void setColCount(int count);
    void setRowCount(int count);
    void setFixedCols(int count);
    void setFixedRows(int count);
    void setDefaultColWidth(int width);
    void setDefaultRowHeight(int height);
    void setOptions(TGridOptions options);

    // Any cell, shown or not.
    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString &text);

    // Cells 0..count-1 of a row as UTF-8 texts, and the write of texts into cells 0.. of a row.
    std::vector<std::string> RowTexts(int row, int count) const;
    void SetRowTexts(int row, std::span<const std::string> texts);

    int Col() const { return currentIndex().column(); }
    int Row() const { return currentIndex().row(); }
    // Makes a cell current, collapsing the selection onto it, and scrolls it into view.
    void SetCurrentCell(int col, int row, bool scroll = true);

    bool EditorMode() const { return state() == EditingState; }

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyboardSearch(const QString &search) override;
    void focusInEvent(QFocusEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

  private:
    enum class Opening { SelectAll, CaretAtEnd };
    QLineEdit *OpenEditor(Opening how);
    void CloseEditor();
    void MoveTo(int col, int row, bool extend);
    void SelectRange(const QModelIndex &anchor, const QModelIndex &current);
    void ApplyLines();
    void EnsureCurrentCell();

    TStringGridModel *m_model;       // owned by this widget (Qt parent)
    TStringGridDelegate *m_delegate; // likewise
    QPersistentModelIndex m_anchor;  // fixed end of a range extended with Shift
    int m_fixedCols = 1;
    int m_fixedRows = 1;
    int m_defaultColWidth = 64;
    int m_defaultRowHeight = 24;
    TGridOptions m_options =
        TGridOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect);
    bool m_openOnRelease = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TStringGrid::TGridOptions)
