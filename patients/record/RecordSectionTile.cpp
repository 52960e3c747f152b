/*
 * Draws and drives the two building blocks of the record's column: a clickable entry and a folding
 * section. The entry keeps its selected and hovered flags, asks for a repaint when they change,
 * and paints its own background from them. The folding section routes both its constructor and its
 * header clicks through setExpanded, which keeps content, accessible name and chevron in step.
 */
#include "patients/record/RecordSectionTile.h"

#include "patients/record/PatientRecordFrame.h"
#include "patients/record/RecordIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

RecordSectionTile::RecordSectionTile(const QString &title, const QString &subtitle, std::function<void()> onTap,
                                     double leftPadding, QWidget *parent)
    : QWidget(parent), m_titleText(title), m_onTap(std::move(onTap)), m_leftPadding(leftPadding)
{
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(title);
    auto *layout = new QVBoxLayout(this);
    // The text starts 12 pixels inside the painted background, which itself begins at leftPadding:
    // with the default 10, the background starts at 10 and the text at 22.
    layout->setContentsMargins(int(leftPadding) + 12, 9, 8, 9);
    layout->setSpacing(1);
    m_title = new QLabel(title, this);
    // Plain text is forced because a QLabel otherwise guesses the format and would render markup
    // found in a title.
    m_title->setTextFormat(Qt::PlainText);
    QFont bold = m_title->font();
    bold.setBold(true);
    bold.setPixelSize(13);
    m_title->setFont(bold);
    layout->addWidget(m_title);
    // Without a subtitle no label is made and m_subtitle stays null, so it needs a null test
    // before use.
    if (!subtitle.isEmpty()) {
        m_subtitle = new QLabel(subtitle, this);
        m_subtitle->setTextFormat(Qt::PlainText);
        QFont small = m_subtitle->font();
        small.setPixelSize(12);
        m_subtitle->setFont(small);
        m_subtitle->setStyleSheet(QStringLiteral("color: #616161;"));
        layout->addWidget(m_subtitle);
    }
}

void RecordSectionTile::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void RecordSectionTile::setTileEnabled(bool enabled)
{
    // Qt delivers no mouse clicks to a disabled widget; the cursor and the title colour below only
    // make that visible.
    setEnabled(enabled);
    setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // An empty style sheet gives the title its default colour back.
    m_title->setStyleSheet(enabled ? QString() : QStringLiteral("color: #9E9E9E;"));
}

void RecordSectionTile::paintEvent(QPaintEvent *)
{
    // With neither flag set nothing is drawn, and the column's own background shows through.
    if (!m_selected && !m_hovered)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // One pixel is left free above and below, so neighbouring entries do not touch: a 200 by 40
    // tile with padding 10 paints from (10, 1) to (200, 39).
    const QRectF area = QRectF(rect()).adjusted(m_leftPadding, 1, 0, -1);
    QPainterPath path;
    const double r = 10;
    // The outline runs from the top right corner along the left side to the bottom right one. Only
    // the two left corners are rounded; the right edge stays square and flush with the widget.
    path.moveTo(area.right(), area.top());
    path.lineTo(area.left() + r, area.top());
    path.quadTo(area.left(), area.top(), area.left(), area.top() + r);
    path.lineTo(area.left(), area.bottom() - r);
    path.quadTo(area.left(), area.bottom(), area.left() + r, area.bottom());
    path.lineTo(area.right(), area.bottom());
    path.closeSubpath();
    // Selection wins over hovering when both flags are set.
    painter.fillPath(path, m_selected ? QColor(PatientRecordFrame::background) : QColor(0xF1, 0xF6, 0xFA));
}

void RecordSectionTile::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that was pressed even when the pointer has left it, so
    // the position test lets the user cancel a tap by dragging away. The last test matters because
    // calling an empty std::function throws.
    if (event->button() == Qt::LeftButton && isEnabled() && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

void RecordSectionTile::enterEvent(QEnterEvent *)
{
    // A disabled entry does not light up when the pointer enters it.
    m_hovered = isEnabled();
    update();
}

void RecordSectionTile::leaveEvent(QEvent *)
{
    m_hovered = false;
    update();
}

ExpandableSection::ExpandableSection(const QString &title, bool expanded, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 4, 6, 4);
    layout->setSpacing(4);
    auto *header = new QPushButton(this);
    header->setObjectName(QStringLiteral("sectionHeader"));
    header->setFlat(true);
    header->setCursor(Qt::PointingHandCursor);
    header->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; padding: 6px 2px; }"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(12, 0, 2, 0);
    auto *label = new QLabel(title, header);
    m_title = title;
    label->setTextFormat(Qt::PlainText);
    QFont bold = label->font();
    bold.setBold(true);
    bold.setPixelSize(13);
    label->setFont(bold);
    // The label and the chevron lie on top of the button; without this attribute they could take
    // the mouse events meant for it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label, 1);
    m_chevron = recordicons::glyphLabel(recordicons::expandMore, QColor(0x61, 0x61, 0x61), 20, header);
    m_chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_chevron);
    header->setMinimumHeight(34);
    m_header = header;
    layout->addWidget(header);
    m_content = new QWidget(this);
    layout->addWidget(m_content);
    connect(header, &QPushButton::clicked, this, [this] { setExpanded(!m_expanded); });
    // setExpanded returns early when the state is unchanged. Starting from the opposite value
    // makes this first call go through, so visibility, accessible name and chevron are all set:
    // for expanded = false, m_expanded starts true and the call folds the content.
    m_expanded = !expanded;
    setExpanded(expanded);
}

void ExpandableSection::setExpanded(bool expanded)
{
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    m_content->setVisible(expanded);
    // Read with its state: a screen reader cannot see the chevron.
    m_header->setAccessibleName(QStringLiteral("%1, %2").arg(m_title, expanded ? QStringLiteral("ouvert") : QStringLiteral("fermé")));
    recordicons::setGlyph(m_chevron, expanded ? recordicons::expandLess : recordicons::expandMore,
                          QColor(0x61, 0x61, 0x61), 20);
}
