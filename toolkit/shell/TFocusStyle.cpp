/*
 * Lets the base style paint every control, then strokes a ring on top of a push button that has
 * the focus.
 */
#include "TFocusStyle.h"

#include <QPainter>
#include <QStyleOptionButton>

void TFocusStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                              const QWidget *widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element != CE_PushButton || !(option->state & State_HasFocus))
        return;
    // Two pixels wide, one pixel inside the button's outline, clear of its caption.
    painter->save();
    QPen pen(option->palette.color(QPalette::Active, QPalette::Highlight), 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->setRenderHint(QPainter::Antialiasing, false);
    // The pen straddles the path: on a button 80 wide, edges at 2 and 78 cover 1–3 and 77–79.
    painter->drawRect(QRectF(option->rect).adjusted(2, 2, -2, -2));
    painter->restore();
}
