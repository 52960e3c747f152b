/*
 * Builds the bar at the top of a page, with a leading area, the title, and buttons for
 * notifications and logout. updateLeading alone decides whether the leading area holds the patient
 * search or the menu button, and how wide it is. It measures the window and not the bar, so it
 * runs again on each resize, each show and each change made by setShowsMenu. A click on logout
 * starts a coroutine that asks first, then logs out and goes to the login page, and it may outlive
 * the bar.
 */
#include "frame/shell/TopBar.h"

#include "frame/auth/Logout.h"
#include "frame/routing/Router.h"
#include "frame/shell/PatientQuickSearch.h"
#include "frame/text/MessageCatalogue.h"
#include "frame/theme/Theme.h"
#include "frame/ui/display/Confirmation.h"
#include "frame/ui/display/Toast.h"
#include "frame/ui/display/UnsavedTyping.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QToolButton>

namespace {

QToolButton *actionButton(char16_t glyph, const QString &tooltip, const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(theme::icon(glyph, theme::textSecondary, 24));
    button->setIconSize({24, 24});
    button->setToolTip(tooltip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(44, 44);
    // A radius of 22 px on a 44 px square makes the hover background a circle.
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 22px; }"
                                         "QToolButton:hover { background: #EEF3F8; }"));
    return button;
}

} // namespace

TopBar::TopBar(const QString &title, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("topBar"));
    setFixedHeight(56);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 12, 0);
    layout->setSpacing(4);

    m_leading = new QWidget(this);
    m_leading->setObjectName(QStringLiteral("topBarLeading"));
    auto *leadingLayout = new QHBoxLayout(m_leading);
    leadingLayout->setContentsMargins(5, 5, 5, 5);
    m_search = new PatientQuickSearch(m_leading);
    leadingLayout->addWidget(m_search);
    m_menuButton = actionButton(theme::glyph::menu, QStringLiteral("Menu"), QStringLiteral("drawerMenuButton"),
                                m_leading);
    m_menuButton->hide();
    leadingLayout->addWidget(m_menuButton);
    connect(m_menuButton, &QToolButton::clicked, this, &TopBar::menuRequested);
    layout->addWidget(m_leading);

    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("topBarTitle"));
    // Without this, QLabel guesses the format, and a title that looks like markup would be drawn
    // as rich text.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 500; color: rgba(0,0,0,222);"
                                          " padding-left: 12px;"));
    layout->addWidget(m_title, 1);

    m_notifications = actionButton(theme::glyph::notifications, QStringLiteral("Notifications"),
                                   QStringLiteral("notificationsButton"), this);
    connect(m_notifications, &QToolButton::clicked, this, &TopBar::showNotifications);
    layout->addWidget(m_notifications);
    m_logout = actionButton(theme::glyph::logout, MessageCatalogue::deconection(), QStringLiteral("logoutButton"),
                            this);
    connect(m_logout, &QToolButton::clicked, this, &TopBar::confirmLogout);
    layout->addWidget(m_logout);
    // Gives a first state. The bar may not be inside its final window yet, so showEvent works it
    // out again.
    updateLeading();
}

QSize TopBar::sizeHint() const
{
    // The huge width asks a layout for all the room it has, while the height stays at the fixed 56
    // px.
    return {QWIDGETSIZE_MAX, 56};
}

void TopBar::setTitle(const QString &title)
{
    m_title->setText(title);
}

void TopBar::setShowsMenu(bool showsMenu)
{
    if (m_showsMenu == showsMenu)
        return;
    m_showsMenu = showsMenu;
    updateLeading();
}

void TopBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateLeading();
}

void TopBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // By now the bar stands in the window it is shown in, whose width may differ from the one
    // measured in the constructor.
    updateLeading();
}

void TopBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(theme::divider);
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

