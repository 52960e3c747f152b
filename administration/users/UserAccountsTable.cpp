/*
 * Shows the users as a sortable, filterable table with a toolbar, and swaps it for an empty page,
 * a spinner or an error as the state requires. Clicks do not alter the widgets directly: they
 * change m_state, whose changed() signal runs refresh(), and that redraws the toolbar and headings
 * and rebuilds the rows. Only a change of width bypasses this path, with applyWidth() adjusting
 * the existing rows in place. Creating a user opens a side panel and loads the list again
 * afterwards. The dialogs are coroutines, so each checks that the table still exists once it
 * resumes.
 */
#include "administration/users/UserAccountsTable.h"
#include "frame/ui/Accessibility.h"

#include "administration/AdminTableParts.h"

#include "administration/AdminIcons.h"
#include "administration/users/UserCreationForm.h"
#include "administration/users/UserFilterPanel.h"
#include "frame/text/PlainText.h"
#include "frame/theme/Contrast.h"
#include "frame/theme/Theme.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/ElidedLabel.h"
#include "frame/ui/display/SidePanel.h"
#include "frame/ui/display/LoadErrorView.h"
#include "frame/ui/display/RemoteView.h"
#include "frame/ui/display/Toast.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor danger(0xF4, 0x43, 0x36);

// A flat button showing only its glyph, so the tooltip is its one text. The toolbar's delete
// button passes an empty tip because refresh() writes it with the current count.
QToolButton *iconButton(char16_t glyph, const QColor &colour, int size, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(theme::icon(glyph, colour, size));
    button->setIconSize(QSize(size, size));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 16px; padding: 6px; }"
                                         "QToolButton:hover { background: rgba(0,0,0,0.06); }"
                                         "QToolButton:focus { background: rgba(16,122,202,0.12); }"));
    return button;
}

// A row of the table; a press anywhere but on its buttons selects or unselects it.
class UserRow : public QFrame
{
public:
    UserRow(int userId, std::function<void(int)> onToggle, QWidget *parent)
        : QFrame(parent), m_userId(userId), m_onToggle(std::move(onToggle))
    {
        // The name must match the one buildRow() gives to admintable::rowStyleSheet().
        setObjectName(QStringLiteral("userRow"));
        setProperty("userId", userId);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // The labels in a row let mouse events through to it, while its buttons and check box keep
    // theirs. A release outside the row is ignored, so dragging away cancels the click. The
    // callback leads to rebuildRows(), which retires this very row while the handler is still
    // running.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onToggle)
            m_onToggle(m_userId);
    }

private:
    int m_userId;
    std::function<void(int)> m_onToggle;
};

// Header and rows both fix their check box cell to this width; with different widths the columns
// after it would no longer line up.
constexpr int checkColumnWidth = 48;
// Below this width the name, the e-mail, the role and the actions cannot all
// be read side by side: the e-mail goes under the name.
constexpr int narrowTableWidth = 700;
// Wide enough for the longest role, "Administrateur", in its chip.
constexpr int roleColumnMinWidth = 130;

// The name's share of the width; narrow, it takes the e-mail's too.
int nameStretch(bool narrow)
{
    // Wide, the shares are 2, 3, 1 and 1, so the name gets 2 of 7. Narrow, the hidden e-mail drops
    // out of the layout and the name gets 3 of 5.
    return narrow ? 3 : 2;
}

// Used for the header and for each row, so that both divide their width alike. The check box cell
// must already be in the layout: applyWidth() counts on the name being item 1.
void addColumns(QHBoxLayout *row, QWidget *name, QWidget *email, QWidget *role, QWidget *actions, bool narrow)
{
    row->addWidget(name, nameStretch(narrow));
    row->addWidget(email, 3);
    row->addWidget(role, 1);
    row->addWidget(actions, 1);
}

} // namespace

