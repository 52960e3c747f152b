/*
 * Shows the appointment types of a practice as a table, as cards or as an empty message, and lets
 * the user sort, filter, select, create, edit and delete them. m_state holds the data: user
 * actions call it or start one of the coroutine flows, its changed signal runs refresh(), and
 * refresh() picks the page of m_body and rebuilds the items from scratch. The first showEvent()
 * starts the load, and m_remote covers m_body until it has succeeded. Forms open in a side panel,
 * one at a time, guarded by m_panelOpen. Coroutines that touch the page after a co_await hold it
 * through a QPointer and test that first, because the page can be destroyed while they wait.
 */
#include "administration/appointmenttypes/AppointmentTypesAdminPage.h"
#include "frame/ui/Accessibility.h"

#include "administration/AdminTableParts.h"

#include "administration/AdminIcons.h"
#include "administration/appointmenttypes/AppointmentTypeFilterButton.h"
#include "administration/appointmenttypes/AppointmentTypeForms.h"
#include "frame/theme/Contrast.h"
#include "frame/theme/Theme.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/ElidedLabel.h"
#include "frame/ui/display/LoadErrorView.h"
#include "frame/ui/display/RemoteView.h"
#include "frame/ui/display/SidePanel.h"
#include "frame/ui/display/Toast.h"

#include <QCheckBox>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Glyphs of the icon font that only this section draws.
constexpr char16_t clockGlyph = 0xE8B5;     // schedule
constexpr char16_t editGlyph = 0xE3C9;      // edit
constexpr char16_t moreGlyph = 0xE5D4;      // more_vert
constexpr char16_t checkGlyph = 0xE5CA;     // check
constexpr char16_t eventGlyph = 0xE878;     // event
constexpr char16_t searchOffGlyph = 0xEA76; // search_off

const QColor defaultBadge(0xFF, 0x98, 0x00);
const QColor selectedBlue(0x21, 0x96, 0xF3);
// The check box and action columns have fixed widths, so the heading line and the rows, which are
// separate layouts, give the same space to the columns between them.
constexpr int checkWidth = 48;
constexpr int actionsWidth = 96;

// Page numbers of m_body. The constructor inserts the pages in this order, and refresh(),
// eventFilter() and the shows...() methods compare against these values, so a new page needs its
// place in both.
enum BodyIndex { emptyIndex, tableIndex, cardsIndex };

// The colour a tinted chip writes its text in: the type's own, darkened until
// it reads on its tint (a yellow "#fff176", a "Vert" "#00FF00").
QColor readableOn(const QColor &colour)
{
    // The 0.12 is the same share that typeChip() gives its background. If one changes without the
    // other, the ink is computed for a tint that is not the one drawn.
    return theme::inkOn(colour, theme::blend(colour, 0.12));
}

QLabel *colorSquare(const QColor &colour, QWidget *parent)
{
    auto *square = new QLabel(parent);
    square->setObjectName(QStringLiteral("colorSquare"));
    square->setFixedSize(16, 16);
    square->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px; border: 1px solid rgba(0,0,0,0.08);")
                              .arg(colour.name()));
    return square;
}

// The small orange badge of a protected type. Its text is the badge colour darkened by
// QColor::darker(130), which divides the brightness by 1.3: (255, 152, 0) becomes about (196, 117,
// 0), which stands out better on the 12 % tint behind it.
QLabel *defaultBadgeLabel(QWidget *parent)
{
    auto *badge = new QLabel(QStringLiteral("Défaut"), parent);
    badge->setObjectName(QStringLiteral("defaultBadge"));
    badge->setStyleSheet(QStringLiteral("color: %1; background: %2; border: 1px solid %3; border-radius: 8px;"
                                        " padding: 1px 8px; font-size: 11px; font-weight: 600;")
                             .arg(defaultBadge.darker(130).name(), admintable::rgba(defaultBadge, 0.12),
                                  admintable::rgba(defaultBadge, 0.45)));
    badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return badge;
}

// A name on one line while it fits, on two when its cell is too narrow; a
// longer one ends the second with "…" and reads whole in its tooltip.
QLabel *typeNameLabel(const QString &name, QWidget *parent)
{
    auto *label = new ElidedLabel(name, parent);
    label->setObjectName(QStringLiteral("typeName"));
    label->setMaximumLines(2);
    // Ignored makes the layout disregard the text's own width, so a long name cannot push its cell
    // wider. buildRow() replaces this policy because a badge has to follow the name there.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: 500; color: rgba(0,0,0,222);"));
    return label;
}

// The name on the type's tint, cut with "…" where its cell ends.
QLabel *typeChip(const AppointmentType &type, QWidget *parent)
{
    const QColor colour = appointmentTypeColor(type);
    auto *chip = new ElidedLabel(type.name, parent);
    chip->setObjectName(QStringLiteral("typeChip"));
    chip->setStyleSheet(QStringLiteral("color: %1; background: %2; border: 1px solid %3; border-radius: 12px;"
                                       " padding: 3px 10px; font-size: 12px; font-weight: 500;")
                            .arg(readableOn(colour).name(), admintable::rgba(colour, 0.12), admintable::rgba(colour, 0.6)));
    // Maximum lets the chip shrink below its text width but not grow beyond it, so a short name
    // keeps a tight chip instead of one stretched across the cell.
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return chip;
}

