/*
 * Keeps one section's appointment types in memory and changes them only as the back-end answers.
 * Each request is a coroutine that turns exceptions into failed results and, after its wait,
 * checks that the object still exists before touching it. Loading replaces the list, while
 * creating, updating and removing patch it in place. Each change of list, selection, sort or
 * filter ends with the changed signal, and the view then asks for the filtered and sorted copy,
 * which leaves the stored list and its order untouched. Creation goes through a shared helper that
 * can first look for an earlier, unanswered attempt.
 */
#include "administration/appointmenttypes/AppointmentTypesAdminState.h"

#include "frame/core/AppError.h"
#include "frame/net/AdoptedRecord.h"
#include "frame/services/ServiceLocator.h"
#include "frame/storage/LocalStorageService.h"

#include <QCollator>
#include <QLocale>
#include <QPointer>

#include <algorithm>

bool AppointmentTypeFilter::isActive() const
{
    // A query that is set but empty counts as no filter, here as in accepts().
    return (searchQuery && !searchQuery->isEmpty()) || appointmentType.has_value();
}

bool AppointmentTypeFilter::accepts(const AppointmentType &type) const
{
    // Both sides are lowercased, so "CONT" finds "Contrôle". Accents still count: "controle" does
    // not.
    if (searchQuery && !searchQuery->isEmpty() && !type.name.toLower().contains(searchQuery->toLower()))
        return false;
    // Only the id is compared, so a type renamed since it was chosen still passes.
    return !appointmentType || type.id == appointmentType->id;
}

AppointmentTypesAdminState::AppointmentTypesAdminState(QObject *parent) : QObject(parent) {}

namespace {

// The signed-in user's id, or nothing when the store cannot be read or holds a negative number.
std::optional<qint64> storedUserId()
{
    try {
        const int id = serviceLocator().get<LocalStorageService>().getInt(QStringLiteral("userId"));
        if (id >= 0)
            return id;
    } catch (...) {
        // No store: nobody is signed in.
    }
    return std::nullopt;
}

// Gives the requests below one way to end: a raised error becomes a failed result carrying its
// text.
template<typename T>
ApiResult<T> failedWith(const std::exception &error)
{
    return ApiResult<T>::failure(errorText(error));
}

} // namespace

QCoro::Task<bool> AppointmentTypesAdminState::load()
{
    // The section can be closed during the wait. The guarded pointer then turns null, and no
    // member may be read before it is tested.
    QPointer<AppointmentTypesAdminState> self(this);
    // Numbers this load. If a second one starts during the wait, the counter goes from 1 to 2, and
    // the first finds 1 != 2 on its return and drops its answer.
    const int generation = ++m_generation;
    isLoading = true;
    Q_EMIT changed();
    ApiResult<AppointmentTypes> result;
    try {
        result = co_await m_source.getAppointmentTypes(storedUserId());
    } catch (const std::exception &error) {
        result = failedWith<AppointmentTypes>(error);
    }
    // An overtaken load leaves isLoading set, since the newer one is still running and will clear
    // it.
    if (!self || generation != m_generation)
        co_return false;
    isLoading = false;
    // Set on failure too: the view can then tell an ended load from one that never ran.
    hasLoaded = true;
    if (result.succeeded && result.data) {
        // The list read replaces what was shown: a second load never doubles it.
        types = *result.data;
        loadError.clear();
        Q_EMIT changed();
        co_return true;
    }
    loadError = result.messages.isEmpty() ? QStringLiteral("Aucun motif reçu du serveur.")
                                          : result.messages.join(QStringLiteral("\n"));
    Q_EMIT changed();
    co_return false;
}

AppointmentTypes AppointmentTypesAdminState::displayed() const
{
    AppointmentTypes shown;
    for (const AppointmentType &type : types)
        if (filter.accepts(type))
            shown.append(type);
    // Compares by French rules rather than by code point, so "Échographie" sorts among the E's and
    // not after Z.
    QCollator collator{QLocale(QLocale::French, QLocale::France)};
    collator.setCaseSensitivity(Qt::CaseSensitive);
    const auto less = [&](const AppointmentType &a, const AppointmentType &b) {
        // Any key other than duration compares names.
        if (sortKey == SortKey::duration)
            return a.duration < b.duration;
        return collator.compare(a.name, b.name) < 0;
    };
    // Descending swaps the arguments instead of negating the result, which would call equal items
    // "less" and break the sort's contract. With durations 15, 30 (A) and 30 (B), descending gives
    // A, B, 15: ties keep their order.
    std::stable_sort(shown.begin(), shown.end(), [&](const AppointmentType &a, const AppointmentType &b) {
        return ascending ? less(a, b) : less(b, a);
    });
    return shown;
}

// Looks in a fresh read of the user's list for a type sent earlier. A read that fails is reported
// apart from a read that finds nothing, because only the latter shows that the type is not there.
// Static, with a source of its own, so it needs no living state object.
QCoro::Task<creation::ReadBack<qint64>> AppointmentTypesAdminState::findArrived(AppointmentType sent)
{
    using Found = creation::ReadBack<qint64>;
    AppointmentRemoteDataSource source;
    ApiResult<AppointmentTypes> read;
    try {
        read = co_await source.getAppointmentTypes(storedUserId());
    } catch (const std::exception &) {
        co_return Found::failed();
    }
    if (!read.succeeded || !read.data)
        co_return Found::failed();
    // The first match wins. " Suivi " sent with 30 matches a stored "suivi" with 30 and the same
    // colour, whatever the case of the colour's text.
    for (const AppointmentType &stored : *read.data)
        if (stored.name.trimmed().compare(sent.name.trimmed(), Qt::CaseInsensitive) == 0
            && stored.duration == sent.duration && stored.color.compare(sent.color, Qt::CaseInsensitive) == 0)
            co_return Found::found(stored.id);
    co_return Found::nothing();
}