UserAccountsTable::UserAccountsTable(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("userAccountsTable"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(28, 20, 28, 20);
    column->setSpacing(14);

    auto *toolbar = new QHBoxLayout;
    toolbar->setSpacing(12);
    // openCreation() is started but not awaited, so the button's own task ends at once while the
    // panel stays open. A second press is stopped by m_creationOpen.
    m_newUser = new LoadingButton(QStringLiteral("Nouvel utilisateur"), [this]() -> QCoro::Task<> {
        openCreation();
        co_return;
    }, this);
    m_newUser->setObjectName(QStringLiteral("newUserButton"));
    m_newUser->setIcon(theme::icon(adminicons::personAdd, Qt::white, 20));
    toolbar->addWidget(m_newUser);
    m_chip = admintable::selectionChip(this);
    toolbar->addWidget(m_chip, 0, Qt::AlignVCenter);
    toolbar->addStretch();
    // The filter travels both ways: the panel reports a choice to the state, and refresh() hands
    // the state's filter back to the panel.
    m_filterPanel = new UserFilterPanel(m_state.filter, [this](const UserFilter &filter) { m_state.setFilter(filter); }, this);
    toolbar->addWidget(m_filterPanel);
    m_deleteSelected = iconButton(adminicons::deleteIcon, danger, 22, QString(), this);
    m_deleteSelected->setObjectName(QStringLiteral("deleteSelectedButton"));
    connect(m_deleteSelected, &QToolButton::clicked, this, [this] { askDeleteSelected(); });
    m_deselect = iconButton(adminicons::deselect, QColor(0x61, 0x61, 0x61), 22, QStringLiteral("Désélectionner tout"), this);
    m_deselect->setObjectName(QStringLiteral("deselectAllButton"));
    connect(m_deselect, &QToolButton::clicked, this, [this] { m_state.clearSelection(); });
    toolbar->addWidget(m_deleteSelected);
    toolbar->addWidget(m_deselect);
    column->addLayout(toolbar);

    // Once loaded, the empty list or the table; until then, and when the
    // first load failed, what the back-end is doing in their place.
    m_body = new QStackedWidget;
    m_remote = new RemoteView(m_body,
                              {QStringLiteral("Chargement des utilisateurs…"),
                               QStringLiteral("Erreur lors du chargement des utilisateurs")},
                              this);
    connect(m_remote, &RemoteView::retryRequested, this, [this] { m_state.loadUsers(); });
    column->addWidget(m_remote, 1);

    // 0: no row to show.
    const admintable::EmptyState empty = admintable::emptyState(QStringLiteral("usersEmptyState"),
                                                                QStringLiteral("Créer un utilisateur"));
    // Title and text stay blank here; refresh() words them according to whether a filter is on.
    m_emptyIcon = empty.icon;
    m_emptyTitle = empty.title;
    m_emptyTitle->setTextFormat(Qt::PlainText);
    m_emptyTitle->setWordWrap(true);
    m_emptyText = empty.text;
    m_emptyText->setTextFormat(Qt::PlainText);
    m_emptyCreate = empty.create;
    connect(m_emptyCreate, &QPushButton::clicked, this, [this] { openCreation(); });
    m_body->addWidget(empty.page);

    // 1: the table.
    const admintable::TableCard table = admintable::tableCard(QStringLiteral("usersCard"), QStringLiteral("usersHeader"));
    QFrame *header = table.header;
    // centredCheckBox() returns the box and points checkHost at the widget around it. The host is
    // what goes into the row and takes the fixed width.
    QWidget *checkHost = nullptr;
    m_selectAll = admintable::centredCheckBox(header, checkHost);
    checkHost->setFixedWidth(checkColumnWidth);
    m_selectAll->setObjectName(QStringLiteral("selectAllBox"));
    m_selectAll->setToolTip(QStringLiteral("Tout sélectionner"));
    // clicked fires for the user's action and not for setChecked(), so drawing the tick in
    // refresh() cannot come back as a toggleAll().
    connect(m_selectAll, &QCheckBox::clicked, this, [this] { m_state.toggleAll(); });
    table.headerRow->addWidget(checkHost);
    // The order must follow the SortColumn enum: heading() and refresh() use the enum's value as
    // the index into m_headings, with userName at 0, email at 1 and role at 2.
    const QList<QPair<QString, UserAccountsState::SortColumn>> sortable = {
        {QStringLiteral("Nom d'utilisateur"), UserAccountsState::SortColumn::userName},
        {QStringLiteral("E-mail"), UserAccountsState::SortColumn::email},
        {QStringLiteral("Rôle"), UserAccountsState::SortColumn::role},
    };
    for (const auto &[text, sortColumn] : sortable) {
        auto *heading = new QPushButton(text, header);
        heading->setObjectName(QStringLiteral("heading%1").arg(int(sortColumn)));
        heading->setCursor(Qt::PointingHandCursor);
        heading->setLayoutDirection(Qt::RightToLeft);
        heading->setIconSize(QSize(16, 16));
        heading->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        heading->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; text-align: right;"
                                              " font-size: 13px; font-weight: 600; color: rgba(0,0,0,222); padding: 8px 0; }"
                                              "QPushButton:hover { color: #107ACA; }"));
        // A copy for the lambda, which outlives this turn of the loop.
        const auto chosen = sortColumn;
        connect(heading, &QPushButton::clicked, this, [this, chosen] { m_state.sortBy(chosen); });
        m_headings.append(heading);
    }
    // Right-to-left puts the arrow after the text; a wrapper keeps the text on the left.
    QList<QWidget *> headingCells;
    for (QPushButton *heading : std::as_const(m_headings)) {
        auto *cell = new QWidget(header);
        auto *cellLayout = new QHBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        // Maximum keeps the button no wider than its text and arrow; the stretch after it takes
        // the rest of the cell, which therefore does not react to clicks.
        heading->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        cellLayout->addWidget(heading);
        cellLayout->addStretch();
        // Ignored leaves the text's width out of the sharing, so the stretches alone place the
        // columns. The cells in buildRow() do the same, which keeps them under their headings.
        cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        headingCells.append(cell);
    }
    // The same minimum as the role cell of each row; set on one side only, the columns would drift
    // apart when space is short.
    headingCells[2]->setMinimumWidth(roleColumnMinWidth);
    m_emailHeading = headingCells[1];
    QLabel *actions = admintable::actionsHeading(header);
    actions->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    addColumns(table.headerRow, headingCells[0], headingCells[1], headingCells[2], actions, m_narrow);
    m_headerRow = table.headerRow;

    // m_rowsHost and m_rowsLayout are set up by this call, so it has to precede refresh(), which
    // builds rows in them.
    QScrollArea *scroll = admintable::rowsScrollArea(QStringLiteral("usersScroll"), QStringLiteral("usersRows"), table.card,
                                                     m_rowsHost, m_rowsLayout);
    table.column->addWidget(scroll, 1);
    m_body->addWidget(table.card);

    connect(&m_state, &UserAccountsState::changed, this, &UserAccountsTable::refresh);
    connect(&m_state, &UserAccountsState::loadFailed, this, [this](const QString &message) {
        // With rows on screen the error is told in a toast; without, in place.
        if (!m_state.users.isEmpty())
            showToast(this, NotificationVelmorType::error, QStringLiteral("Erreur lors du chargement des utilisateurs"),
                      message);
    });
    refresh();
    // The task runs at once up to its first wait, setting isLoading and emitting changed() on the
    // way. With the connections already made, the table therefore opens on the spinner.
    m_state.loadUsers();
}

