#include "administration/users/UserAccountsTable.h"

#include "administration/AdminTableParts.h"

#include "administration/AdminIcons.h"
#include "administration/users/UserCreationForm.h"
#include "administration/users/UserFilterPanel.h"
#include "frame/theme/Theme.h"
#include "frame/ui/controls/BusyIndicator.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/Confirmation.h"
#include "frame/ui/display/SidePanel.h"
#include "frame/ui/display/Toast.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor danger(0xF4, 0x43, 0x36);

// One line of text cut with an ellipsis when it does not fit.
class ElidedLabel : public QLabel
{
public:
    ElidedLabel(const QString &text, QWidget *parent) : QLabel(parent), m_full(text)
    {
        setTextFormat(Qt::PlainText);
        setToolTip(text);
        setMinimumWidth(40);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setText(text);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        painter.setFont(font());
        const QString shown = fontMetrics().elidedText(m_full, Qt::ElideRight, width());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
    }

private:
    QString m_full;
};

QString rgba(const QColor &c, double alpha)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(alpha);
}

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
        setObjectName(QStringLiteral("userRow"));
        setProperty("userId", userId);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onToggle)
            m_onToggle(m_userId);
    }

private:
    int m_userId;
    std::function<void(int)> m_onToggle;
};

constexpr int checkColumnWidth = 48;
// Wide enough for the longest role, "Administrateur", in its chip.
constexpr int roleColumnMinWidth = 130;

