#pragma once

#include "ui_UnitMain.h"

#include <QWidget>


// The main window: the input row, the arranged row and the five commands. The rows live in the
// grids' cells; every command reads them afresh.
class TForm1 : public QWidget, private Ui::TForm1 {
    Q_OBJECT

  public:
    explicit TForm1(QWidget *parent = nullptr);

    // Shows the window at its designed place, with its frame at the designed size; moved just
    // enough to be wholly on the screen where that place would put part of it off.
    void ShowAtDesignedPlace();

    void Button1Click(); // "+": one more input column, showing the text it held before
    void Button2Click(); // "-": one input column fewer, never below one
    void Button3Click(); // "random": random values into every input cell
    void Button4Click(); // "выход": close the window, which ends the program
    void Button5Click(); // "выполнить": the input row arranged by sign into the output row

  protected:
    bool event(QEvent *event) override;

  private:
    void FitFrame();

    bool m_fitFrame = false; // until the window manager has told the frame's size
};