QPushButton *UserAccountsTable::heading(UserAccountsState::SortColumn column) const
{
    // Gives a null pointer for an index without a heading.
    return m_headings.value(int(column));
}

QList<QWidget *> UserAccountsTable::rows() const
{
    return m_rows;
}

bool UserAccountsTable::showsTable() const
{
    // The page index alone is not enough: refresh() leaves it as it was while loading or after a
    // failed first load, when m_remote covers the page.
    return m_remote->isLoaded() && m_body->currentIndex() == 1;
}

bool UserAccountsTable::showsSpinner() const
{
    return m_remote->state() == RemoteState::loading;
}

LoadErrorView *UserAccountsTable::errorView() const
{
    return m_remote->errorView();
}

// Redraws the widgets from m_state. Toolbar and headings come before the early returns, so they
// stay current during a load or an error too.
void UserAccountsTable::refresh()
{
    // Counts the whole selection, including users the filter currently hides.
    const int count = int(m_state.selectedIds.size());
    m_chip->setVisible(count > 0);
    m_chip->setText(UserAccountsState::selectionLabel(count));
    m_deleteSelected->setVisible(count > 0);
    m_deleteSelected->setToolTip(QStringLiteral("Supprimer (%1)").arg(count));
    m_deselect->setVisible(count > 0);
    m_filterPanel->setFilter(m_state.filter);

    for (int i = 0; i < m_headings.size(); ++i) {
        const bool sorted = int(m_state.sortColumn) == i;
        m_headings[i]->setIcon(sorted ? theme::icon(m_state.sortAscending ? adminicons::arrowUp : adminicons::arrowDown,
                                                    QColor(0x42, 0x42, 0x42), 16)
                                      : QIcon());
    }

    // Leaves without touching the rows: those of the last load stay built and are replaced when
    // the answer lands.
    if (m_state.isLoading) {
        m_remote->showLoading();
        return;
    }
    // A first load that failed is told as such, never as a practice without users.
    if (m_state.users.isEmpty() && !m_state.loadError.isEmpty()) {
        m_remote->showFailed(m_state.loadError);
        return;
    }
    // Also reached when a reload failed but earlier rows remain: those stay on screen, and the
    // loadFailed handler tells the error in a toast.
    m_remote->showLoaded();
    const QList<UserSummary> visible = m_state.visibleRows();
    if (visible.isEmpty()) {
        const bool filtering = m_state.filter.isFiltering();
        m_emptyIcon->setPixmap(theme::icon(adminicons::group, QColor(0xBD, 0xBD, 0xBD), 64).pixmap(64, 64));
        m_emptyTitle->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 600; color: rgba(0,0,0,222);"));
        // The list can be empty because nobody exists or because the filter matches nobody. In the
        // second case the text points to the criteria and the creation button is hidden.
        if (filtering) {
            m_emptyTitle->setText(QStringLiteral("Aucun utilisateur trouvé"));
            m_emptyText->setText(QStringLiteral("Essayez de modifier vos critères de recherche"));
        } else {
            m_emptyTitle->setText(QStringLiteral("Aucun utilisateur configuré"));
            m_emptyText->setText(QStringLiteral("Créez votre premier utilisateur"));
        }
        m_emptyCreate->setVisible(!filtering);
        m_body->setCurrentIndex(0);
    } else {
        m_body->setCurrentIndex(1);
    }
    {
        // Drawing the tick must not be heard as a choice by the user. The braces lift the block
        // before the rows are rebuilt.
        const QSignalBlocker blocker(m_selectAll);
        m_selectAll->setChecked(m_state.allVisibleSelected());
    }
    // Called with an empty list as well, which removes the rows of the previous display.
    rebuildRows(visible);
}

