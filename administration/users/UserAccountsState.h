#pragma once

#include "frame/storage/LocalStorageService.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// What the users table shows of the staff. Absent values filter nothing.
struct UserFilter
{
    std::optional<QString> searchQuery;
    std::optional<QString> role;
    // Rows carry no active flag: a status only makes the filter count as active.
    std::optional<bool> isActive;

    bool operator==(const UserFilter &) const = default;
    bool isFiltering() const;
};

// The state of one users table: the rows of the last successful load, the
// selection, the filter and the sort. It lives with the table.
class UserAccountsState : public QObject
{
    Q_OBJECT

public:
    enum class SortColumn { userName, email, role };

    QList<UserSummary> users;
    QSet<int> selectedIds;
    UserFilter filter;
    SortColumn sortColumn = SortColumn::userName;
    bool sortAscending = true;
    bool isLoading = false;
    // The last load's error, empty after a success.
    QString loadError;

    // Loads the staff. A failure keeps the rows of the last success and
    // emits loadFailed; only the newest of overlapping loads lands.
    QCoro::Task<> loadUsers();

    // The rows that pass the filter, sorted by the sort column; texts compare
    // by their UTF-16 code units and equal keys keep the loaded order.
    QList<UserSummary> visibleRows() const;

    // Ticked when every visible row, and at least one, is selected.
    bool allVisibleSelected() const;
    void toggleAll();
    void toggle(int userId);
    void clearSelection();
    // The heading already sorted flips the direction; another starts ascending.
    void sortBy(SortColumn column);
    void setFilter(const UserFilter &value);

    static QString selectionLabel(int count); // "2 sélectionnés"
    static QColor roleColor(const QString &role);
    // A role as the screens name it; the back-end's own word ("Secretaire")
    // stays the value that is filtered on and sent.
    static QString roleLabel(const QString &role);

Q_SIGNALS:
    void changed();
    void loadFailed(const QString &message);

private:
    int m_generation = 0;
};
