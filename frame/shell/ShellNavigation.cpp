/*
 * Draws the shell's navigation in two forms, a side rail and a bottom bar, from the one list that
 * shellDestinations returns. Each container makes a ShellDestination per entry and hands the index
 * of a clicked one to its onSelect callback. The click itself does not move the highlight: that
 * waits until refresh is called with the branch now shown. A button's position in its container
 * equals its branch index, and both refresh methods and both destination methods rely on it.
 */
#include "frame/shell/ShellNavigation.h"

#include "frame/services/ServiceLocator.h"
#include "frame/storage/LocalStorageService.h"
#include "frame/text/MessageCatalogue.h"
#include "frame/theme/Theme.h"
#include "frame/ui/display/Pictures.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QVBoxLayout>
#include <QHBoxLayout>

namespace {

bool storedRoleIsSecretary()
{
    // Whatever is thrown while the role is read, the answer is false, and refresh then keeps
    // "Administration" shown.
    try {
        return isSecretaryRole(serviceLocator().get<LocalStorageService>().getString(QStringLiteral("role")));
    } catch (...) {
        return false;
    }
}

} // namespace

QList<ShellDestinationInfo> shellDestinations(bool withAdministration)
{
    // The entries stay in index order without gaps: the rail reaches "Administration" as
    // m_destinations[4], and refresh compares list positions with the branch index.
    QList<ShellDestinationInfo> list{
        {0, theme::glyph::dashboard, MessageCatalogue::dashboard()},
        {1, theme::glyph::people, MessageCatalogue::patients()},
        {2, theme::glyph::calendar, MessageCatalogue::calendar()},
        {3, theme::glyph::receipt, QStringLiteral("Facturation")},
    };
    if (withAdministration)
        list.append({4, theme::glyph::settings, QStringLiteral("Administration")});
    return list;
}

ShellDestination::ShellDestination(char16_t glyph, const QString &label, Look look, QWidget *parent)
    : QAbstractButton(parent)
    , m_glyph(glyph)
    , m_look(look)
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the button, but a click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(label);
}

void ShellDestination::setSelected(bool selected)
{
    // The shell calls refresh on every resize, so an unchanged state must not cost a repaint.
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

QSize ShellDestination::sizeHint() const
{
    return m_look == Look::Rail ? QSize(96, 72) : QSize(88, 64);
}

void ShellDestination::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ShellDestination::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ShellDestination::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const bool rail = m_look == Look::Rail;
    // The 56 px pill is centred at any width. In the 96 px rail it spans x 20 to 76 and y 8 to 40,
    // so the label starts at y 44 and its 18 px end at 62, within the 72 px height.
    const QRectF pill(width() / 2.0 - 28, rail ? 8 : 6, 56, 32);

    QColor iconColour;
    QColor labelColour;
    if (rail) {
        // The selected pill is white on the rail, so its glyph takes the primary colour. The other
        // glyphs are white against the rail's own fill, which shows through because a destination
        // paints no background.
        iconColour = m_selected ? theme::primary : QColor(Qt::white);
        labelColour = Qt::white;
        if (m_selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::white);
            painter.drawRoundedRect(pill, 16, 16);
        } else if (m_hovered) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, 40));
            painter.drawRoundedRect(pill, 16, 16);
        }
    } else {
        iconColour = m_selected ? theme::primary : theme::textSecondary;
        labelColour = m_selected ? theme::primary : theme::textSecondary;
        if (m_selected || m_hovered) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_selected ? theme::primaryLight : QColor(0xF2, 0xF2, 0xF2));
            painter.drawRoundedRect(pill, 16, 16);
        }
    }

    painter.setPen(iconColour);
    painter.setFont(theme::iconFont(24));
    painter.drawText(pill, Qt::AlignCenter, QString(QChar(m_glyph)));

    QFont labelFont = font();
    labelFont.setPixelSize(12);
    labelFont.setWeight(m_selected ? QFont::DemiBold : QFont::Medium);
    // The font is set before fontMetrics is read below, so the label is shortened by the width it
    // is really drawn at, at most 92 px in the rail.
    painter.setFont(labelFont);
    painter.setPen(labelColour);
    const QRectF labelRect(2, pill.bottom() + 4, width() - 4, 18);
    painter.drawText(labelRect, Qt::AlignHCenter | Qt::AlignTop,
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, int(labelRect.width())));
}

