#pragma once

#include "agenda/AppointmentRemoteDataSource.h"
#include "agenda/AppointmentType.h"
#include "frame/net/Creation.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

// What the section shows of the types. Absent values filter nothing.
struct AppointmentTypeFilter
{
    std::optional<QString> searchQuery;
    std::optional<AppointmentType> appointmentType;

    // A search text that is not empty, or a chosen type.
    bool isActive() const;
    // The name contains the query ignoring case; the id is the chosen type's.
    bool accepts(const AppointmentType &type) const;
    bool operator==(const AppointmentTypeFilter &) const = default;
};

// The state of one "Gestion des rendez-vous" section: the signed-in user's
// types as last loaded and then changed by the section's own requests, the
// selection, the filter and the sort. It lives with the section and talks
// through a data source of its own.
class AppointmentTypesAdminState : public QObject
{
    Q_OBJECT

public:
    enum class SortKey { name, category, duration };

    explicit AppointmentTypesAdminState(QObject *parent = nullptr);

    AppointmentTypes types;
    QSet<qint64> selectedIds;
    AppointmentTypeFilter filter;
    SortKey sortKey = SortKey::name;
    bool ascending = true;
    bool isLoading = false;
    // False until a first load ended, well or not: nothing is known before.
    bool hasLoaded = false;
    // The last load's error, empty once a load succeeded.
    QString loadError;

    // The four built-in types (ids 1 to 4) are never edited nor deleted.
    static bool isProtected(const AppointmentType &type) { return type.id < 5; }

    // Reads the stored user's types and replaces the list with them. False
    // on failure, the list then kept as it was; a load overtaken by a newer
    // one lands nowhere.
    QCoro::Task<bool> load();

    // The types that pass the filter, sorted: names in French order (accents
    // and case second), durations by length; equal keys keep the list's order
    // both ways.
    AppointmentTypes displayed() const;

    // The requests of the three flows; each changes the list only when the
    // back-end accepted it.
    // A creation left unanswered is read back before it is sent again: the
    // user's type with the name, duration and colour sent is adopted.
    QCoro::Task<ApiResult<qint64>> create(AppointmentType type);
    static QCoro::Task<creation::ReadBack<qint64>> findArrived(AppointmentType sent);
    static const creation::Wording &creationWording();
    QCoro::Task<ApiResult<bool>> update(AppointmentType type);
    QCoro::Task<ApiResult<bool>> remove(qint64 id);

    void toggleSelection(qint64 id);
    // The sorted header again flips the direction; another one sorts ascending.
    void sortBy(SortKey key);
    void setFilter(const AppointmentTypeFilter &value);

    static QString selectionLabel(int count); // "2 sélectionnés"

Q_SIGNALS:
    void changed();

private:
    AppointmentRemoteDataSource m_source;
    int m_generation = 0;
};
