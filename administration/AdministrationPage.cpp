/*
 * Shows the settings menu beside one section at a time and swaps the section when a tile is
 * pressed. A tile reports its index to select(), which returns early for the current index, waits
 * for the answer about unsaved typing and then calls showSection(). That marks the tile, retires
 * the old widget and puts the one from buildAdminSection() in its place. The index ties the parts
 * together: the menu list, the tile positions and the switch must use the same numbers.
 */
#include "administration/AdministrationPage.h"

#include "administration/AdminIcons.h"
#include "administration/AdminSections.h"
#include "administration/office/MedicalOfficeForm.h"
#include "administration/questionnaires/QuestionnaireBuilder.h"
#include "administration/users/UserAccountsTable.h"
#include "frame/theme/Theme.h"
#include "frame/ui/display/UnsavedTyping.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QColor markedBackground(0xE3, 0xF2, 0xFD);
// The same blue is written as #2196F3 in the marked title's style sheet in restyle(), so the two
// have to change together.
const QColor markedBlue(0x21, 0x96, 0xF3);
const QColor idleIcon(0x75, 0x75, 0x75);

} // namespace

AdminMenuTile::AdminMenuTile(const AdminMenuItem &item, std::function<void(int)> onPressed, QWidget *parent)
    : QWidget(parent)
    , m_item(item)
    , m_onPressed(std::move(onPressed))
    , m_icon(new QLabel(this))
    , m_title(new QLabel(item.title, this))
    , m_subtitle(new QLabel(item.subtitle, this))
{
    setObjectName(QStringLiteral("adminMenuTile%1").arg(item.index));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Makes Qt repaint the tile when the pointer enters or leaves; the hover tint in paintEvent
    // relies on it.
    setAttribute(Qt::WA_Hover);
    setAccessibleName(item.title);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(20, 12, 16, 12);
    row->setSpacing(16);
    m_icon->setFixedSize(20, 20);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title->setObjectName(QStringLiteral("tileTitle"));
    m_subtitle->setObjectName(QStringLiteral("tileSubtitle"));
    m_subtitle->setStyleSheet(QStringLiteral("font-size: 12px; color: #757575;"));
    // A hidden label takes no room in the layout, so a title without a subtitle is centred on its
    // own.
    m_subtitle->setVisible(!item.subtitle.isEmpty());
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    // Comes last because it needs the icon and title labels; m_marked is still false, so the tile
    // starts in its idle look.
    restyle();
}

void AdminMenuTile::setMarked(bool marked)
{
    // showSection() calls this on every tile, but at most the old and the new one change; the
    // others skip making a new pixmap and style sheet.
    if (m_marked == marked)
        return;
    m_marked = marked;
    restyle();
    // restyle() touches only the labels; the background and the bar are drawn in paintEvent and
    // need this repaint.
    update();
}

void AdminMenuTile::restyle()
{
    const QColor colour = m_marked ? markedBlue : idleIcon;
    m_icon->setPixmap(theme::icon(m_item.icon, colour, 20).pixmap(20, 20));
    m_title->setStyleSheet(m_marked ? QStringLiteral("font-size: 14px; font-weight: 600; color: #2196F3;")
                                    : QStringLiteral("font-size: 14px; font-weight: normal; color: rgba(0,0,0,222);"));
}

void AdminMenuTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_marked) {
        painter.fillRect(rect(), markedBackground);
        // Drawn after the background, which would otherwise cover the 3 px bar.
        painter.fillRect(QRect(0, 0, 3, height()), markedBlue);
    } else if (underMouse()) {
        painter.fillRect(rect(), QColor(0, 0, 0, 10));
    }
    if (hasFocus()) {
        painter.setPen(QPen(markedBlue, 1, Qt::DotLine));
        // drawRect with a 1 px pen reaches one pixel past the width and height, hence the larger
        // values on the right and bottom. On a tile of 300 by 50 the outline runs from x 4 to 295
        // and y 2 to 47, leaving 4 px at both sides and 2 px above and below.
        painter.drawRect(rect().adjusted(4, 2, -5, -3));
    }
}

