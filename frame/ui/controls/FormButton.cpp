/*
 * Paints a form button by hand: fill, border, shadow, focus ring, then icon or turning arc, then
 * text. A change of label or of the spinning state asks for a new layout as well as a repaint.
 * sizeHint and paintEvent both measure the capitalised text() in the widget's font and add the
 * icon width plus 8 px, so the two have to change together. buttonRect serves both painting and
 * hit testing, which keeps the clickable area equal to the visible box.
 */
#include "frame/ui/controls/FormButton.h"

#include "frame/theme/Theme.h"
#include "frame/ui/controls/BusyIndicator.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

FormButton::FormButton(const QString &label, Look look, QWidget *parent)
    : QAbstractButton(parent)
    , m_label(label)
    , m_look(look)
    , m_spin(new QVariantAnimation(this))
{
    // text() holds the capitals that are measured and drawn, while m_label keeps the caller's
    // spelling for label().
    setText(label.toUpper());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QFont f = font();
    f.setWeight(QFont::Medium);
    f.setPixelSize(14);
    f.setLetterSpacing(QFont::PercentageSpacing, 104);
    setFont(f);
    setIconSize(QSize(18, 18));
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(360.0);
    m_spin->setDuration(900);
    // A loop count of -1 repeats until stop(). Each new value only schedules a repaint; paintEvent
    // reads the angle itself, 180 degrees after 450 of the 900 ms.
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void FormButton::setLabel(const QString &label)
{
    m_label = label;
    setText(label.toUpper());
    updateGeometry();
    update();
}

void FormButton::setButtonWidth(int width)
{
    m_buttonWidth = width;
    updateGeometry();
}

QSize FormButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    int width = m_buttonWidth;
    // With a text of 100 px and an icon this gives 100 + 44 + 18 + 8 = 170, and the hint becomes
    // 188 x 58 with the outer space. A fixed width of 200 skips the measuring and gives 218 x 58.
    if (width <= 0) {
        width = metrics.horizontalAdvance(text()) + 2 * 22;
        if (!icon().isNull() || m_spinning)
            width += iconSize().width() + 8;
    }
    return {width + 2 * outerSpace, buttonHeight + 2 * outerSpace};
}

QSize FormButton::minimumSizeHint() const
{
    return sizeHint();
}

void FormButton::setSpinning(bool spinning)
{
    if (m_spinning == spinning)
        return;
    m_spinning = spinning;
    if (spinning)
        m_spin->start();
    else
        m_spin->stop();
    // Without an icon or a fixed width the button grows by 26 px for the arc (18 + 8), so the
    // layout must ask for the size again.
    updateGeometry();
    update();
}

QRect FormButton::buttonRect() const
{
    return rect().adjusted(outerSpace, outerSpace, -outerSpace, -outerSpace);
}

bool FormButton::hitButton(const QPoint &pos) const
{
    return buttonRect().contains(pos);
}

void FormButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void FormButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void FormButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half pixel puts the 1 px border on whole pixels; on the integer edge it would blur over
    // two.
    const QRectF box = QRectF(buttonRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool active = isEnabled();

    QColor background;
    QColor foreground;
    QColor border = Qt::transparent;
    if (m_look == Look::Filled) {
        background = active ? theme::primary : QColor(0, 0, 0, 31);
        foreground = active ? QColor(Qt::white) : QColor(0, 0, 0, 97);
        // Pressed wins over hovered, so a button held down under the mouse takes the darker of the
        // two shades.
        if (active && (m_hovered || isDown()))
            background = isDown() ? theme::primary.darker(125) : theme::primary.darker(110);
    } else {
        background = Qt::white;
        if (active && (m_hovered || isDown()))
            background = QColor(0x10, 0x7A, 0xCA, isDown() ? 36 : 18);
        foreground = active ? theme::primary : QColor(0, 0, 0, 97);
        border = active ? theme::divider.darker(115) : theme::divider;
    }

    if (m_look == Look::Filled && active) {
        // A soft shadow under the raised button.
        QPainterPath shadow;
        shadow.addRoundedRect(box.translated(0, 1.5), radius, radius);
        painter.fillPath(shadow, QColor(0, 0, 0, 40));
    }
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    painter.fillPath(path, background);
    if (border != Qt::transparent) {
        painter.setPen(QPen(border, 1));
        painter.drawPath(path);
    }
    if (hasFocus() && active) {
        painter.setPen(QPen(QColor(0x10, 0x7A, 0xCA, 110), 2));
        // The ring's outer edge lies 2 px outside buttonRect (1.5 of offset plus half the pen,
        // less the inset of 0.5), well within the outer space.
        painter.drawRoundedRect(box.adjusted(-1.5, -1.5, 1.5, 1.5), radius + 1.5, radius + 1.5);
    }

    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(text());
    const bool hasIcon = m_spinning || !icon().isNull();
    const int iconWidth = hasIcon ? iconSize().width() + 8 : 0;
    // At least 8 px stay free on each side. With a fixed width of 100, an icon and a text of 100
    // px, this is min(99 - 16, 126) = 83; the text then gets 83 - 26 + 4 = 61 px and is elided.
    const int contentWidth = qMin(int(box.width()) - 16, textWidth + iconWidth);
    int x = int(box.center().x()) - contentWidth / 2;
    if (hasIcon) {
        const QRect iconRect(x, int(box.center().y()) - iconSize().height() / 2, iconSize().width(),
                             iconSize().height());
        if (m_spinning)
            BusyIndicator::paintArc(painter, QRectF(iconRect), foreground, m_spin->currentValue().toReal());
        else
            icon().paint(&painter, iconRect, Qt::AlignCenter, active ? QIcon::Normal : QIcon::Disabled);
        x += iconWidth;
    }
    painter.setPen(foreground);
    painter.setFont(font());
    const QRect textRect(x, int(box.top()), contentWidth - iconWidth + 4, int(box.height()));
    const QString shown = textWidth <= textRect.width() ? text() : metrics.elidedText(text(), Qt::ElideRight, textRect.width());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, shown);
}