// Clock and minutes, bare in a table row and framed as a grey chip on a card. The two forms differ
// in the margins and the frame style alone.
QWidget *durationCell(int minutes, bool asChip, QWidget *parent)
{
    auto *cell = new QFrame(parent);
    cell->setObjectName(QStringLiteral("durationCell"));
    // The selector names the object so that the border and background stay on the frame. A bare
    // declaration would also apply to the clock and text labels inside it.
    if (asChip)
        cell->setStyleSheet(QStringLiteral("#durationCell { background: #F5F5F5; border: 1px solid #E0E0E0; border-radius: 12px; }"));
    auto *row = new QHBoxLayout(cell);
    row->setContentsMargins(asChip ? 8 : 0, asChip ? 2 : 0, asChip ? 10 : 0, asChip ? 2 : 0);
    row->setSpacing(6);
    auto *clock = new QLabel(cell);
    clock->setPixmap(theme::icon(clockGlyph, QColor(0x75, 0x75, 0x75), 16).pixmap(16, 16));
    // The no-break space keeps the figure and its unit together: 30 gives "30 min", which cannot
    // wrap between the two.
    auto *text = new QLabel(QString::number(minutes) + QStringLiteral("\u00a0min"), cell);
    text->setObjectName(QStringLiteral("durationText"));
    text->setStyleSheet(QStringLiteral("font-size: 13px; color: #424242; background: transparent; border: none;"));
    row->addWidget(clock);
    row->addWidget(text);
    cell->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return cell;
}

// Flat round icon button shared by the edit action and the menu button. The 20 px icon with 6 px
// of padding on each side makes 32 px, so the 16 px radius draws a full circle on hover and focus.
// The menu-indicator rule removes the small arrow Qt would add once a menu is set.
QToolButton *typeIconButton(char16_t glyph, const QColor &colour, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(theme::icon(glyph, colour, 20));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 16px; padding: 6px; }"
                                         "QToolButton:hover { background: rgba(0,0,0,0.06); }"
                                         "QToolButton:focus { background: rgba(16,122,202,0.12); }"
                                         "QToolButton::menu-indicator { image: none; width: 0; }"));
    return button;
}

// "Plus d'actions": the entries of a type, each with its value.
QToolButton *actionsMenuButton(const QList<QPair<QString, QString>> &entries, bool enabled,
                               std::function<void(const QString &)> onChosen, QWidget *parent)
{
    // When enabled is false the button is greyed but still opens its menu. The entries inside are
    // what is disabled, so the user can see which actions exist.
    auto *button = typeIconButton(moreGlyph, enabled ? QColor(0x61, 0x61, 0x61) : QColor(0xBD, 0xBD, 0xBD),
                                  QStringLiteral("Plus d'actions"), parent);
    button->setObjectName(QStringLiteral("moreActionsButton"));
    button->setPopupMode(QToolButton::InstantPopup);
    // QToolButton::setMenu() does not take ownership, so the menu is made a child of the button
    // and is destroyed with it.
    auto *menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("typeActionsMenu"));
    menu->setStyleSheet(QStringLiteral("QMenu { background: white; border: 1px solid #E0E0E0; border-radius: 8px; padding: 4px; }"
                                       "QMenu::item { padding: 8px 24px 8px 16px; font-size: 14px; border-radius: 4px; }"
                                       "QMenu::item:selected { background: #E3F0FA; }"
                                       "QMenu::item:disabled { color: #BDBDBD; }"));
    for (const auto &[label, value] : entries) {
        QAction *action = menu->addAction(label);
        // The value travels in the action's data, so one connection on the menu serves all entries
        // and the callback gets "edit" or "delete" whatever the label says.
        action->setData(value);
        action->setEnabled(enabled);
        if (value == QLatin1String("delete"))
            action->setIcon(theme::icon(adminicons::deleteIcon, enabled ? theme::error : QColor(0xBD, 0xBD, 0xBD), 18));
        else
            action->setIcon(theme::icon(editGlyph, enabled ? QColor(0x61, 0x61, 0x61) : QColor(0xBD, 0xBD, 0xBD), 18));
    }
    QObject::connect(menu, &QMenu::triggered, button, [onChosen = std::move(onChosen)](QAction *action) {
        onChosen(action->data().toString());
    });
    button->setMenu(menu);
    return button;
}

// A widget that reports a press released on it, and a long press.
class PressableFrame : public QFrame
{
public:
    // Either callback may be empty. An empty onPressed makes a click do nothing, as for a
    // protected type, and an empty onLongPressed means that the timer is never started.
    PressableFrame(std::function<void()> onPressed, std::function<void()> onLongPressed, QWidget *parent)
        : QFrame(parent), m_onPressed(std::move(onPressed)), m_onLongPressed(std::move(onLongPressed))
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(500);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            // Marks the press as used up before the callback runs, so that the release which
            // follows a long press does not count as a click as well. On a card, this is what lets
            // a long press select without opening the edit form.
            m_long = true;
            if (m_onLongPressed)
                m_onLongPressed();
        });
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Other buttons go to the base class, which ignores them so that a parent may handle them.
        // A left press is kept without calling the base: it stays accepted, and the matching
        // release is then delivered to this widget.
        if (event->button() != Qt::LeftButton)
            return QFrame::mousePressEvent(event);
        m_long = false;
        if (m_onLongPressed)
            m_timer.start();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return QFrame::mouseReleaseEvent(event);
        // Stopping the timer first settles which gesture it was: a release after 300 ms cancels
        // the long press and counts as a click, while after 500 ms m_long is already set and the
        // click is skipped. A release outside the frame does neither, so a press can be cancelled
        // by dragging away.
        m_timer.stop();
        if (!m_long && rect().contains(event->position().toPoint()) && m_onPressed)
            m_onPressed();
        m_long = false;
    }