void AdminMenuTile::mouseReleaseEvent(QMouseEvent *event)
{
    // The tile acts on release, and only if the pointer is still inside, so a press can be
    // abandoned by dragging away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onPressed)
        m_onPressed(m_item.index);
}

void AdminMenuTile::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
        && m_onPressed) {
        m_onPressed(m_item.index);
        return;
    }
    // Other keys go to the base class, which ignores them so that they can reach the parent; Tab
    // navigation is handled before this method.
    QWidget::keyPressEvent(event);
}

const QList<AdminMenuItem> &AdministrationPage::menuItems()
{
    // Built on the first call and kept, so the returned reference stays valid. Each index must
    // equal the position in the list: tile() looks up by position, while showSection() compares
    // the stored index.
    static const QList<AdminMenuItem> items = {
        {0, QStringLiteral("Accueil"), QStringLiteral("Vue d'ensemble"), adminicons::home},
        {1, QStringLiteral("Mon cabinet"), QStringLiteral("Informations du cabinet"), adminicons::hospital},
        {2, QStringLiteral("Gestion des rendez-vous"), QStringLiteral("Configuration planning"), adminicons::calendar},
        {3, QStringLiteral("Comptes utilisateurs"), QStringLiteral("Gestion des utilisateurs"), adminicons::group},
        {4, QStringLiteral("Modèles de documents"), QStringLiteral("Gestion des documents"), adminicons::document},
        // No menu entry of the original five reaches the builder: it gets a tile of its own.
        {5, QStringLiteral("Questionnaires"), QStringLiteral("Créateur de formulaires"), adminicons::questionnaire},
    };
    return items;
}

AdministrationPage::AdministrationPage(QWidget *parent)
    : PageFrame(QStringLiteral("Administration"), new QWidget, parent)
{
    setObjectName(QStringLiteral("administrationPage"));
    QWidget *content = body();
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto *menu = new QFrame(content);
    menu->setObjectName(QStringLiteral("adminMenu"));
    menu->setFixedWidth(300);
    menu->setStyleSheet(QStringLiteral("#adminMenu { background: #FAFAFA; border: none; border-right: 1px solid #E0E0E0; }"));
    auto *menuColumn = new QVBoxLayout(menu);
    // The 1 px on the right leaves the menu's border uncovered.
    menuColumn->setContentsMargins(0, 20, 1, 0);
    menuColumn->setSpacing(8);
    auto *heading = new QLabel(QStringLiteral("Paramètres"), menu);
    heading->setObjectName(QStringLiteral("adminMenuHeading"));
    heading->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: rgba(0,0,0,222); padding: 0 20px;"));
    menuColumn->addWidget(heading);

    auto *scroll = new QScrollArea(menu);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("adminMenuList"));
    list->setStyleSheet(QStringLiteral("#adminMenuList { background: #FAFAFA; }"));
    auto *tiles = new QVBoxLayout(list);
    tiles->setContentsMargins(0, 4, 0, 12);
    tiles->setSpacing(2);
    for (const AdminMenuItem &item : menuItems()) {
        // The task is dropped on purpose: a QCoro task starts at once and carries on without its
        // handle. Capturing this is fine because the tiles are children of the page.
        auto *tile = new AdminMenuTile(item, [this](int index) { (void)select(index); }, list);
        m_tiles.append(tile);
        tiles->addWidget(tile);
    }
    tiles->addStretch();
    scroll->setWidget(list);
    menuColumn->addWidget(scroll, 1);
    row->addWidget(menu);

    auto *area = new QWidget(content);
    area->setObjectName(QStringLiteral("adminSectionArea"));
    area->setAttribute(Qt::WA_StyledBackground);
    area->setStyleSheet(QStringLiteral("#adminSectionArea { background: white; }"));
    m_sectionLayout = new QVBoxLayout(area);
    m_sectionLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(area, 1);

    // Built directly because select(0) would return at once, m_selectedIndex being 0 already. The
    // welcome panel never uses the close function, so an empty one will do.
    m_section = buildAdminSection(0, {});
    m_sectionLayout->addWidget(m_section);
    m_tiles.first()->setMarked(true);
}

