/*
 * Paints a round badge whose letter and colour both come from the user name. nameHash feeds
 * colorIndex, which feeds color, and paintEvent combines that colour with initial. Nothing derived
 * is stored, so a new name needs only a repaint.
 */
#include "frame/ui/controls/UserAvatar.h"

#include "frame/theme/Contrast.h"

#include <QPainter>

#include <array>

namespace {

// Red, pink, purple, deep purple, indigo, blue, light blue, cyan, teal, green,
// light green, lime, yellow, amber, orange, deep orange, brown, blue grey.
constexpr std::array<QRgb, 18> primaries = {
    0xF44336, 0xE91E63, 0x9C27B0, 0x673AB7, 0x3F51B5, 0x2196F3, 0x03A9F4, 0x00BCD4, 0x009688,
    0x4CAF50, 0x8BC34A, 0xCDDC39, 0xFFEB3B, 0xFFC107, 0xFF9800, 0xFF5722, 0x795548, 0x607D8B,
};

} // namespace

UserAvatar::UserAvatar(QString userName, int diameter, QWidget *parent)
    : QWidget(parent)
    , m_userName(std::move(userName))
    , m_diameter(diameter)
{
    setObjectName(QStringLiteral("userAvatar"));
    setFixedSize(sizeHint());
}

void UserAvatar::setUserName(const QString &userName)
{
    m_userName = userName;
    update();
}

QSize UserAvatar::sizeHint() const
{
    return {m_diameter, m_diameter};
}

QString UserAvatar::initial(const QString &userName)
{
    if (userName.isEmpty())
        return QStringLiteral("?");
    // A character outside the basic plane is two UTF-16 units: keep both.
    const int length = userName.at(0).isHighSurrogate() && userName.size() > 1 ? 2 : 1;
    // Upper case can be longer than its source: "ß" gives "SS".
    return userName.left(length).toUpper();
}

quint32 UserAvatar::nameHash(const QString &userName)
{
    quint32 hash = 2166136261u;
    for (const char byte : userName.toUtf8()) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed; the
        // product wraps modulo 2^32 by design of the hash.
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    return hash;
}

int UserAvatar::colorIndex(const QString &userName)
{
    // The name "a" hashes to 3826002220, which leaves 16 modulo 18, the brown entry. Reordering or
    // resizing the table changes the colours of existing users.
    return int(nameHash(userName) % primaries.size());
}

QColor UserAvatar::color(const QString &userName)
{
    return QColor::fromRgb(primaries[std::size_t(colorIndex(userName))]);
}

void UserAvatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color(m_userName));
    // The half-pixel inset keeps the smoothed edge inside the widget.
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    QFont font = this->font();
    font.setBold(true);
    // A diameter of 40 gives 16 px; 24 would give 9 and is raised to 10.
    font.setPixelSize(qMax(10, m_diameter * 2 / 5));
    painter.setFont(font);
    painter.setPen(theme::textOn(color(m_userName)));
    painter.drawText(rect(), Qt::AlignCenter, initial(m_userName));
}
