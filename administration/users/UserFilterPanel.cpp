/*
 * Lets the user narrow the list of accounts through a button and the overlay it opens. The overlay
 * works on a draft copy of the filter: chip clicks change the draft and refreshChips() redraws the
 * chips from it. Applying hands the filter to the button's callback, which stores it and passes it
 * on to the owner; closing in another way just deletes the overlay. A QPointer in the button
 * follows the overlay's life, so one is open at a time.
 */
#include "administration/users/UserFilterPanel.h"

#include "administration/AdminFilterParts.h"

#include "administration/AdminIcons.h"
#include "administration/users/UserAccountsState.h"
#include "frame/theme/Theme.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Kept as written: the roles as the back-end stores them.
const QStringList roleNames = {QStringLiteral("Administrateur"), QStringLiteral("Docteur"),
                               // Kept as written: the back-end's role, without its accent.
                               QStringLiteral("Secretaire"), QStringLiteral("Remplaçant")};

// One width for the captions lines the rows up.
constexpr int userFilterCaptionWidth = 78;
constexpr int userFilterChipPadding = 10;

QPushButton *makeChip(const QString &text, const QString &name, QWidget *parent)
{
    return adminfilter::filterChip(text, name, userFilterChipPadding, parent);
}

QLabel *rowLabel(const QString &text, QWidget *parent)
{
    return adminfilter::rowCaption(text, userFilterCaptionWidth, parent);
}

} // namespace

// The overlay is a child of the button's window, not of the button, so it can cover the whole
// window. It places itself, shows itself and takes the focus; the caller has nothing more to do.
// buildPanel() has to come first, as it sets both m_panel and m_search.
UserFilterOverlay::UserFilterOverlay(QWidget *button, UserFilter filter, std::function<void(const UserFilter &)> onApply)
    : QWidget(button->window())
    , m_button(button)
    , m_draft(std::move(filter))
    , m_onApply(std::move(onApply))
{
    setObjectName(QStringLiteral("userFilterOverlay"));
    setGeometry(parentWidget()->rect());
    setFocusPolicy(Qt::StrongFocus);
    m_panel = buildPanel();
    const QRect buttonRect(button->mapTo(parentWidget(), QPoint(0, 0)), button->size());
    m_panel->move(panelPosition(buttonRect, parentWidget()->width()));
    m_panel->setFixedWidth(panelWidth);
    m_panel->adjustSize();
    show();
    raise();
    m_search->setFocus();
}

QPoint UserFilterOverlay::panelPosition(const QRect &buttonInWindow, int windowWidth)
{
    return adminfilter::panelPosition(buttonInWindow, windowWidth, panelWidth);
}

QWidget *UserFilterOverlay::buildPanel()
{
    QVBoxLayout *column = nullptr;
    QFrame *panel = adminfilter::floatingPanel(QStringLiteral("userFilterPanel"), this, column);

    QToolButton *close = adminfilter::addHeader(column, QStringLiteral("Filtrer les utilisateurs"), panel);
    connect(close, &QToolButton::clicked, this, &QWidget::deleteLater);

    m_search = adminfilter::addSearchRow(column, userFilterCaptionWidth, QStringLiteral("Rechercher par nom ou e-mail…"),
                                         m_draft.searchQuery, panel);

    QLabel *roleCaption = rowLabel(QStringLiteral("Rôle\u00a0: "), panel);
    m_roleChips.append(makeChip(QStringLiteral("Tous"), QStringLiteral("roleAll"), panel));
    for (const QString &role : roleNames)
        m_roleChips.append(makeChip(UserAccountsState::roleLabel(role), QStringLiteral("role") + role, panel));
    // Chip 0 is "Tous", so chip i stands for roleNames[i - 1]: chip 3 is "Secretaire". Clicking
    // the chip of the role already chosen clears it, just as "Tous" does.
    for (int i = 0; i < m_roleChips.size(); ++i) {
        connect(m_roleChips[i], &QPushButton::clicked, this, [this, i] {
            if (i == 0 || m_draft.role == roleNames[i - 1])
                m_draft.role.reset();
            else
                m_draft.role = roleNames[i - 1];
            refreshChips();
        });
    }
    adminfilter::addChipRow(column, roleCaption, m_roleChips);

    QLabel *statusCaption = rowLabel(QStringLiteral("Statut\u00a0: "), panel);
    m_statusChips = {makeChip(QStringLiteral("Tous"), QStringLiteral("statusAll"), panel),
                     makeChip(QStringLiteral("Actifs"), QStringLiteral("statusActive"), panel),
                     makeChip(QStringLiteral("Inactifs"), QStringLiteral("statusInactive"), panel)};
    for (int i = 0; i < m_statusChips.size(); ++i) {
        connect(m_statusChips[i], &QPushButton::clicked, this, [this, i] {
            // Chip 1 asks for true and chip 2 for false. An unset isActive equals neither, so the
            // first click sets it and a second click on the same chip clears it.
            const bool wanted = i == 1;
            if (i == 0 || m_draft.isActive == wanted)
                m_draft.isActive.reset();
            else
                m_draft.isActive = wanted;
            refreshChips();
        });
    }
    adminfilter::addChipRow(column, statusCaption, m_statusChips);

    // The first callback applies a default-made filter at once instead of only resetting the
    // draft; the second reads the draft at the moment of the click.
    adminfilter::addButtons(column, [this] { apply(UserFilter{}); }, [this] { apply(m_draft); }, panel);

    refreshChips();
    return panel;
}