// Replaces the rows wholesale, so a row never has to follow later changes of selection, filter or
// sort.
void UserAccountsTable::rebuildRows(const QList<UserSummary> &visible)
{
    for (QWidget *row : std::as_const(m_rows)) {
        m_rowsLayout->removeWidget(row);
        // Deletion waits for the event loop because this often runs inside a click on one of these
        // rows, whose handler has yet to return. Until then the old row still exists, so it is
        // hidden to keep it from showing beside the new ones.
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    for (const UserSummary &user : visible) {
        QWidget *row = buildRow(user);
        // Goes in just before the layout's last item, which stays last. With a count() of 3 the
        // row lands at index 2, so the rows keep the order of the list.
        m_rowsLayout->insertWidget(m_rowsLayout->count() - 1, row);
        m_rows.append(row);
    }
}

// Builds one row as the state and the width stand now. Selection changes reach it by a rebuild,
// width changes through applyWidth(), which finds the two e-mail labels by their object names.
QWidget *UserAccountsTable::buildRow(const UserSummary &user)
{
    const bool selected = m_state.selectedIds.contains(user.userId);
    auto *row = new UserRow(user.userId, [this](int id) { m_state.toggle(id); }, m_rowsHost);
    row->setStyleSheet(admintable::rowStyleSheet(QStringLiteral("userRow"), selected));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 10, 16, 10);
    layout->setSpacing(12);

    QWidget *checkHost = nullptr;
    QCheckBox *check = admintable::centredCheckBox(row, checkHost);
    checkHost->setFixedWidth(checkColumnWidth);
    check->setObjectName(QStringLiteral("rowCheck"));
    check->setToolTip(QStringLiteral("Sélectionner"));
    // The tooltip reads the same on each row, so the user's name is passed along to tell the boxes
    // apart.
    accessibility::setRow(check, user.userName);
    check->setChecked(selected);
    // Copied because user refers into a list that is gone by the time of the click.
    const int id = user.userId;
    connect(check, &QCheckBox::clicked, this, [this, id] { m_state.toggle(id); });
    layout->addWidget(checkHost);

    auto *nameCell = new QWidget(row);
    nameCell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *nameLayout = new QHBoxLayout(nameCell);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    nameLayout->setSpacing(10);
    // The first letter stands in for a picture, "docteur1" giving "D", and an empty name gives
    // "?". The 32-pixel square with a 16-pixel radius is drawn as a circle.
    auto *avatar = new QLabel(user.userName.isEmpty() ? QStringLiteral("?") : user.userName.left(1).toUpper(), nameCell);
    avatar->setObjectName(QStringLiteral("userAvatar"));
    avatar->setTextFormat(Qt::PlainText);
    avatar->setFixedSize(32, 32);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 16px; font-size: 12pt; font-weight: bold;")
                              .arg(theme::primary.name()));
    auto *name = new ElidedLabel(user.userName, nameCell);
    name->setObjectName(QStringLiteral("userNameText"));
    name->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: 500; color: rgba(0,0,0,222);"));
    // The e-mail is built twice, here and in its own column, and m_narrow shows exactly one of
    // them. Crossing the width limit then only flips visibility, without building the row again.
    auto *under = new ElidedLabel(user.email, nameCell);
    under->setObjectName(QStringLiteral("userEmailUnder"));
    under->setStyleSheet(QStringLiteral("font-size: 12px; color: #757575;"));
    under->setVisible(m_narrow);
    auto *names = new QVBoxLayout;
    names->setSpacing(0);
    names->addWidget(name);
    names->addWidget(under);
    nameLayout->addWidget(avatar);
    // The names take the width left by the avatar, and a text too long for it is elided.
    nameLayout->addLayout(names, 1);

    auto *email = new ElidedLabel(user.email, row);
    email->setObjectName(QStringLiteral("userEmailText"));
    email->setStyleSheet(QStringLiteral("font-size: 14px; color: #757575;"));
    email->setVisible(!m_narrow);

    auto *roleCell = new QWidget(row);
    roleCell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // A share can fall below what the chip needs: with 600 pixels to divide in the narrow layout,
    // a fifth is 120, under the minimum of 130.
    roleCell->setMinimumWidth(roleColumnMinWidth);
    auto *roleLayout = new QHBoxLayout(roleCell);
    roleLayout->setContentsMargins(0, 0, 0, 0);
    const QColor colour = UserAccountsState::roleColor(user.role);
    auto *chip = new QLabel(UserAccountsState::roleLabel(user.role), roleCell);
    chip->setObjectName(QStringLiteral("roleChip"));
    // The role is text from the server: anything in it that looks like a tag is shown as written.
    chip->setTextFormat(Qt::PlainText);
    // The role's own colour as the chip's tint; its text that colour
    // darkened until it reads at 4.5:1 on the tint.
    const QColor ink = theme::inkOn(colour, theme::blend(colour, 0.1));
    chip->setStyleSheet(QStringLiteral("color: %1; background: %2; border: 1px solid %3; border-radius: 12px;"
                                       " padding: 3px 10px; font-size: 12px; font-weight: 500;")
                            .arg(ink.name(), admintable::rgba(colour, 0.1), admintable::rgba(colour, 0.3)));
    roleLayout->addWidget(chip);
    roleLayout->addStretch();

    auto *actionCell = new QWidget(row);
    actionCell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *actionLayout = new QHBoxLayout(actionCell);
    actionLayout->setContentsMargins(0, 0, 0, 0);
    actionLayout->addStretch();
    auto *remove = iconButton(adminicons::deleteIcon, danger, 18, QStringLiteral("Supprimer"), actionCell);
    remove->setObjectName(QStringLiteral("rowDeleteButton"));
    // The whole user is captured by value, since the question is asked long after the list passed
    // to rebuildRows() has gone.
    connect(remove, &QToolButton::clicked, this, [this, user] { askDeleteOne(user); });
    actionLayout->addWidget(remove);

    addColumns(layout, nameCell, email, roleCell, actionCell, m_narrow);
    return row;
}

