#include "frame/ui/display/ElidedLabel.h"

#include "frame/text/PlainText.h"

#include <QEvent>
#include <QResizeEvent>

ElidedLabel::ElidedLabel(QWidget *parent) : ElidedLabel(QString(), parent)
{
}

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent) : QLabel(parent)
{
    // Server and user text: never read as markup.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setFullText(text);
}

void ElidedLabel::setFullText(const QString &text)
{
    m_full = text;
    QLabel::setText(text);
    elide();
    updateGeometry();
}

int ElidedLabel::chrome() const
{
    // The label's own hint is its text's width and what it puts around it.
    return qMax(0, QLabel::sizeHint().width() - fontMetrics().horizontalAdvance(text()));
}

void ElidedLabel::setLeastText(const QString &text)
{
    m_least = text;
    updateGeometry();
}

QSize ElidedLabel::sizeHint() const
{
    QSize hint = QLabel::sizeHint();
    hint.setWidth(chrome() + fontMetrics().horizontalAdvance(m_full));
    return hint;
}

QSize ElidedLabel::minimumSizeHint() const
{
    QSize least = QLabel::minimumSizeHint();
    // A few letters and the ellipsis say that something is there to read.
    const int few = fontMetrics().horizontalAdvance(m_full.left(3) + QChar(0x2026));
    least.setWidth(qMax(qMin(sizeHint().width(), chrome() + few), chrome() + fontMetrics().horizontalAdvance(m_least)));
    return least;
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        elide();
}

void ElidedLabel::elide()
{
    // Until a layout has placed it, its width says nothing of its room.
    const int room = testAttribute(Qt::WA_Resized) ? width() - chrome() : QWIDGETSIZE_MAX;
    const QString shown = fontMetrics().horizontalAdvance(m_full) <= room
                              ? m_full
                              : fontMetrics().elidedText(m_full, Qt::ElideRight, qMax(0, room));
    if (shown != text())
        QLabel::setText(shown);
    setToolTip(shown == m_full ? QString() : plainToolTip(m_full));
}