const creation::Wording &AppointmentTypesAdminState::creationWording()
{
    static const creation::Wording texts{
        QStringLiteral("Le motif a peut-être déjà été enregistré\u00a0: le serveur n'a pas répondu à temps. Avant tout "
                       "nouvel envoi, l'application vérifiera s'il est arrivé, sans en créer un second."),
        QStringLiteral("Le motif envoyé plus tôt était bien arrivé\u00a0: il a été repris, sans en créer un second."),
        QStringLiteral("Le motif a peut-être déjà été enregistré"),
    };
    return texts;
}

QCoro::Task<ApiResult<qint64>> AppointmentTypesAdminState::create(AppointmentType type)
{
    QPointer<AppointmentTypesAdminState> self(this);
    ApiResult<qint64> result;
    try {
        creation::Steps<AppointmentType, qint64> steps;
        steps.findArrived = [](AppointmentType sent) { return findArrived(std::move(sent)); };
        // A source of its own: the creation may outlive this state.
        steps.create = [](AppointmentType sent) -> QCoro::Task<ApiResult<qint64>> {
            AppointmentRemoteDataSource source;
            co_return co_await source.createAppointmentType(std::move(sent));
        };
        steps.wording = creationWording();
        // The key joins user and name, so another spelling of the same name meets the same memory:
        // user 7 with " Suivi " gives "7:suivi". Without a user the prefix is 0.
        const auto memory = creation::memoryFor<AppointmentType>(
            QStringLiteral("POST /api/v1/AppointmentTypes"),
            QString::number(storedUserId().value_or(0)) + QLatin1Char(':') + type.name.trimmed().toCaseFolded());
        QCoro::Task<ApiResult<qint64>> creating = creation::createOnce(memory, type, std::move(steps));
        result = co_await std::move(creating);
    } catch (const std::exception &error) {
        result = failedWith<qint64>(error);
    }
    // The caller still gets the outcome when the state is gone; only the list update is skipped.
    if (!self)
        co_return result;
    if (result.succeeded && result.data) {
        // The type sent takes the id the server gave before it is listed, since later edits,
        // removals and selection go by id.
        type.id = *result.data;
        creation::listOnce(types, type, [](const AppointmentType &shown) { return shown.id; });
        Q_EMIT changed();
    } else if (result.succeeded) {
        // Without an id the type could be neither listed nor addressed later, so this success is
        // reported as a failure.
        result = ApiResult<qint64>::failure(QStringLiteral("Aucun identifiant reçu du serveur."));
    }
    co_return result;
}

QCoro::Task<ApiResult<bool>> AppointmentTypesAdminState::update(AppointmentType type)
{
    QPointer<AppointmentTypesAdminState> self(this);
    ApiResult<bool> result;
    try {
        result = co_await m_source.updateAppointmentType(type);
    } catch (const std::exception &error) {
        result = failedWith<bool>(error);
    }
    if (!self || !result.succeeded)
        co_return result;
    // The whole entry is replaced at its place in the list. An id that is no longer listed changes
    // nothing, though the signal still goes out.
    for (AppointmentType &shown : types) {
        if (shown.id == type.id) {
            shown = type;
            break;
        }
    }
    Q_EMIT changed();
    co_return result;
}

QCoro::Task<ApiResult<bool>> AppointmentTypesAdminState::remove(qint64 id)
{
    QPointer<AppointmentTypesAdminState> self(this);
    ApiResult<bool> result;
    try {
        result = co_await m_source.deleteAppointmentType(id);
    } catch (const std::exception &error) {
        result = failedWith<bool>(error);
    }
    if (!self || !result.succeeded)
        co_return result;
    types.removeIf([id](const AppointmentType &t) { return t.id == id; });
    // A type that is gone is no longer counted as selected.
    selectedIds.remove(id);
    Q_EMIT changed();
    co_return result;
}

void AppointmentTypesAdminState::toggleSelection(qint64 id)
{
    // QSet::remove tells whether the id was there, so one call both deselects and decides whether
    // to select.
    if (!selectedIds.remove(id))
        selectedIds.insert(id);
    Q_EMIT changed();
}

void AppointmentTypesAdminState::sortBy(SortKey key)
{
    if (sortKey == key) {
        ascending = !ascending;
    } else {
        sortKey = key;
        ascending = true;
    }
    Q_EMIT changed();
}

void AppointmentTypesAdminState::setFilter(const AppointmentTypeFilter &value)
{
    filter = value;
    Q_EMIT changed();
}

QString AppointmentTypesAdminState::selectionLabel(int count)
{
    // Zero takes the singular, as in French: "0 sélectionné", "1 sélectionné", "2 sélectionnés".
    return QString::number(count) + QStringLiteral(" sélectionné") + (count >= 2 ? QStringLiteral("s") : QString());
}