void UserAccountsTable::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyWidth();
}

// Acts only when the limit is crossed: 700 pixels is still wide, 699 is narrow. The rows are
// adjusted in place, so resizing does not rebuild them at each step.
void UserAccountsTable::applyWidth()
{
    const bool narrow = width() < narrowTableWidth;
    if (narrow == m_narrow)
        return;
    m_narrow = narrow;
    // The wide value repeats the constructor's side margin; top and bottom are kept as they are.
    const int side = narrow ? 16 : 28;
    const QMargins margins = layout()->contentsMargins();
    layout()->setContentsMargins(side, margins.top(), side, margins.bottom());
    m_emailHeading->setVisible(!narrow);
    // Both lay out the check box first, then the name.
    m_headerRow->setStretch(1, nameStretch(narrow));
    for (QWidget *row : std::as_const(m_rows)) {
        if (auto *columns = qobject_cast<QHBoxLayout *>(row->layout()))
            columns->setStretch(1, nameStretch(narrow));
        // These names must stay the same as in buildRow(). A label that is not found is skipped
        // silently, and the row would keep its former layout.
        if (QWidget *email = row->findChild<QWidget *>(QStringLiteral("userEmailText")))
            email->setVisible(!narrow);
        if (QWidget *under = row->findChild<QWidget *>(QStringLiteral("userEmailUnder")))
            under->setVisible(narrow);
    }
}

