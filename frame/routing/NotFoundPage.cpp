/*
 * Builds two self-contained pages: the message shown for a location that has no page to give, and
 * a profile form. Each constructor creates its whole widget tree at once, leaves ownership to the
 * Qt parents, and connects one button that sends the shared router to "/". The profile form holds
 * only what is typed into it, so its constructor ends by declaring itself to unsavedtyping.
 */
#include "frame/routing/NotFoundPage.h"

#include "frame/routing/Router.h"
#include "frame/shell/PageFrame.h"
#include "frame/text/MessageCatalogue.h"
#include "frame/theme/Theme.h"
#include "frame/ui/display/InfoMessage.h"
#include "frame/ui/display/UnsavedTyping.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

NotFoundPage::NotFoundPage(const QString &location, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("notFoundPage"));
    // Created without a parent because the PageFrame at the end of the constructor receives it.
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    // This stretch and the one after the button share the spare height, which keeps the message
    // and the button centred vertically.
    column->addStretch();
    column->addWidget(new InfoMessage(QStringLiteral("La page n'existe pas"),
                                      QStringLiteral("La page «\u00a0%1\u00a0» n'existe pas.").arg(location), body));
    auto *home = new QPushButton(theme::icon(theme::glyph::home, Qt::white, 20), QStringLiteral("Accueil"), body);
    home->setObjectName(QStringLiteral("homeButton"));
    home->setCursor(Qt::PointingHandCursor);
    home->setIconSize({20, 20});
    // %1 takes the theme colour as "#rrggbb" text; the hover colour is fixed in the sheet. The
    // 20px radius is half the 40px minimum height, which gives the button round ends.
    home->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 20px;"
                                       " padding: 0 22px; min-height: 40px; font-size: 14px; font-weight: 500; }"
                                       "QPushButton:hover { background: #1976D2; }")
                            .arg(theme::homeButton.name()));
    // With this page as the context object, Qt drops the connection when the page is destroyed.
    connect(home, &QPushButton::clicked, this, [this] { goToPath(this, QStringLiteral("/")); });
    column->addWidget(home, 0, Qt::AlignHCenter);
    column->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PageFrame(QStringLiteral("Page non trouvée"), body, this));
}

ProfilePage::ProfilePage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("profilePage"));
    // A QWidget subclass does not paint a style sheet background by itself; without this attribute
    // the grey would not show.
    setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the background on this widget; a bare declaration would also reach its
    // children.
    setStyleSheet(QStringLiteral("#profilePage { background: #FAFAFA; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("profileBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#profileBar { background: white; border-bottom: 1px solid #E0E0E0; }"));
    bar->setFixedHeight(56);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 0, 16, 0);
    auto *back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("backButton"));
    back->setToolTip(QStringLiteral("Retour"));
    back->setIcon(theme::icon(theme::glyph::arrowBack, theme::textPrimary, 24));
    back->setIconSize({24, 24});
    back->setAutoRaise(true);
    back->setFixedSize(44, 44);
    connect(back, &QToolButton::clicked, this, [this] { goToPath(this, QStringLiteral("/")); });
    barLayout->addWidget(back);
    auto *title = new QLabel(QStringLiteral("Profile"), bar);
    title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 500;"));
    // The stretch gives the title the remaining width, so the back button stays at the left edge.
    barLayout->addWidget(title, 1);
    layout->addWidget(bar);

    auto *scroll = new QScrollArea(this);
    // Lets the content follow the width of the viewport; without it the form would keep its own
    // size when the window grows.
    scroll->setWidgetResizable(true);
    // Has no parent until setWidget, which hands it to the scroll area.
    auto *content = new QWidget;
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(24, 24, 24, 24);
    auto *card = new QWidget(content);
    card->setObjectName(QStringLiteral("profileCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The border applies to the card alone, but the QLabel rule has no id and so styles each field
    // label inside it.
    card->setStyleSheet(QStringLiteral("#profileCard { background: white; border: 1px solid #E0E0E0;"
                                       " border-radius: 12px; } QLabel { font-size: 13px; color: #616161; }"));
    auto *grid = new QGridLayout(card);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(6);
    // Nothing fills these fields and nothing reads them.
    const QStringList labels{MessageCatalogue::name(), MessageCatalogue::firstname(), QStringLiteral("E-mail"),
                             QStringLiteral("Téléphone"), QStringLiteral("Adresse"), QStringLiteral("Ville"),
                             QStringLiteral("Code postal"), QStringLiteral("Pays"),
                             QStringLiteral("Date de naissance"), QStringLiteral("Sexe")};
    for (int i = 0; i < labels.size(); ++i) {
        // Each pair of fields takes two grid rows, the labels above the inputs. For i = 5, 5 / 2
        // rounds down to 2, so the label goes to row 4, column 1 and its field to row 5, column 1.
        const int row = (i / 2) * 2;
        const int column = i % 2;
        auto *label = new QLabel(labels[i], card);
        auto *field = new QLineEdit(card);
        // The number is the position in labels, so the names run from profileField0 to
        // profileField9 and reordering that list moves them to other fields.
        field->setObjectName(QStringLiteral("profileField%1").arg(i));
        // The label above names its field for a screen reader.
        label->setBuddy(field);
        grid->addWidget(label, row, column);
        grid->addWidget(field, row + 1, column);
        grid->setRowMinimumHeight(row + 1, 44);
    }
    contentLayout->addWidget(card);
    // Takes the spare height under the card, which keeps the card at the top instead of stretched.
    contentLayout->addStretch();
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);
    // Typed here, it is saved nowhere: leaving says so.
    unsavedtyping::Options typing;
    typing.what = QStringLiteral("le profil");
    unsavedtyping::declare(this, std::move(typing));
}