QPushButton *UserFilterOverlay::chip(const QString &name) const
{
    return m_panel->findChild<QPushButton *>(name);
}

// Sets every chip from the draft, so the draft decides what is checked, whatever the click did to
// the button itself.
void UserFilterOverlay::refreshChips()
{
    m_roleChips[0]->setChecked(!m_draft.role);
    for (int i = 1; i < m_roleChips.size(); ++i)
        m_roleChips[i]->setChecked(m_draft.role == roleNames[i - 1]);
    // Here "!" tests whether a status is set, not its value. With none set, the comparison with
    // false below also fails, so "Inactifs" is checked only when it was chosen.
    m_statusChips[0]->setChecked(!m_draft.isActive);
    m_statusChips[1]->setChecked(m_draft.isActive == true);
    m_statusChips[2]->setChecked(m_draft.isActive == false);
}

void UserFilterOverlay::apply(const UserFilter &filter)
{
    // The argument may be m_draft itself, so a copy is handed on that does not depend on the
    // overlay. deleteLater() waits for the event loop, which leaves m_onApply usable below.
    const UserFilter handed = filter;
    hide();
    deleteLater();
    if (m_onApply)
        m_onApply(handed);
}

void UserFilterOverlay::paintEvent(QPaintEvent *)
{
    adminfilter::paintBarrier(this);
}

// Both the press and the panel's geometry are in the overlay's coordinates. A press beside the
// panel drops the draft; one inside it is ignored.
void UserFilterOverlay::mousePressEvent(QMouseEvent *event)
{
    if (!m_panel->geometry().contains(event->position().toPoint()))
        deleteLater();
}

void UserFilterOverlay::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        deleteLater();
        return;
    }
    QWidget::keyPressEvent(event);
}

UserFilterPanel::UserFilterPanel(UserFilter filter, std::function<void(const UserFilter &)> onApply, QWidget *parent)
    : QToolButton(parent)
    , m_filter(std::move(filter))
    , m_onApply(std::move(onApply))
{
    setObjectName(QStringLiteral("userFilterButton"));
    setToolTip(QStringLiteral("Filtrer les utilisateurs"));
    setIcon(theme::icon(adminicons::filter, theme::primary, 22));
    setIconSize(QSize(22, 22));
    setFixedSize(42, 42);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QToolButton { border: 1px solid #BDBDBD; border-radius: 8px; background: white; }"
                                 "QToolButton:hover { background: #F5F5F5; }"
                                 "QToolButton:focus { border-color: #107ACA; }"));
    connect(this, &QToolButton::clicked, this, &UserFilterPanel::open);
}

// Does not call m_onApply, so the owner can push its own filter here without being called back.
// The repaint updates the dot.
void UserFilterPanel::setFilter(const UserFilter &filter)
{
    m_filter = filter;
    update();
}

void UserFilterPanel::open()
{
    // m_overlay becomes null by itself once the overlay is deleted, which is what allows the next
    // opening.
    if (m_overlay)
        return;
    QPointer<UserFilterPanel> self(this);
    // The overlay belongs to the window and may outlive this button, hence the guarded pointer.
    // The button's filter is stored before the owner is told, so the owner finds it up to date.
    m_overlay = new UserFilterOverlay(this, m_filter, [self](const UserFilter &filter) {
        if (!self)
            return;
        self->setFilter(filter);
        if (self->m_onApply)
            self->m_onApply(filter);
    });
}

void UserFilterPanel::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    if (!showsDot())
        return;
    // Drawn after the base class so that the dot lies on top of the icon. On the 42-pixel button
    // it spans 29 to 37 across and 5 to 13 down.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xF4, 0x43, 0x36));
    painter.drawEllipse(QRectF(width() - 13, 5, 8, 8));
}