// Reached from the toolbar and from the empty page, so the flag keeps a second panel from opening
// over the first.
QCoro::Task<> UserAccountsTable::openCreation()
{
    if (m_creationOpen)
        co_return;
    // The table can be destroyed while the panel is open; the pointer then turns null and no
    // member may be used.
    QPointer<UserAccountsTable> self(this);
    m_creationOpen = true;
    try {
        co_await openSidePanel(new UserCreationForm, this);
    } catch (...) {
        // However the panel went, the list is read again below.
    }
    if (!self)
        co_return;
    // Reset on both ways out, as the catch above lets an exception continue to here. It comes
    // before the reload, so a new panel can be opened while the list is loading.
    m_creationOpen = false;
    co_await m_state.loadUsers();
}

// Takes the user by value: the coroutine keeps its own copy while the dialog waits for an answer.
QCoro::Task<> UserAccountsTable::askDeleteOne(UserSummary user)
{
    QPointer<UserAccountsTable> self(this);
    const QString question = QStringLiteral("Voulez-vous vraiment supprimer l'utilisateur «\u00a0") + user.userName
                             + QStringLiteral("\u00a0»\u00a0?");
    const bool confirmed = co_await admintable::confirmDeletion(this, QStringLiteral("Confirmer la suppression"), question);
    // self is tested before going on, because the toast below needs the table as its parent.
    if (!self || !confirmed)
        co_return;
    reportNothingDeleted();
}

QCoro::Task<> UserAccountsTable::askDeleteSelected()
{
    QPointer<UserAccountsTable> self(this);
    // Read before the question, so the number asked about is the selection at the time of the
    // click, users hidden by the filter included.
    const int count = int(m_state.selectedIds.size());
    if (count == 0)
        co_return;
    // The plural starts at two: "1 utilisateur", "3 utilisateurs". The no-break space keeps the
    // question mark on the line of the last word.
    const QString question = QStringLiteral("Voulez-vous vraiment supprimer ") + QString::number(count)
                             + QStringLiteral(" utilisateur") + (count >= 2 ? QStringLiteral("s") : QString())
                             + QStringLiteral("\u00a0?");
    const bool confirmed = co_await admintable::confirmDeletion(this, QStringLiteral("Confirmer la suppression"), question);
    if (!self || !confirmed)
        co_return;
    // Through changed() and refresh(), this also hides the count chip and the two selection
    // buttons. A cancelled question returns above and leaves the selection intact.
    m_state.clearSelection();
    reportNothingDeleted();
}

// The back-end offers no deletion of accounts: saying so beats closing as if it worked.
void UserAccountsTable::reportNothingDeleted()
{
    showToast(this, NotificationVelmorType::warning, QStringLiteral("Suppression impossible"),
              QStringLiteral("Le serveur ne permet pas de supprimer un compte\u00a0: rien n'a été supprimé."));
}