void addColumns(QHBoxLayout *row, QWidget *name, QWidget *email, QWidget *role, QWidget *actions)
{
    row->addWidget(name, 2);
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
    m_newUser = new LoadingButton(QStringLiteral("Nouvel utilisateur"), [this]() -> QCoro::Task<> {
        openCreation();
        co_return;
    }, this);
    m_newUser->setObjectName(QStringLiteral("newUserButton"));
    m_newUser->setIcon(theme::icon(adminicons::personAdd, Qt::white, 20));
    toolbar->addWidget(m_newUser);
    m_chip = new QLabel(this);
    m_chip->setObjectName(QStringLiteral("selectionChip"));
    m_chip->setStyleSheet(QStringLiteral("background: rgba(33,150,243,0.10); border-radius: 12px; padding: 5px 12px;"
                                         " color: #1565C0; font-size: 13px; font-weight: 600;"));
    toolbar->addWidget(m_chip, 0, Qt::AlignVCenter);
    toolbar->addStretch();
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

    m_body = new QStackedWidget(this);
    column->addWidget(m_body, 1);

    // 0: loading.
    auto *pending = new QWidget;
    auto *pendingLayout = new QVBoxLayout(pending);
    auto *spinner = new BusyIndicator(36);
    spinner->setObjectName(QStringLiteral("usersSpinner"));
    pendingLayout->addStretch();
    pendingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    pendingLayout->addStretch();
    m_body->addWidget(pending);

    // 1: no row to show, or a first load that failed.
    auto *empty = new QWidget;
    empty->setObjectName(QStringLiteral("usersEmptyState"));
    auto *emptyLayout = new QVBoxLayout(empty);
    emptyLayout->setSpacing(10);
    m_emptyIcon = new QLabel(empty);
    m_emptyIcon->setAlignment(Qt::AlignCenter);
    m_emptyTitle = new QLabel(empty);
    m_emptyTitle->setObjectName(QStringLiteral("emptyTitle"));
    m_emptyTitle->setTextFormat(Qt::PlainText);
    m_emptyTitle->setWordWrap(true);
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    m_emptyText = new QLabel(empty);
    m_emptyText->setObjectName(QStringLiteral("emptyText"));
    m_emptyText->setTextFormat(Qt::PlainText);
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setStyleSheet(QStringLiteral("font-size: 14px; color: #757575;"));
    m_emptyCreate = new QPushButton(theme::icon(adminicons::add, Qt::white, 20), QStringLiteral("Créer un utilisateur"), empty);
    m_emptyCreate->setObjectName(QStringLiteral("emptyCreateButton"));
    m_emptyCreate->setCursor(Qt::PointingHandCursor);
    m_emptyCreate->setStyleSheet(QStringLiteral("QPushButton { background: #2196F3; color: white; border: none; border-radius: 8px;"
                                                " padding: 10px 20px; font-size: 14px; font-weight: 600; }"
                                                "QPushButton:hover { background: #1E88E5; }"));
    connect(m_emptyCreate, &QPushButton::clicked, this, [this] { openCreation(); });
    emptyLayout->addStretch();
    emptyLayout->addWidget(m_emptyIcon);
    emptyLayout->addWidget(m_emptyTitle);
    emptyLayout->addWidget(m_emptyText);
    emptyLayout->addSpacing(8);
    emptyLayout->addWidget(m_emptyCreate, 0, Qt::AlignCenter);
    emptyLayout->addStretch();
    m_body->addWidget(empty);

    // 2: the table.
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("usersCard"));
    card->setStyleSheet(QStringLiteral("#usersCard { background: white; border: 1px solid #E0E0E0; border-radius: 12px; }"));
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(1, 1, 1, 1);
    cardLayout->setSpacing(0);
    auto *header = new QFrame(card);
    header->setObjectName(QStringLiteral("usersHeader"));
    header->setStyleSheet(QStringLiteral("#usersHeader { background: #F5F5F5; border: none; border-bottom: 1px solid #E0E0E0;"
                                         " border-top-left-radius: 11px; border-top-right-radius: 11px; }"));
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(8, 6, 16, 6);
    headerRow->setSpacing(12);
    auto *checkHost = new QWidget(header);
    checkHost->setFixedWidth(checkColumnWidth);
    auto *checkLayout = new QHBoxLayout(checkHost);
    checkLayout->setContentsMargins(0, 0, 0, 0);
    m_selectAll = new QCheckBox(checkHost);
    m_selectAll->setObjectName(QStringLiteral("selectAllBox"));
    m_selectAll->setToolTip(QStringLiteral("Tout sélectionner"));
    connect(m_selectAll, &QCheckBox::clicked, this, [this] { m_state.toggleAll(); });
    checkLayout->addWidget(m_selectAll, 0, Qt::AlignCenter);
    headerRow->addWidget(checkHost);
    const QList<QPair<QString, UserAccountsState::SortColumn>> sortable = {
        {QStringLiteral("Nom d'utilisateur"), UserAccountsState::SortColumn::userName},
        {QStringLiteral("Email"), UserAccountsState::SortColumn::email},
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
        heading->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        cellLayout->addWidget(heading);
        cellLayout->addStretch();
        cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        headingCells.append(cell);
    }
    headingCells[2]->setMinimumWidth(roleColumnMinWidth);
    auto *actions = new QLabel(QStringLiteral("Actions"), header);
    actions->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    actions->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    actions->setStyleSheet(QStringLiteral("font-size: 13px; font-weight: 600; color: rgba(0,0,0,222);"));
    addColumns(headerRow, headingCells[0], headingCells[1], headingCells[2], actions);
    cardLayout->addWidget(header);

    QScrollArea *scroll = admintable::rowsScrollArea(QStringLiteral("usersScroll"), QStringLiteral("usersRows"), card, m_rowsHost,
                                                      m_rowsLayout);
    cardLayout->addWidget(scroll, 1);
    m_body->addWidget(card);

    connect(&m_state, &UserAccountsState::changed, this, &UserAccountsTable::refresh);
    connect(&m_state, &UserAccountsState::loadFailed, this, [this](const QString &message) {
        // With rows on screen the error is told in a toast; without, in place.
        if (!m_state.users.isEmpty())
            showToast(this, NotificationVelmorType::error, QStringLiteral("Erreur lors du chargement des utilisateurs"),
                      message);
    });
    refresh();
    m_state.loadUsers();
}

QPushButton *UserAccountsTable::heading(UserAccountsState::SortColumn column) const
{
    return m_headings.value(int(column));
}

QList<QWidget *> UserAccountsTable::rows() const
{
    return m_rows;
}