private:
    std::function<void()> m_onPressed;
    std::function<void()> m_onLongPressed;
    QTimer m_timer;
    bool m_long = false;
};

QPushButton *sortHeading(const QString &text, QWidget *parent)
{
    auto *heading = new QPushButton(text, parent);
    heading->setCursor(Qt::PointingHandCursor);
    // A push button draws its icon before the text. Reversing the direction puts the sort arrow
    // after the heading's text instead.
    heading->setLayoutDirection(Qt::RightToLeft);
    heading->setIconSize(QSize(16, 16));
    heading->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    // The sorted rule matches a dynamic property that refresh() sets. Qt does not re-evaluate such
    // a rule by itself, hence the unpolish and polish calls there.
    heading->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; font-size: 13px;"
                                          " font-weight: 600; color: rgba(0,0,0,222); padding: 8px 0; }"
                                          "QPushButton:hover { color: #107ACA; }"
                                          "QPushButton[sorted=\"true\"] { color: #107ACA; }"));
    return heading;
}

// The columns of a table line: Motif, Type, Durée, Actions after the check box.
void addTypeColumns(QHBoxLayout *row, QWidget *check, QWidget *name, QWidget *category, QWidget *duration, QWidget *actions)
{
    check->setFixedWidth(checkWidth);
    actions->setFixedWidth(actionsWidth);
    // With a horizontal policy of Ignored, the contents no longer influence the widths and the
    // factors 3, 2 and 1 alone share the space: 600 px left over become 300, 200 and 100. Heading
    // and rows both pass through here, which keeps their columns aligned whatever a row contains.
    for (QWidget *cell : {name, category, duration})
        cell->setSizePolicy(QSizePolicy::Ignored, cell->sizePolicy().verticalPolicy());
    row->addWidget(check);
    row->addWidget(name, 3);
    row->addWidget(category, 2);
    row->addWidget(duration, 1);
    row->addWidget(actions);
}

// The save of a form whose section is gone.
QCoro::Task<bool> savedNowhere()
{
    co_return false;
}

} // namespace

