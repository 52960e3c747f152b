/*
 * Draws one patient as a fixed-height tile with avatar, two lines of text and a chevron, and opens
 * the patient's details on a click. The texts and colours are derived from the row given at
 * construction; the enter and leave events only flip a flag and ask for a repaint, which
 * `paintEvent` then reads.
 */
#include "patients/list/PatientListTile.h"

#include "frame/routing/Router.h"
#include "frame/theme/Theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

PatientListTile::PatientListTile(PatientRow patient, QWidget *parent)
    : QWidget(parent)
    , m_patient(std::move(patient))
{
    setObjectName(QStringLiteral("patientListTile"));
    setCursor(Qt::PointingHandCursor);
    // `title()` and `subtitle()` read `m_patient`, which the initialiser list has already filled.
    setAccessibleName(title() + QStringLiteral(", ") + subtitle());
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The text positions in `paintEvent` are fixed for this height, so the two must change
    // together, along with `sizeHint`.
    setFixedHeight(72);
}

QString PatientListTile::initials() const
{
    // `left(1)` of an empty name is empty, so a missing name just leaves one letter fewer.
    return m_patient.firstName.left(1) + m_patient.lastName.left(1);
}

QColor PatientListTile::avatarColor() const
{
    return m_patient.gender == Gender::male ? QColor(0x82, 0xB1, 0xFF) : QColor(0xF8, 0xBB, 0xD0);
}

QString PatientListTile::title() const
{
    return m_patient.firstName + QLatin1Char(' ') + m_patient.lastName;
}

QString PatientListTile::subtitle() const
{
    if (m_patient.birthday.isEmpty())
        return QStringLiteral("Date de naissance non renseignée");
    return QStringLiteral("Né le ") + m_patient.birthday;
}

QSize PatientListTile::sizeHint() const
{
    return {320, 72};
}

void PatientListTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_hovered)
        p.fillRect(rect(), QColor(0xF5, 0xF9, 0xFD));
    p.setPen(theme::divider);
    // The half pixel puts the line on the centre of the last pixel row, 71.5 for a height of 72;
    // on a whole number antialiasing would smear it over two rows.
    p.drawLine(QPointF(72, height() - 0.5), QPointF(width(), height() - 0.5));

    const QRectF avatar(16, (height() - 40) / 2.0, 40, 40);
    p.setPen(Qt::NoPen);
    p.setBrush(avatarColor());
    p.drawEllipse(avatar);
    QFont initialsFont = font();
    initialsFont.setPixelSize(15);
    initialsFont.setBold(true);
    p.setFont(initialsFont);
    p.setPen(QColor(0x21, 0x21, 0x21));
    p.drawText(avatar, Qt::AlignCenter, initials().toUpper());

    const int textLeft = 72;
    // The 40 pixels keep the title clear of the chevron: at width 320 the text runs from 72 to 280
    // and the chevron from 293 to 299.
    const int textWidth = width() - textLeft - 40;
    QFont titleFont = font();
    titleFont.setPixelSize(16);
    p.setFont(titleFont);
    p.setPen(theme::textPrimary);
    const QFontMetrics titleMetrics(titleFont);
    p.drawText(QRect(textLeft, 14, textWidth, 22), Qt::AlignLeft | Qt::AlignVCenter,
               titleMetrics.elidedText(title(), Qt::ElideRight, textWidth));
    QFont subtitleFont = font();
    subtitleFont.setPixelSize(14);
    p.setFont(subtitleFont);
    p.setPen(theme::textSecondary);
    p.drawText(QRect(textLeft, 38, textWidth, 20), Qt::AlignLeft | Qt::AlignVCenter, subtitle());

    // Forward chevron.
    QPen chevron(QColor(0x75, 0x75, 0x75), 2);
    chevron.setCapStyle(Qt::RoundCap);
    chevron.setJoinStyle(Qt::RoundJoin);
    p.setPen(chevron);
    // The avatar's brush is still set, and `drawPath` would fill the open chevron with it.
    p.setBrush(Qt::NoBrush);
    const QPointF c(width() - 24, height() / 2.0);
    QPainterPath path;
    path.moveTo(c + QPointF(-3, -6));
    path.lineTo(c + QPointF(3, 0));
    path.lineTo(c + QPointF(-3, 6));
    p.drawPath(path);
}

void PatientListTile::mouseReleaseEvent(QMouseEvent *event)
{
    // The widget that took the press also gets the release, even outside its bounds, so dragging
    // off the tile before letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        goToPath(this, QStringLiteral("/patient/%1/details").arg(m_patient.id));
    QWidget::mouseReleaseEvent(event);
}

void PatientListTile::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void PatientListTile::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}