bool UserAccountsTable::showsTable() const
{
    return m_body->currentIndex() == 2;
}

bool UserAccountsTable::showsSpinner() const
{
    return m_body->currentIndex() == 0;
}

void UserAccountsTable::refresh()
{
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

    if (m_state.isLoading) {
        m_body->setCurrentIndex(0);
        return;
    }
    const QList<UserSummary> visible = m_state.visibleRows();
    if (visible.isEmpty()) {
        const bool filtering = m_state.filter.isFiltering();
        const bool failed = m_state.users.isEmpty() && !m_state.loadError.isEmpty();
        m_emptyIcon->setPixmap(theme::icon(failed ? adminicons::error : adminicons::group,
                                           failed ? QColor(0xE5, 0x73, 0x73) : QColor(0xBD, 0xBD, 0xBD), 64)
                                   .pixmap(64, 64));
        m_emptyTitle->setStyleSheet(failed ? QStringLiteral("font-size: 18px; font-weight: 600; color: #D32F2F;")
                                           : QStringLiteral("font-size: 18px; font-weight: 600; color: rgba(0,0,0,222);"));
        if (failed) {
            m_emptyTitle->setText(m_state.loadError);
            m_emptyText->setText(QStringLiteral("Erreur lors du chargement des utilisateurs"));
        } else if (filtering) {
            m_emptyTitle->setText(QStringLiteral("Aucun utilisateur trouvé"));
            m_emptyText->setText(QStringLiteral("Essayez de modifier vos critères de recherche"));
        } else {
            m_emptyTitle->setText(QStringLiteral("Aucun utilisateur configuré"));
            m_emptyText->setText(QStringLiteral("Créez votre premier utilisateur"));
        }
        m_emptyCreate->setVisible(!filtering && !failed);
        m_body->setCurrentIndex(1);
    } else {
        m_body->setCurrentIndex(2);
    }
    {
        const QSignalBlocker blocker(m_selectAll);
        m_selectAll->setChecked(m_state.allVisibleSelected());
    }
    rebuildRows(visible);
}

