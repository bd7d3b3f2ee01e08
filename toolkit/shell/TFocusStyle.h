#pragma once

#include <QProxyStyle>

// The platform's style with a focus mark that is plain to see: a button with the focus gets a
// ring in the selection colour just inside its edge, whatever the style draws of its own (some
// draw only a faint tint, or nothing until a key has been pressed).
class TFocusStyle : public QProxyStyle {
    Q_OBJECT

  public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
};