AppointmentTypesAdminPage::AppointmentTypesAdminPage(QWidget *parent) : QWidget(parent), m_state(this)
{
    setObjectName(QStringLiteral("appointmentTypesAdminPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(sideMargin, 20, sideMargin, 20);
    column->setSpacing(16);

    auto *toolbar = new QHBoxLayout;
    toolbar->setSpacing(12);
    // openCreate() is started but not awaited, so the button's own task finishes at once instead
    // of lasting as long as the panel stays open.
    m_newType = new LoadingButton(QStringLiteral("Nouveau motif"), [this]() -> QCoro::Task<> {
        openCreate();
        co_return;
    }, this);
    m_newType->setObjectName(QStringLiteral("newTypeButton"));
    m_newType->setIcon(theme::icon(adminicons::add, Qt::white, 20));
    // Pins the button to its full text width, so that a narrow page takes space from other parts
    // of the toolbar rather than cutting this label.
    m_newType->setMinimumWidth(m_newType->sizeHint().width());
    toolbar->addWidget(m_newType);
    m_chip = admintable::selectionChip(this);
    toolbar->addWidget(m_chip, 0, Qt::AlignVCenter);
    toolbar->addStretch();
    m_filterButton = new AppointmentTypeFilterButton(m_state.filter, [this](const AppointmentTypeFilter &filter) {
        m_state.setFilter(filter);
    }, this);
    toolbar->addWidget(m_filterButton, 0, Qt::AlignVCenter);
    column->addLayout(toolbar);
    m_toolbar = toolbar;
    // Where the toolbar has no room for it, the count goes on a line of its own.
    m_chipRow = new QHBoxLayout;
    m_chipRow->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_chipRow);

    // Once loaded, the empty list, the table or the cards; until then, and
    // when the load failed, what the back-end is doing in their place.
    m_body = new QStackedWidget;
    m_body->setObjectName(QStringLiteral("typesContent"));
    m_body->setMinimumWidth(0);
    // The choice between table and cards depends on the width of m_body itself, not on that of the
    // page, so its resize events are watched in eventFilter().
    m_body->installEventFilter(this);
    m_remote = new RemoteView(m_body,
                              {QStringLiteral("Chargement des motifs de consultation…"),
                               QStringLiteral("Impossible de charger les motifs de consultation")},
                              this);
    m_remote->setMinimumWidth(0);
    column->addWidget(m_remote, 1);
    m_error = m_remote->errorView();
    connect(m_remote, &RemoteView::retryRequested, this, [this] { load(); });

    // insertWidget() appends when the index lies past the end, so the pages have to be inserted in
    // ascending order for the BodyIndex values to hold.
    m_body->insertWidget(emptyIndex, buildEmpty());
    m_body->insertWidget(tableIndex, buildTable());

    auto *cardsScroll = new QScrollArea;
    cardsScroll->setObjectName(QStringLiteral("typesCardsScroll"));
    cardsScroll->setWidgetResizable(true);
    cardsScroll->setFrameShape(QFrame::NoFrame);
    cardsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_cardsHost = new QWidget;
    m_cardsHost->setObjectName(QStringLiteral("typesCards"));
    m_cardsHost->setStyleSheet(QStringLiteral("#typesCards { background: white; }"));
    auto *cardsColumn = new QVBoxLayout(m_cardsHost);
    cardsColumn->setContentsMargins(4, 4, 4, 4);
    m_cardsLayout = new QGridLayout;
    m_cardsLayout->setHorizontalSpacing(14);
    m_cardsLayout->setVerticalSpacing(14);
    cardsColumn->addLayout(m_cardsLayout);
    cardsColumn->addStretch();
    cardsScroll->setWidget(m_cardsHost);
    m_body->insertWidget(cardsIndex, cardsScroll);

    // From here on, any change of the state redraws the page. The direct call after it puts the
    // widgets in line with the state before a first signal has arrived.
    connect(&m_state, &AppointmentTypesAdminState::changed, this, &AppointmentTypesAdminPage::refresh);
    refresh();
}

// Builds the page shown when there is nothing to list. Its icon, texts and button are set again in
// refresh(), because an empty result of a filter and a practice without types are worded
// differently.
QWidget *AppointmentTypesAdminPage::buildEmpty()
{
    const admintable::EmptyState empty = admintable::emptyState(QStringLiteral("typesEmptyState"),
                                                                QStringLiteral("Créer un motif"));
    // refresh() looks the icon up by this name to change its glyph, so the two strings must stay
    // the same.
    empty.icon->setObjectName(QStringLiteral("emptyIcon"));
    m_emptyTitle = empty.title;
    m_emptyTitle->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 600; color: rgba(0,0,0,222);"));
    m_emptyText = empty.text;
    m_emptyCreate = empty.create;
    connect(m_emptyCreate, &QPushButton::clicked, this, [this] { openCreate(); });
    return empty.page;
}

QWidget *AppointmentTypesAdminPage::buildTable()
{
    const admintable::TableCard table = admintable::tableCard(QStringLiteral("typesTableCard"), QStringLiteral("typesHeader"));
    QFrame *header = table.header;
    // The order matters: heading() and refresh() use the numeric value of a SortKey as the
    // position in m_headings, so the entries must follow the values of the enum.
    const QList<QPair<QString, AppointmentTypesAdminState::SortKey>> sortable = {
        {QStringLiteral("Motif"), AppointmentTypesAdminState::SortKey::name},
        {QStringLiteral("Type"), AppointmentTypesAdminState::SortKey::category},
        {QStringLiteral("Durée"), AppointmentTypesAdminState::SortKey::duration},
    };
    QList<QWidget *> cells;
    for (const auto &[text, key] : sortable) {
        QPushButton *heading = sortHeading(text, header);
        heading->setObjectName(QStringLiteral("heading%1").arg(int(key)));
        // A plain copy for the lambda, since capturing a structured binding directly is not
        // allowed before C++20.
        const auto chosen = key;
        connect(heading, &QPushButton::clicked, this, [this, chosen] { m_state.sortBy(chosen); });
        m_headings.append(heading);
        // Each heading sits in a cell with a stretch beside it. The cell takes the column's width
        // while the button keeps its own, so a click on the blank part of the column does not
        // sort.
        auto *cell = new QWidget(header);
        auto *cellLayout = new QHBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        // The numeric column reads from the right, as its figures do.
        if (key == AppointmentTypesAdminState::SortKey::duration)
            cellLayout->addStretch();
        cellLayout->addWidget(heading);
        if (key != AppointmentTypesAdminState::SortKey::duration)
            cellLayout->addStretch();
        cells.append(cell);
    }
    QLabel *actions = admintable::actionsHeading(header);
    // The empty widget holds the place of the check box column, so that "Motif" starts above the
    // names and not above the boxes.
    addTypeColumns(table.headerRow, new QWidget(header), cells[0], cells[1], cells[2], actions);

    QScrollArea *scroll = admintable::rowsScrollArea(QStringLiteral("typesScroll"), QStringLiteral("typesRows"), table.card,
                                                     m_rowsHost, m_rowsLayout);
    table.column->addWidget(scroll, 1);
    return table.card;
}

// Returns null for a key without a heading, since QList::value() gives a default value when the
// index is out of range.
QPushButton *AppointmentTypesAdminPage::heading(AppointmentTypesAdminState::SortKey key) const
{
    return m_headings.value(int(key));
}

QWidget *AppointmentTypesAdminPage::content() const
{
    return m_body;
}

// Finds the row or card of a type through the typeId property that buildRow() and buildCard() set.
// The result is null when the type is not currently listed, and the pointer is good until the next
// rebuild, which replaces all items.
QWidget *AppointmentTypesAdminPage::itemOf(qint64 id) const
{
    for (QWidget *item : m_items)
        if (item->property("typeId").toLongLong() == id)
            return item;
    return nullptr;
}

bool AppointmentTypesAdminPage::showsTable() const
{
    // m_body keeps its last page while a load runs or after one fails, so the index alone would
    // report a table that m_remote is covering.
    return m_remote->isLoaded() && m_body->currentIndex() == tableIndex;
}

bool AppointmentTypesAdminPage::showsCards() const
{
    return m_remote->isLoaded() && m_body->currentIndex() == cardsIndex;
}

bool AppointmentTypesAdminPage::showsSpinner() const
{
    return m_remote->state() == RemoteState::loading;
}

bool AppointmentTypesAdminPage::showsError() const
{
    return m_remote->state() == RemoteState::failed;
}

bool AppointmentTypesAdminPage::showsEmpty() const
{
    return m_remote->isLoaded() && m_body->currentIndex() == emptyIndex;
}

void AppointmentTypesAdminPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_loadStarted) {
        // Set before the load starts, so that hiding and showing the page again does not fetch a
        // second time. The retry of the error view calls load() directly and is not held back by
        // this flag.
        m_loadStarted = true;
        load();
    }
}

void AppointmentTypesAdminPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool narrow = width() < narrowToolbarWidth;
    // Where the chip sits now serves as the memory of the current mode: nothing is moved unless
    // the width has crossed narrowToolbarWidth since the last resize.
    if (narrow == (m_chipRow->indexOf(m_chip) >= 0))
        return;
    if (narrow) {
        m_toolbar->removeWidget(m_chip);
        m_chipRow->addWidget(m_chip, 0, Qt::AlignLeft);
        m_chipRow->addStretch();
    } else {
        m_chipRow->removeWidget(m_chip);
        // The chip has already been taken out, so what is left is the stretch added in narrow
        // mode. Without this loop, each change of mode would leave one more stretch in the row.
        // Deleting a layout item does not delete a widget.
        while (QLayoutItem *left = m_chipRow->takeAt(0))
            delete left;
        // Position 1 is directly after the "Nouveau motif" button, where the constructor first
        // placed the chip.
        m_toolbar->insertWidget(1, m_chip, 0, Qt::AlignVCenter);
    }
}

bool AppointmentTypesAdminPage::eventFilter(QObject *watched, QEvent *event)
{
    // Crossing 800 px swaps table and cards; a wider or narrower card list
    // lays its cards out again.
    if (watched == m_body && event->type() == QEvent::Resize) {
        // The threshold width itself still counts as narrow. refresh() makes the same comparison,
        // and the two must agree, or a resize would call for a change that refresh() does not
        // make.
        const bool wide = m_body->width() > tableFromWidth;
        const bool modeChanged = (wide && m_body->currentIndex() == cardsIndex) || (!wide && m_body->currentIndex() == tableIndex);
        // Refreshing only on a real change matters because refresh() destroys and recreates the
        // items, which would be costly for each pixel of a window drag.
        if (modeChanged || (!wide && cardColumns() != m_shownColumns))
            refresh();
    }
    return QWidget::eventFilter(watched, event);
}

int AppointmentTypesAdminPage::cardColumns() const
{
    // One column per 340 px, kept between 1 and 2. A width of 300 gives 0, raised to 1; 679 gives
    // 1; 680 gives 2; 1100 gives 3, lowered to 2. The lower bound also protects the division by
    // the column count in rebuildItems().
    return std::max(1, std::min(2, m_body->width() / 340));
}

// Decides whether the result of a save or deletion is announced. isVisible() is also false when a
// parent is hidden, so a user who has moved to another section gets no message from this one.
bool AppointmentTypesAdminPage::isShownNow() const
{
    return isVisible();
}

// Brings all widgets in line with m_state. The toolbar and headings come first, ahead of the early
// returns, so that they are right during a load or after a failure too.
void AppointmentTypesAdminPage::refresh()
{
    const int count = int(m_state.selectedIds.size());
    m_chip->setVisible(count > 0);
    m_chip->setText(AppointmentTypesAdminState::selectionLabel(count));
    m_filterButton->setFilter(m_state.filter);
    for (int i = 0; i < m_headings.size(); ++i) {
        const bool sorted = int(m_state.sortKey) == i;
        m_headings[i]->setProperty("sorted", sorted);
        m_headings[i]->setIcon(sorted ? theme::icon(m_state.ascending ? adminicons::arrowUp : adminicons::arrowDown,
                                                    theme::primary, 16)
                                      : QIcon());
        // Makes the style read the new value of "sorted". Without it, the heading would keep the
        // colour of its earlier state.
        m_headings[i]->style()->unpolish(m_headings[i]);
        m_headings[i]->style()->polish(m_headings[i]);
    }

    // Tested before the error, so that a retry shows the loading view even if the message of the
    // previous failure is still set.
    if (m_state.isLoading || !m_state.hasLoaded) {
        m_remote->showLoading();
        return;
    }
    if (!m_state.loadError.isEmpty()) {
        // A failed load is told as such, never as a practice without types.
        m_remote->showFailed(m_state.loadError);
        return;
    }
    m_remote->showLoaded();
    const AppointmentTypes shown = m_state.displayed();
    if (shown.isEmpty()) {
        // With an active filter the list may be empty although types exist, so the text suggests
        // changing the criteria and the create button is hidden.
        const bool filtering = m_state.filter.isActive();
        auto *icon = m_body->widget(emptyIndex)->findChild<QLabel *>(QStringLiteral("emptyIcon"));
        icon->setPixmap(theme::icon(filtering ? searchOffGlyph : eventGlyph, QColor(0xBD, 0xBD, 0xBD), 64).pixmap(64, 64));
        m_emptyTitle->setText(filtering ? QStringLiteral("Aucun motif trouvé") : QStringLiteral("Aucun motif configuré"));
        m_emptyText->setText(filtering ? QStringLiteral("Essayez de modifier vos critères de recherche")
                                       : QStringLiteral("Créez votre premier motif de consultation"));
        m_emptyCreate->setVisible(!filtering);
        // Drops the items of the previous list, which would otherwise stay alive behind the empty
        // page and still be found by itemOf().
        rebuildItems({});
        m_body->setCurrentIndex(emptyIndex);
        return;
    }
    // The page has to be chosen before rebuildItems() runs, because that method reads the current
    // index to know whether to build rows or cards.
    m_body->setCurrentIndex(m_body->width() > tableFromWidth ? tableIndex : cardsIndex);
    rebuildItems(shown);
}