AdminMenuTile *AdministrationPage::tile(int index) const
{
    // With the six entries of the menu, -1 and 6 both give nullptr.
    return index >= 0 && index < m_tiles.size() ? m_tiles[index] : nullptr;
}

QCoro::Task<> AdministrationPage::select(int index)
{
    if (index == m_selectedIndex)
        co_return;
    // The page can be deleted while the question is open. This pointer then turns null, whereas
    // this would dangle after the co_await.
    QPointer<AdministrationPage> self(this);
    if (m_section && !co_await unsavedtyping::mayDrop(m_section, this))
        co_return;
    // self is tested first because reading m_selectedIndex needs a living page. The index is
    // compared again since another call may have reached the same section during the wait, and
    // rebuilding it would lose what was typed there since.
    if (self && index != m_selectedIndex)
        self->showSection(index);
}

void AdministrationPage::showSection(int index)
{
    m_selectedIndex = index;
    for (AdminMenuTile *tile : std::as_const(m_tiles))
        tile->setMarked(tile->item().index == index);
    // The old section may be the caller (the builder closing itself): it
    // leaves the screen now and is deleted once its event is done.
    if (m_section) {
        m_sectionLayout->removeWidget(m_section);
        m_section->hide();
        m_section->deleteLater();
    }
    QPointer<AdministrationPage> self(this);
    // The section may call this at any time, hence the guarded pointer. Leaving goes through
    // select(0), so closing the builder also asks about unsaved typing before "Accueil" appears.
    m_section = buildAdminSection(index, [self] {
        if (self)
            (void)self->select(0);
    });
    m_sectionLayout->addWidget(m_section);
    m_section->show();
}

QWidget *buildAdminSection(int selectedIndex, std::function<void()> close)
{
    // The widgets are made without a parent and get one when the caller adds them to its layout.
    // Only case 5 passes close on; the others drop it. Index 0 and any unknown number, such as 9,
    // fall to the welcome panel.
    switch (selectedIndex) {
    case 1:
        return new MedicalOfficeForm;
    case 2:
        return appointmentTypesSection();
    case 3:
        return new UserAccountsTable;
    case 4:
        return documentTemplatesSection();
    case 5:
        return new QuestionnaireBuilder(std::move(close));
    default:
        return adminWelcomePanel();
    }
}

QWidget *adminWelcomePanel()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("adminWelcomePanel"));
    auto *column = new QVBoxLayout(panel);
    column->setSpacing(12);
    // Together with the stretch at the end, this keeps the icon and the two texts in the middle at
    // any height.
    column->addStretch();
    auto *glyph = new QLabel(panel);
    glyph->setPixmap(theme::icon(adminicons::home, QColor(0x9E, 0x9E, 0x9E), 64).pixmap(64, 64));
    glyph->setAlignment(Qt::AlignCenter);
    auto *title = new QLabel(QStringLiteral("Bienvenue dans l'administration"), panel);
    title->setObjectName(QStringLiteral("welcomeTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size: 24px; font-weight: bold; color: rgba(0,0,0,222);"));
    auto *text = new QLabel(QStringLiteral("Sélectionnez un élément dans le menu pour commencer"), panel);
    text->setObjectName(QStringLiteral("welcomeText"));
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QStringLiteral("font-size: 15px; color: #757575;"));
    column->addWidget(glyph);
    column->addWidget(title);
    column->addWidget(text);
    column->addStretch();
    return panel;
}
