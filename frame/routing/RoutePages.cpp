#include "frame/routing/RoutePages.h"

#include "frame/auth/LoginPage.h"
#include "frame/auth/RegisterPage.h"
#include "frame/routing/NotFoundPage.h"
#include "frame/services/ServiceLocator.h"
#include "frame/shell/PageFrame.h"
#include "frame/storage/LocalStorageService.h"
#include "frame/text/MessageCatalogue.h"
#include "frame/theme/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace routePages {

QWidget *placeholderPage(const QString &title, const QString &text)
{
    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(24, 24, 24, 24);
    auto *card = new QLabel(text, body);
    card->setObjectName(QStringLiteral("placeholderText"));
    card->setTextFormat(Qt::PlainText);
    card->setAlignment(Qt::AlignCenter);
    card->setWordWrap(true);
    card->setStyleSheet(QStringLiteral("background: white; border: 1px solid #E0E0E0; border-radius: 12px;"
                                       " color: #616161; font-size: 15px; padding: 48px;"));
    layout->addWidget(card);
    layout->addStretch();
    return new PageFrame(title, body);
}

// "/register": the sign-up (frame/auth).
QWidget *registerPage(const RouteState &)
{
    return new RegisterPage;
}

// "/login": the login page (frame/auth).
QWidget *loginPage(const RouteState &)
{
    return new LoginPage;
}

// "/profile": the profile page of the router itself.
QWidget *profilePage(const RouteState &)
{
    return new ProfilePage;
}

// "/": the dashboard (patients/dashboard).
QWidget *dashboardPage(const RouteState &)
{
    return placeholderPage(MessageCatalogue::dashboard(),
                           QStringLiteral("Le tableau de bord du cabinet s'affichera ici."));
}

// "/patients", "/patient/:id/details", "/patients/creer": the patients'
// pages, until patients gives its own.
QWidget *patientsPage(const RouteState &)
{
    return placeholderPage(MessageCatalogue::patients(), QStringLiteral("La liste des patients s'affichera ici."));
}

QWidget *patientDetailPage(const RouteState &)
{
    return placeholderPage(MessageCatalogue::detailPatient(),
                           QStringLiteral("Le dossier du patient s'affichera ici."));
}

QWidget *patientCreationPage(const RouteState &)
{
    return placeholderPage(MessageCatalogue::patients(),
                           QStringLiteral("La création d'un patient s'affichera ici."));
}

// "/appointment": the calendar (agenda).
QWidget *calendarPage(const RouteState &)
{
    return placeholderPage(MessageCatalogue::calendar(), QStringLiteral("Le calendrier des rendez-vous s'affichera ici."));
}

// "/invoices": the invoices (invoicing), on the handed page number, 1 when none.
QWidget *invoicesPage(const RouteState &state)
{
    const int page = state.extra.canConvert<int>() && state.extra.isValid() ? state.extra.toInt() : 1;
    return placeholderPage(MessageCatalogue::manageInvoices(),
                           QStringLiteral("Les factures s'afficheront ici (page %1).").arg(page));
}

// "/administration": the practice administration (administration), refused
// to the secretary whatever the case or accents of the stored role.
QWidget *administrationPage(const RouteState &state)
{
    QString role;
    try {
        role = serviceLocator().get<LocalStorageService>().getString(QStringLiteral("role"));
    } catch (...) {
    }
    if (isSecretaryRole(role))
        return new NotFoundPage(state.location);
    return placeholderPage(QStringLiteral("Administration"),
                           QStringLiteral("L'administration du cabinet s'affichera ici."));
}

QWidget *notFoundPage(const RouteState &state)
{
    return new NotFoundPage(state.location);
}

} // namespace routePages