// Replaces all items by new ones for the given types, in the form that the current page of m_body
// calls for. On the empty page it just clears.
void AppointmentTypesAdminPage::rebuildItems(const AppointmentTypes &shown)
{
    for (QWidget *item : std::as_const(m_items)) {
        // A rebuild may be set off by a click inside one of these items, so they are deleted
        // later, once their own event handler has returned. Hiding them keeps them from showing
        // next to their replacements until then.
        item->hide();
        item->deleteLater();
    }
    m_items.clear();
    // Frees the grid cells at once, since the old cards are still alive at this point. The loop
    // deletes the layout items and leaves the widgets to deleteLater().
    while (QLayoutItem *left = m_cardsLayout->takeAt(0))
        delete left;
    if (m_body->currentIndex() == tableIndex) {
        for (const AppointmentType &type : shown) {
            QWidget *row = buildRow(type);
            // Inserts before the last item of the layout, which therefore stays at the end. Rows
            // still waiting for deletion may come earlier, but they are hidden and take no space.
            m_rowsLayout->insertWidget(m_rowsLayout->count() - 1, row);
            m_items.append(row);
        }
        // cardColumns() is at least 1, so 0 differs from any real count and a later switch to
        // cards is seen as a change.
        m_shownColumns = 0;
    } else if (m_body->currentIndex() == cardsIndex) {
        const int columns = cardColumns();
        for (int i = 0; i < shown.size(); ++i) {
            QWidget *card = buildCard(shown[i]);
            m_cardsLayout->addWidget(card, i / columns, i % columns);
            m_items.append(card);
        }
        // A grid keeps its stretch factors after its items are gone, so going from two columns to
        // one must set the second back to 0, or it would still claim half the width. The bound of
        // 2 matches the maximum in cardColumns().
        for (int c = 0; c < 2; ++c)
            m_cardsLayout->setColumnStretch(c, c < columns ? 1 : 0);
        m_shownColumns = columns;
    }
}

// Builds one table line for a type. The state at this moment is baked in, such as the check mark
// and the lock, and a later change appears through a rebuild, not by updating the row.
QWidget *AppointmentTypesAdminPage::buildRow(const AppointmentType &type)
{
    const bool selected = m_state.selectedIds.contains(type.id);
    const bool locked = AppointmentTypesAdminState::isProtected(type);
    auto *row = new QFrame(m_rowsHost);
    row->setObjectName(QStringLiteral("typeRow"));
    row->setProperty("typeId", type.id);
    row->setStyleSheet(admintable::rowStyleSheet(QStringLiteral("typeRow"), selected));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 10, 16, 10);
    layout->setSpacing(12);

    // centredCheckBox() returns the box and fills checkHost with the widget around it. The host is
    // what goes into the column, while the box gets the state and the signal.
    QWidget *checkHost = nullptr;
    QCheckBox *check = admintable::centredCheckBox(row, checkHost);
    check->setObjectName(QStringLiteral("rowCheck"));
    check->setChecked(selected);
    check->setToolTip(QStringLiteral("Sélectionner"));
    accessibility::setRow(check, type.name);
    const qint64 id = type.id;
    // clicked comes from the user and not from setChecked(), so showing the stored selection
    // cannot toggle it back. The lambda takes the id by value because the type belongs to the
    // caller's list.
    connect(check, &QCheckBox::clicked, this, [this, id] { m_state.toggleSelection(id); });

    // Clicking the name opens the edit form, unless the type is protected, in which case the
    // callback is empty. There is no long press here, since the row has a check box for selection.
    auto *nameCell = new PressableFrame(locked ? std::function<void()>() : [this, type] { openEdit(type); }, nullptr, row);
    nameCell->setObjectName(QStringLiteral("nameCell"));
    if (!locked)
        nameCell->setCursor(Qt::PointingHandCursor);
    auto *nameLayout = new QHBoxLayout(nameCell);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    nameLayout->setSpacing(10);
    nameLayout->addWidget(colorSquare(appointmentTypeColor(type), nameCell));
    QLabel *name = typeNameLabel(type.name, nameCell);
    // The badge follows the name; a long name wraps before it.
    name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Keeps a readable piece of the name when the badge takes its share of a narrow cell.
    name->setMinimumWidth(60);
    nameLayout->addWidget(name);
    if (locked)
        nameLayout->addWidget(defaultBadgeLabel(nameCell));
    nameLayout->addStretch(1);

    auto *categoryCell = new QWidget(row);
    auto *categoryLayout = new QHBoxLayout(categoryCell);
    categoryLayout->setContentsMargins(0, 0, 0, 0);
    categoryLayout->addWidget(typeChip(type, categoryCell));
    categoryLayout->addStretch();

    auto *durationHost = new QWidget(row);
    auto *durationLayout = new QHBoxLayout(durationHost);
    durationLayout->setContentsMargins(0, 0, 0, 0);
    durationLayout->addStretch();
    durationLayout->addWidget(durationCell(type.duration, false, durationHost));

    auto *actionCell = new QWidget(row);
    auto *actionLayout = new QHBoxLayout(actionCell);
    actionLayout->setContentsMargins(0, 0, 0, 0);
    actionLayout->setSpacing(2);
    actionLayout->addStretch();
    auto *edit = typeIconButton(editGlyph, locked ? QColor(0xBD, 0xBD, 0xBD) : theme::primary,
                                locked ? QStringLiteral("Type par défaut non modifiable") : QStringLiteral("Modifier"),
                                actionCell);
    edit->setObjectName(QStringLiteral("editTypeButton"));
    edit->setEnabled(!locked);
    connect(edit, &QToolButton::clicked, this, [this, type] { openEdit(type); });
    // A disabled button shows no tooltip of its own: its cell tells why.
    if (locked)
        actionCell->setToolTip(edit->toolTip());
    actionLayout->addWidget(edit);
    // The menu holds just the deletion, as editing has its own button in the row. A card has no
    // such button and lists both.
    actionLayout->addWidget(actionsMenuButton({{QStringLiteral("Supprimer"), QStringLiteral("delete")}}, !locked,
                                              [this, type](const QString &value) { runAction(type, value); }, actionCell));

    addTypeColumns(layout, checkHost, nameCell, categoryCell, durationHost, actionCell);
    return row;
}

