/*
 * Holds the loaded users with the selection, filter and sort, and works out from them the rows to
 * show. Each mutator changes its field and then emits changed(), on which a view reads
 * visibleRows() again; nothing derived is stored. Loads overlap freely, since a generation counter
 * drops the answers that a newer load has overtaken.
 */
#include "administration/users/UserAccountsState.h"

#include "administration/users/GetUsersUseCase.h"
#include "frame/core/AppError.h"
#include "frame/services/ServiceLocator.h"

#include <QPointer>

#include <algorithm>

bool UserFilter::isFiltering() const
{
    // An empty search text does not count, but isActive is tested for presence, so a stored false
    // does.
    return (searchQuery && !searchQuery->isEmpty()) || role || isActive;
}

QCoro::Task<> UserAccountsState::loadUsers()
{
    QPointer<UserAccountsState> self(this);
    // With two loads under way the counter is 2: the first to have started holds 1 and leaves
    // below without touching isLoading, which belongs to the second.
    const int generation = ++m_generation;
    isLoading = true;
    Q_EMIT changed();
    ApiResult<QList<UserSummary>> result;
    try {
        result = co_await serviceLocator().get<GetUsersUseCase>().call();
    } catch (const std::exception &error) {
        result = ApiResult<QList<UserSummary>>::failure(errorText(error));
    }
    // self comes first: once the object is gone, m_generation cannot be read.
    if (!self || generation != m_generation)
        co_return;
    isLoading = false;
    if (result.succeeded && result.data) {
        users = *result.data;
        loadError.clear();
        Q_EMIT changed();
        co_return;
    }
    // A failed load never reads as an empty practice: the error is told.
    loadError = result.succeeded ? QStringLiteral("Aucun utilisateur reçu du serveur.")
                                 : result.messages.join(QStringLiteral("\n"));
    Q_EMIT changed();
    Q_EMIT loadFailed(loadError);
}

QList<UserSummary> UserAccountsState::visibleRows() const
{
    const QString query = filter.searchQuery.value_or(QString()).toLower();
    QList<UserSummary> rows;
    for (const UserSummary &user : users) {
        const bool matchesText =
            query.isEmpty() || user.userName.toLower().contains(query) || user.email.toLower().contains(query);
        const bool matchesRole = !filter.role || user.role == *filter.role;
        if (matchesText && matchesRole)
            rows.append(user);
    }
    // Returns a reference, so comparing copies no text.
    const auto key = [this](const UserSummary &user) -> const QString & {
        switch (sortColumn) {
        case SortColumn::email: return user.email;
        case SortColumn::role: return user.role;
        case SortColumn::userName: break;
        }
        return user.userName;
    };
    // Stable both ways: equal keys keep the loaded order, descending included.
    std::stable_sort(rows.begin(), rows.end(), [&](const UserSummary &a, const UserSummary &b) {
        // Descending swaps the operands; negating the comparison would call equal keys ordered
        // both ways, which std::stable_sort does not allow.
        return sortAscending ? key(a) < key(b) : key(b) < key(a);
    });
    return rows;
}

bool UserAccountsState::allVisibleSelected() const
{
    const QList<UserSummary> rows = visibleRows();
    // all_of is true on an empty range, so no rows must be answered apart.
    if (rows.isEmpty())
        return false;
    return std::all_of(rows.begin(), rows.end(), [this](const UserSummary &u) { return selectedIds.contains(u.userId); });
}

void UserAccountsState::toggleAll()
{
    // Clearing also drops selected users the filter hides, while selecting adds the visible ones
    // to those already chosen.
    if (allVisibleSelected()) {
        selectedIds.clear();
    } else {
        for (const UserSummary &user : visibleRows())
            selectedIds.insert(user.userId);
    }
    Q_EMIT changed();
}

void UserAccountsState::toggle(int userId)
{
    // remove() tells whether the id was there, so one lookup decides the direction.
    if (!selectedIds.remove(userId))
        selectedIds.insert(userId);
    Q_EMIT changed();
}

void UserAccountsState::clearSelection()
{
    selectedIds.clear();
    Q_EMIT changed();
}

void UserAccountsState::sortBy(SortColumn column)
{
    if (sortColumn == column) {
        sortAscending = !sortAscending;
    } else {
        sortColumn = column;
        sortAscending = true;
    }
    Q_EMIT changed();
}

void UserAccountsState::setFilter(const UserFilter &value)
{
    filter = value;
    Q_EMIT changed();
}

QString UserAccountsState::selectionLabel(int count)
{
    return QString::number(count) + QStringLiteral(" sélectionné") + (count >= 2 ? QStringLiteral("s") : QString());
}

QString UserAccountsState::roleLabel(const QString &role)
{
    if (role.compare(QLatin1String("secretaire"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Secrétaire");
    return role;
}

QColor UserAccountsState::roleColor(const QString &role)
{
    const QString lower = role.toLower();
    if (lower == QLatin1String("administrateur"))
        return QColor(0x9C, 0x27, 0xB0);
    if (lower == QLatin1String("docteur"))
        return QColor(0x4C, 0xAF, 0x50);
    if (lower == QLatin1String("secretaire"))
        return QColor(0x21, 0x96, 0xF3);
    // The ç takes two bytes in UTF-8, which a Latin-1 literal would read as two characters.
    if (lower == QStringLiteral("remplaçant"))
        return QColor(0xFF, 0x98, 0x00);
    return QColor(0x9E, 0x9E, 0x9E);
}