ShellNavigationRail::ShellNavigationRail(std::function<void(int)> onSelect, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("shellNavigationRail"));
    setFixedWidth(96);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 12, 0, 12);
    layout->setSpacing(4);
    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("railLogo"));
    // The 160 px copy of the logo, not the whole picture, scaled once.
    logo->setPixmap(QPixmap::fromImage(
        pictures::read(QStringLiteral(":/assets/images/logo_without_background.png"), QSize(72 * 2, 72 * 2))));
    logo->setFixedSize(72, 72);
    // Shrinks the picture to the 72 px label. It was asked for at 144 px, enough for a screen
    // scaled by two.
    logo->setScaledContents(true);
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    // Built with "Administration" whatever the role, because refresh only shows or hides that
    // button and needs it at position 4.
    for (const ShellDestinationInfo &info : shellDestinations(true)) {
        auto *button = new ShellDestination(info.glyph, info.label, ShellDestination::Look::Rail, this);
        button->setObjectName(QStringLiteral("railDestination%1").arg(info.index));
        button->setFixedSize(button->sizeHint());
        // The index is copied into the handler, since info ends with its turn of the loop.
        connect(button, &QAbstractButton::clicked, this, [onSelect, index = info.index] { onSelect(index); });
        layout->addWidget(button, 0, Qt::AlignHCenter);
        m_destinations.append(button);
    }
    layout->addStretch();
}

ShellDestination *ShellNavigationRail::destination(int index) const
{
    // value gives nullptr for an index outside the list instead of failing.
    return m_destinations.value(index);
}

void ShellNavigationRail::refresh(int selectedIndex)
{
    // The role is read at each build: a sign-in as another user shows or
    // hides "Administration" without restarting.
    m_destinations[4]->setVisible(!storedRoleIsSecretary());
    // Runs after the visibility is set: for a secretary on branch 4 the hidden button is not
    // marked, and neither is another. isVisibleTo leaves out whether the rail itself is hidden, as
    // it is in a narrow window.
    for (int i = 0; i < m_destinations.size(); ++i)
        m_destinations[i]->setSelected(i == selectedIndex && m_destinations[i]->isVisibleTo(this));
}

void ShellNavigationRail::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), theme::primary);
}

ShellBottomBar::ShellBottomBar(std::function<void(int)> onSelect, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("shellBottomBar"));
    // Holds the 64 px buttons and the 2 px margins above and below them.
    setFixedHeight(68);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->setSpacing(0);
    for (const ShellDestinationInfo &info : shellDestinations(false)) {
        auto *button = new ShellDestination(info.glyph, info.label, ShellDestination::Look::Bar, this);
        button->setObjectName(QStringLiteral("barDestination%1").arg(info.index));
        button->setMinimumSize(72, 64);
        // The buttons widen with the window, and the pill and label follow because they are placed
        // from the current width.
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(button, &QAbstractButton::clicked, this, [onSelect, index = info.index] { onSelect(index); });
        layout->addWidget(button);
        m_destinations.append(button);
    }
}

ShellDestination *ShellBottomBar::destination(int index) const
{
    // Index 4 gives nullptr here, as the bar holds four destinations.
    return m_destinations.value(index);
}

void ShellBottomBar::refresh(int selectedIndex)
{
    // Branch 4 has no destination here: nothing is highlighted then.
    for (int i = 0; i < m_destinations.size(); ++i)
        m_destinations[i]->setSelected(i == selectedIndex);
}

void ShellBottomBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(theme::divider);
    // Drawn after the fill, which would otherwise cover it.
    painter.drawLine(0, 0, width(), 0);
}