// Builds the card form of a type for narrow widths. It offers the same actions as a row, but a
// click on the card edits and a long press selects. Protected types can be selected too; they just
// cannot be edited or deleted.
QWidget *AppointmentTypesAdminPage::buildCard(const AppointmentType &type)
{
    const bool selected = m_state.selectedIds.contains(type.id);
    const bool locked = AppointmentTypesAdminState::isProtected(type);
    const qint64 id = type.id;
    auto *card = new PressableFrame(locked ? std::function<void()>() : [this, type] { openEdit(type); },
                                    [this, id] { m_state.toggleSelection(id); }, m_cardsHost);
    card->setObjectName(QStringLiteral("typeCard"));
    card->setProperty("typeId", type.id);
    card->setProperty("selected", selected);
    if (!locked)
        card->setCursor(Qt::PointingHandCursor);
    // Two style sheets instead of a property rule are enough, because a change of selection
    // rebuilds the card. The id selector keeps the border off the labels inside.
    card->setStyleSheet(selected ? QStringLiteral("#typeCard { background: white; border: 2px solid #2196F3; border-radius: 12px; }")
                                 : QStringLiteral("#typeCard { background: white; border: 1px solid #E0E0E0; border-radius: 12px; }"));
    auto *shadow = new QGraphicsDropShadowEffect(card);
    shadow->setBlurRadius(selected ? 22 : 10);
    shadow->setOffset(0, selected ? 5 : 2);
    shadow->setColor(selected ? QColor(33, 150, 243, 70) : QColor(0, 0, 0, 22));
    card->setGraphicsEffect(shadow);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 8, 14);
    column->setSpacing(10);

    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    // A tool button drawn as a check box: the style and the check glyph are chosen from the stored
    // selection, not from the button's own checked state.
    auto *box = new QToolButton(card);
    box->setObjectName(QStringLiteral("cardSelectBox"));
    box->setCheckable(true);
    box->setChecked(selected);
    box->setToolTip(QStringLiteral("Sélectionner"));
    box->setFixedSize(24, 24);
    box->setCursor(Qt::PointingHandCursor);
    box->setIcon(selected ? theme::icon(checkGlyph, Qt::white, 18) : QIcon());
    box->setIconSize(QSize(18, 18));
    box->setStyleSheet(selected ? QStringLiteral("QToolButton { background: #2196F3; border: 2px solid #2196F3; border-radius: 6px; }")
                                : QStringLiteral("QToolButton { background: white; border: 2px solid #9E9E9E; border-radius: 6px; }"
                                                 "QToolButton:hover { border-color: #2196F3; }"));
    connect(box, &QToolButton::clicked, this, [this, id] { m_state.toggleSelection(id); });
    top->addWidget(box, 0, Qt::AlignTop);
    top->addWidget(colorSquare(appointmentTypeColor(type), card), 0, Qt::AlignTop);
    auto *names = new QVBoxLayout;
    names->setSpacing(4);
    names->addWidget(typeNameLabel(type.name, card));
    if (locked)
        names->addWidget(defaultBadgeLabel(card), 0, Qt::AlignLeft);
    top->addLayout(names, 1);
    auto *dot = new QLabel(card);
    dot->setObjectName(QStringLiteral("defaultDot"));
    // The dot follows isDefault, green when set and red when not, whereas the badge and the lock
    // follow isProtected().
    dot->setProperty("isDefault", type.isDefault);
    dot->setFixedSize(8, 8);
    dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(type.isDefault ? QStringLiteral("#4CAF50")
                                                                                                   : QStringLiteral("#F44336")));
    top->addWidget(dot, 0, Qt::AlignTop);
    top->addWidget(actionsMenuButton({{QStringLiteral("Modifier"), QStringLiteral("edit")},
                                      {QStringLiteral("Supprimer"), QStringLiteral("delete")}},
                                     !locked, [this, type](const QString &value) { runAction(type, value); }, card),
                   0, Qt::AlignTop);
    column->addLayout(top);

    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    // 32 px is the 24 px selection box plus the 8 px spacing of the line above, so the chips start
    // under the colour square.
    chips->setContentsMargins(32, 0, 0, 0);
    QLabel *chip = typeChip(type, card);
    // In the narrowest cards a long name's chip gives way to the duration.
    chip->setMinimumWidth(48);
    chip->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    chips->addWidget(chip, 0);
    chips->addWidget(durationCell(type.duration, true, card));
    chips->addStretch();
    column->addLayout(chips);
    return card;
}

// Common target of the row and card menus. It checks the protection again and explains the
// refusal, so the rule does not rest on the menu entries being disabled. A value other than "edit"
// or "delete" does nothing.
void AppointmentTypesAdminPage::runAction(const AppointmentType &type, const QString &value)
{
    if (AppointmentTypesAdminState::isProtected(type)) {
        showToast(this, NotificationVelmorType::warning, QStringLiteral("Action non autorisée"),
                  QStringLiteral("Les types de rendez-vous par défaut ne peuvent pas être modifiés ou supprimés."));
        return;
    }
    if (value == QLatin1String("edit"))
        openEdit(type);
    else if (value == QLatin1String("delete"))
        deleteFlow(type);
}

