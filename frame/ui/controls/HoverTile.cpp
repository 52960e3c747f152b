/*
 * Draws one selectable suggestion row and hands its option to a callback. Mouse and keyboard keep
 * separate flags, m_hovered and m_marked, which paintEvent treats alike, so clearing one leaves
 * the row grey while the other is set. A click ends in choose(), after which the row may no longer
 * exist. The texts are child labels in a vertical layout, whereas the icon is painted on the row
 * itself, in room made by the left margin.
 */
#include "frame/ui/controls/HoverTile.h"

#include "frame/theme/Theme.h"

#include <QAccessible>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int leadingIconSize = 22;
constexpr int tileMargin = 16;
} // namespace

HoverTile::HoverTile(AutocompleteOption option, std::function<void(const AutocompleteOption &)> onSelected,
                     QWidget *parent)
    : QWidget(parent)
    , m_option(std::move(option))
    , m_onSelected(std::move(onSelected))
{
    setObjectName(QStringLiteral("hoverTile"));
    setCursor(Qt::PointingHandCursor);
    // A suggestion is reached by the arrows from its field, which keeps the
    // focus: to a screen reader it is an item of a list, selected when marked.
    setFocusPolicy(Qt::NoFocus);
    setProperty("velmorArrowItem", true);
    setAttribute(Qt::WA_Hover);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(tileMargin, 10, tileMargin, 10);
    layout->setSpacing(2);
    // The parameter was moved from in the initialiser list, so the label has to be read from the
    // member.
    auto *title = new QLabel(m_option.label, this);
    title->setObjectName(QStringLiteral("tileTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("font-size: 14px; color: rgba(0,0,0,222);"));
    // Lets the mouse through to the row; otherwise the label would be the widget under the
    // pointer, not the tile.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(title);
}

void HoverTile::setSubtitle(const QString &subtitle)
{
    // The label is created on the first call only; later calls just replace its text.
    if (!m_subtitle) {
        m_subtitle = new QLabel(this);
        m_subtitle->setObjectName(QStringLiteral("tileSubtitle"));
        m_subtitle->setTextFormat(Qt::PlainText);
        m_subtitle->setWordWrap(true);
        m_subtitle->setStyleSheet(QStringLiteral("font-size: 12px; color: #616161;"));
        m_subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout()->addWidget(m_subtitle);
    }
    m_subtitle->setText(subtitle);
}

void HoverTile::setLeadingIcon(const QIcon &icon)
{
    m_icon = icon;
    QMargins margins = layout()->contentsMargins();
    // With an icon the texts start at 16 + 22 + 14 = 52 px; a null icon brings them back to 16.
    margins.setLeft(icon.isNull() ? tileMargin : tileMargin + leadingIconSize + 14);
    layout()->setContentsMargins(margins);
    update();
}

void HoverTile::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void HoverTile::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void HoverTile::setMarked(bool marked)
{
    // Marking a row twice must not announce it twice to a screen reader.
    if (m_marked == marked)
        return;
    m_marked = marked;
    update();
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        // This flag says which state changed, not its new value, so it is set when unmarking too.
        // m_marked is already up to date when the event goes out.
        changed.selected = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
        if (marked) {
            QAccessibleEvent selection(this, QAccessible::Selection);
            QAccessible::updateAccessibility(&selection);
        }
    }
}

void HoverTile::choose()
{
    if (!m_onSelected)
        return;
    // The callback may close the list that owns this row: keep a copy.
    const AutocompleteOption option = m_option;
    // The function is copied as well: destroying the row would otherwise destroy the callback
    // while it runs.
    auto onSelected = m_onSelected;
    onSelected(option);
}

void HoverTile::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onSelected) {
        // Nothing of this object may be touched after choose(), hence the immediate return. A
        // release outside the row does not choose.
        choose();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void HoverTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_hovered || m_marked ? theme::divider : QColor(Qt::white));
    // In a row 60 px high the icon starts at (60 - 22) / 2 = 19 from the top.
    if (!m_icon.isNull())
        m_icon.paint(&painter, QRect(tileMargin, (height() - leadingIconSize) / 2, leadingIconSize, leadingIconSize));
}