void TopBar::updateLeading()
{
    const int windowWidth = window()->width();
    const bool narrow = windowWidth < theme::wideLayoutWidth;
    if (m_showsMenu) {
        // The menu button takes the usual leading width and replaces the search.
        m_search->hide();
        m_menuButton->show();
        // Room for the 44 px button and the 5 px margins on both sides.
        m_leading->setFixedWidth(56);
        return;
    }
    m_menuButton->hide();
    // No quick search until a subsystem gives its search.
    m_search->setVisible(QuickSearchRegistry::isSet());
    // The search must be told the layout before the width below is set, or a narrow leading area
    // could still hold the wide search bar.
    m_search->setNarrow(narrow);
    // A wide window of 1000 px gives 300 px. The width is kept even while no search is set, so the
    // title starts at the same place either way.
    m_leading->setFixedWidth(narrow ? 56 : int(windowWidth * 0.3));
}

void TopBar::showNotifications()
{
    // Always the same list: no notification is ever loaded.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("notificationsMenu"));
    // Each click makes a new menu whose parent is the bar. Without this attribute the closed ones
    // would pile up until the bar is destroyed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *heading = menu->addAction(QStringLiteral("Notifications"));
    heading->setEnabled(false);
    menu->addSeparator();
    menu->addAction(theme::icon(theme::glyph::info, theme::primary, 20), QStringLiteral("Aucune notification"));
    // Opens just below the button. The button is 44 px wide, so the menu starts 216 px to its
    // left, and one 260 px wide ends at the button's right edge.
    menu->popup(m_notifications->mapToGlobal(QPoint(m_notifications->width() - 260, m_notifications->height())));
}

void TopBar::confirmLogout()
{
    // The returned task is not awaited: the click handler returns at the first suspension and the
    // coroutine goes on by itself. That is why it catches every exception itself.
    logoutAfterConfirmation();
}

QCoro::Task<> TopBar::logoutAfterConfirmation()
{
    // The bar can be destroyed during any co_await below. Once resumed, the coroutine uses only
    // self and topLevel, which turn null with their widgets, and not this.
    QPointer<TopBar> self(this);
    try {
        // Logging out clears the token and every root state: what was typed
        // anywhere in the window is settled first, by the one question that
        // stands for the confirmation too ("Enregistrer" saves, then logs out).
        QPointer<QWidget> topLevel(window());
        if (!unsavedtyping::unsavedWithin(topLevel).isEmpty()) {
            // A save may close the page this bar belongs to: the logout goes on.
            if (co_await unsavedtyping::settle(topLevel, this) == unsavedtyping::Choice::stay)
                co_return;
        } else {
            // With nothing unsaved, the plain confirmation is asked instead, so the user answers
            // one question on either path.
            ConfirmationTexts texts{QStringLiteral("Déconnexion"),
                                    QStringLiteral("Êtes-vous sûr de vouloir vous déconnecter\u00a0?"),
                                    QStringLiteral("Annuler"), QStringLiteral("Déconnexion")};
            const bool confirmed = co_await askConfirmation(this, texts);
            // Here a bar that went away while the question was open counts as a refusal, unlike
            // after a save.
            if (!confirmed || !self)
                co_return;
        }
        // False means that the stored token could not be deleted. The user is still taken to the
        // login page, and the warning follows.
        const bool deleted = co_await logout();
        goToPath(self, QStringLiteral("/login"));
        // The warning is attached to the window, because the page that held this bar may be gone
        // after the change of path.
        if (!deleted && topLevel)
            showToast(topLevel, NotificationVelmorType::warning, QStringLiteral("Déconnexion incomplète"),
                      QStringLiteral("Vous êtes déconnecté, mais le trousseau du système n'a pas pu effacer votre "
                                     "jeton de connexion\u00a0: au prochain démarrage, Velmor pourrait vous reconnecter "
                                     "sans mot de passe. Supprimez l'entrée «\u00a0Velmor\u00a0» du trousseau pour l'éviter."));
    } catch (...) {
        // The token is dropped from memory before anything can fail; what the
        // credential store answered has been said above.
    }
}