QCoro::Task<> AppointmentTypesAdminPage::load()
{
    // A failure is said once, by the page's own view, with "Réessayer".
    co_await m_state.load();
}

QCoro::Task<> AppointmentTypesAdminPage::openCreate()
{
    // One panel at a time: a second request while a form is open is dropped, not queued.
    if (m_panelOpen)
        co_return;
    QPointer<AppointmentTypesAdminPage> self(this);
    // The form may outlive the page, so its save callback holds a QPointer and answers through
    // savedNowhere() once the page is gone. The lambda is no coroutine itself; it passes on the
    // task of the flow, so no suspended code depends on its capture.
    auto *form = new AppointmentTypeCreateForm([self](AppointmentType type) -> QCoro::Task<bool> {
        return self ? self->createFlow(std::move(type)) : savedNowhere();
    });
    co_await showForm(form);
}

QCoro::Task<> AppointmentTypesAdminPage::openEdit(AppointmentType type)
{
    // Repeats the protection check at the last step before the form, so that each way in is
    // covered, whichever button or cell called it.
    if (m_panelOpen || AppointmentTypesAdminState::isProtected(type))
        co_return;
    QPointer<AppointmentTypesAdminPage> self(this);
    auto *form = new AppointmentTypeEditForm(type, [self](AppointmentType edited) -> QCoro::Task<bool> {
        return self ? self->updateFlow(std::move(edited)) : savedNowhere();
    });
    co_await showForm(form);
}

QCoro::Task<> AppointmentTypesAdminPage::showForm(QWidget *form)
{
    QPointer<AppointmentTypesAdminPage> self(this);
    // Set before the first suspension, so that a second click that arrives while the panel is
    // opening already finds it.
    m_panelOpen = true;
    try {
        co_await openSidePanel(form, this);
    } catch (...) {
        // However the panel went, another one may open.
    }
    // The flag is a member, so it may be cleared only if the page still exists after the wait.
    // Clearing it after the catch covers both a normal close and an exception; otherwise no form
    // could be opened again.
    if (self)
        m_panelOpen = false;
}

// Saves a new type on behalf of the form and reports the outcome. The boolean tells the form
// whether the save succeeded; the message to the user is shown here and is skipped when the page
// is hidden, but the return value is the same either way.
QCoro::Task<bool> AppointmentTypesAdminPage::createFlow(AppointmentType type)
{
    QPointer<AppointmentTypesAdminPage> self(this);
    const ApiResult<qint64> result = co_await m_state.create(std::move(type));
    // Must come before any use of a member or of isShownNow(), as the page may have been destroyed
    // during the request. The caller then gets false even if the creation went through.
    if (!self)
        co_return false;
    if (!result.succeeded) {
        // Maybe created: said as such, and the next press reads back first.
        if (isShownNow() && result.unanswered)
            showToast(this, NotificationVelmorType::error, AppointmentTypesAdminState::creationWording().uncertainTitle,
                      result.joinedMessages());
        else if (isShownNow())
            showToast(this, NotificationVelmorType::error, QStringLiteral("Erreur"), QStringLiteral("Impossible de créer le motif"));
        co_return false;
    }
    if (isShownNow())
        showToast(this, NotificationVelmorType::success, QStringLiteral("Création réussie"),
                  QStringLiteral("La création du motif de consultation a été réussie."));
    co_return true;
}

// Same course as createFlow(), except that all failures share one message: an unanswered change is
// not told apart from a refused one.
QCoro::Task<bool> AppointmentTypesAdminPage::updateFlow(AppointmentType type)
{
    QPointer<AppointmentTypesAdminPage> self(this);
    const ApiResult<bool> result = co_await m_state.update(std::move(type));
    if (!self)
        co_return false;
    if (!result.succeeded) {
        if (isShownNow())
            showToast(this, NotificationVelmorType::error, QStringLiteral("Erreur"),
                      QStringLiteral("Impossible de modifier le motif"));
        co_return false;
    }
    if (isShownNow())
        showToast(this, NotificationVelmorType::success, QStringLiteral("Modification réussie"),
                  QStringLiteral("La modification du motif de consultation a été réussie."));
    co_return true;
}

// Asks for confirmation, removes the type and announces the result. It waits twice, for the dialog
// and for the request, and tests the page after each. The type is taken by value because the row
// or card it came from can be rebuilt in the meantime.
QCoro::Task<> AppointmentTypesAdminPage::deleteFlow(AppointmentType type)
{
    QPointer<AppointmentTypesAdminPage> self(this);
    // The no-break spaces follow French typography and keep the quotation marks and the question
    // mark from being wrapped away from the name.
    const QString question = QStringLiteral("Êtes-vous sûr de vouloir supprimer le motif «\u00a0") + type.name
                             + QStringLiteral("\u00a0»\u00a0?");
    const bool confirmed = co_await admintable::confirmDeletion(this, QStringLiteral("Supprimer le motif"), question);
    // Closing the dialog without confirming ends here, before anything has been sent.
    if (!self || !confirmed)
        co_return;
    const ApiResult<bool> result = co_await m_state.remove(type.id);
    // From here on there is just a message to show, so a hidden page ends the flow as a destroyed
    // one does. The removal itself has already been carried out or has failed by then.
    if (!self || !isShownNow())
        co_return;
    if (result.succeeded)
        showToast(this, NotificationVelmorType::success, QStringLiteral("Suppression réussie"),
                  QStringLiteral("Le motif de consultation a été supprimé."));
    else
        showToast(this, NotificationVelmorType::error, QStringLiteral("Erreur"),
                  QStringLiteral("Impossible de supprimer le motif de consultation."));
}
