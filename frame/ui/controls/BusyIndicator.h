#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// A small turning arc: the busy state of a button, a picker or a dialog.
class BusyIndicator : public QWidget
{
    Q_OBJECT

public:
    explicit BusyIndicator(int diameter = 20, QColor color = QColor(0x10, 0x7A, 0xCA), QWidget *parent = nullptr);

    QSize sizeHint() const override;

    // Paints one frame of the arc into `rect`; buttons draw it in place of their icon.
    static void paintArc(QPainter &painter, const QRectF &rect, const QColor &color, qreal angle);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_diameter;
    QColor m_color;
    QVariantAnimation *m_animation;
};