void UserAccountsTable::rebuildRows(const QList<UserSummary> &visible)
{
    for (QWidget *row : std::as_const(m_rows)) {
        m_rowsLayout->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    for (const UserSummary &user : visible) {
        QWidget *row = buildRow(user);
        m_rowsLayout->insertWidget(m_rowsLayout->count() - 1, row);
        m_rows.append(row);
    }
}

QWidget *UserAccountsTable::buildRow(const UserSummary &user)
{
    const bool selected = m_state.selectedIds.contains(user.userId);
    auto *row = new UserRow(user.userId, [this](int id) { m_state.toggle(id); }, m_rowsHost);
    row->setStyleSheet(selected ? QStringLiteral("#userRow { background: rgba(33,150,243,0.05); border: none;"
                                                 " border-bottom: 1px solid #EEEEEE; }")
                                : QStringLiteral("#userRow { background: white; border: none; border-bottom: 1px solid #EEEEEE; }"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 10, 16, 10);
    layout->setSpacing(12);

    auto *checkHost = new QWidget(row);
    checkHost->setFixedWidth(checkColumnWidth);
    auto *checkLayout = new QHBoxLayout(checkHost);
    checkLayout->setContentsMargins(0, 0, 0, 0);
    auto *check = new QCheckBox(checkHost);
    check->setObjectName(QStringLiteral("rowCheck"));
    check->setChecked(selected);
    const int id = user.userId;
    connect(check, &QCheckBox::clicked, this, [this, id] { m_state.toggle(id); });
    checkLayout->addWidget(check, 0, Qt::AlignCenter);
    layout->addWidget(checkHost);

    auto *nameCell = new QWidget(row);
    nameCell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *nameLayout = new QHBoxLayout(nameCell);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    nameLayout->setSpacing(10);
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
    nameLayout->addWidget(avatar);
    nameLayout->addWidget(name, 1);

    auto *email = new ElidedLabel(user.email, row);
    email->setObjectName(QStringLiteral("userEmailText"));
    email->setStyleSheet(QStringLiteral("font-size: 14px; color: #757575;"));

    auto *roleCell = new QWidget(row);
    roleCell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    roleCell->setMinimumWidth(roleColumnMinWidth);
    auto *roleLayout = new QHBoxLayout(roleCell);
    roleLayout->setContentsMargins(0, 0, 0, 0);
    const QColor colour = UserAccountsState::roleColor(user.role);
    auto *chip = new QLabel(user.role, roleCell);
    chip->setObjectName(QStringLiteral("roleChip"));
    chip->setTextFormat(Qt::PlainText);
    chip->setStyleSheet(QStringLiteral("color: %1; background: %2; border: 1px solid %3; border-radius: 12px;"
                                       " padding: 3px 10px; font-size: 12px; font-weight: 500;")
                            .arg(colour.name(), rgba(colour, 0.1), rgba(colour, 0.3)));
    roleLayout->addWidget(chip);
    roleLayout->addStretch();

    auto *actionCell = new QWidget(row);
    actionCell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *actionLayout = new QHBoxLayout(actionCell);
    actionLayout->setContentsMargins(0, 0, 0, 0);
    actionLayout->addStretch();
    auto *remove = iconButton(adminicons::deleteIcon, danger, 18, QStringLiteral("Supprimer"), actionCell);
    remove->setObjectName(QStringLiteral("rowDeleteButton"));
    connect(remove, &QToolButton::clicked, this, [this, user] { askDeleteOne(user); });
    actionLayout->addWidget(remove);

    addColumns(layout, nameCell, email, roleCell, actionCell);
    return row;
}

QCoro::Task<> UserAccountsTable::openCreation()
{
    if (m_creationOpen)
        co_return;
    QPointer<UserAccountsTable> self(this);
    m_creationOpen = true;
    try {
        co_await openSidePanel(new UserCreationForm, this);
    } catch (...) {
        // However the panel went, the list is read again below.
    }
    if (!self)
        co_return;
    m_creationOpen = false;
    co_await m_state.loadUsers();
}

QCoro::Task<> UserAccountsTable::askDeleteOne(UserSummary user)
{
    QPointer<UserAccountsTable> self(this);
    ConfirmationTexts texts;
    texts.title = QStringLiteral("Confirmer la suppression");
    texts.text = QStringLiteral("Voulez-vous vraiment supprimer l'utilisateur \"") + user.userName + QStringLiteral("\" ?");
    texts.cancelLabel = QStringLiteral("Annuler");
    texts.confirmLabel = QStringLiteral("Supprimer");
    bool confirmed = false;
    try {
        confirmed = co_await askConfirmation(this, texts);
    } catch (...) {
        confirmed = false;
    }
    if (!self || !confirmed)
        co_return;
    reportNothingDeleted();
}

QCoro::Task<> UserAccountsTable::askDeleteSelected()
{
    QPointer<UserAccountsTable> self(this);
    const int count = int(m_state.selectedIds.size());
    if (count == 0)
        co_return;
    ConfirmationTexts texts;
    texts.title = QStringLiteral("Confirmer la suppression");
    texts.text = QStringLiteral("Voulez-vous vraiment supprimer ") + QString::number(count) + QStringLiteral(" utilisateur")
                 + (count >= 2 ? QStringLiteral("s") : QString()) + QStringLiteral(" ?");
    texts.cancelLabel = QStringLiteral("Annuler");
    texts.confirmLabel = QStringLiteral("Supprimer");
    bool confirmed = false;
    try {
        confirmed = co_await askConfirmation(this, texts);
    } catch (...) {
        confirmed = false;
    }
    if (!self || !confirmed)
        co_return;
    m_state.clearSelection();
    reportNothingDeleted();
}

// The back-end offers no deletion of accounts: saying so beats closing as if it worked.
void UserAccountsTable::reportNothingDeleted()
{
    showToast(this, NotificationVelmorType::warning, QStringLiteral("Suppression impossible"),
              QStringLiteral("Le serveur ne permet pas de supprimer un compte : rien n'a été supprimé."));
}
