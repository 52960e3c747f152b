/*
 * Keeps the tracking values of the consultation being edited, with its proposals, the biological
 * definitions and the computed index. Requests run as coroutines while the user goes on editing,
 * so each one notes a counter before it waits and drops its answer if that counter has moved.
 * m_generation marks the current list, and the two serials mark the latest lookup of each kind.
 * Rows are known by rowKey, because unsaved ones all have the id 0. Adding a value may start the
 * lookup for an index row, and deleting one may remove it.
 */
#include "patients/tracking/TrackingValuesState.h"

#include "frame/core/Clock.h"
#include "frame/services/ServiceLocator.h"
#include "frame/storage/LocalStorageService.h"
#include "patients/tracking/TrackingDataUseCases.h"
#include "patients/tracking/TrackingRules.h"

#include <QPointer>

namespace {

// Keys start at 1, leaving 0 to mean "no key yet", and are not given twice while the program runs,
// even after the list is replaced.
quint64 nextRowKey()
{
    static quint64 last = 0;
    return ++last;
}

int storedUserId()
{
    try {
        return serviceLocator().get<LocalStorageService>().getInt(QStringLiteral("userId"));
    } catch (...) {
        // Without a readable user the row is still made, with -1 as its author.
        return -1;
    }
}

} // namespace

void TrackingValuesState::reset()
{
    // Raising the generation makes a proposals answer still on its way count as out of date.
    ++m_generation;
    patientId = 0;
    values = {};
    proposed = {};
    proposals = RemoteState::loaded;
    proposalsFailure.clear();
    settleAdditions();
    notify();
}

void TrackingValuesState::settleAdditions()
{
    // The raised serials make lookups in flight return without touching anything, so their states
    // are put back to loaded here; nothing else would end the loading.
    ++m_biologicalSerial;
    ++m_bmiSerial;
    biological = RemoteState::loaded;
    biologicalFailure.clear();
    bmiLookup = RemoteState::loaded;
    bmiFailure.clear();
}

// A row that has a key keeps it, so this can run again on the same list.
void TrackingValuesState::keyRows()
{
    for (TrackingDataValue &v : values)
        if (v.rowKey == 0)
            v.rowKey = nextRowKey();
}

// The pointer leads into the list itself and holds only until the list changes; it must not be
// kept across a wait.
TrackingDataValue *TrackingValuesState::row(quint64 rowKey)
{
    for (TrackingDataValue &v : values)
        if (v.rowKey == rowKey)
            return &v;
    return nullptr;
}

QCoro::Task<> TrackingValuesState::load(TrackingDataValues list, int patient)
{
    // What was typed for this patient's consultation in progress stays: the
    // consultation's own list is only as recent as its last save.
    if (patient == patientId && !values.isEmpty()) {
        // Rows may have come into the list without a key, and deletion needs one.
        keyRows();
        co_return;
    }
    ++m_generation;
    patientId = patient;
    values = std::move(list);
    proposed = {};
    proposals = RemoteState::loaded;
    proposalsFailure.clear();
    settleAdditions();
    keyRows();
    if (!values.isEmpty())
        co_return;
    // Proposals are asked for only when the consultation brings no values of its own.
    co_await askForProposals(patient);
}

QCoro::Task<> TrackingValuesState::retryProposals()
{
    // Only a failed request is tried again, and only while the list is still empty, since
    // proposals would fill it.
    if (proposals != RemoteState::failed || !values.isEmpty())
        co_return;
    ++m_generation;
    co_await askForProposals(patientId);
}

QCoro::Task<> TrackingValuesState::askForProposals(int patient)
{
    proposals = RemoteState::loading;
    proposalsFailure.clear();
    notify();
    const quint64 generation = m_generation;
    QPointer<TrackingValuesState> self(this);
    QCoro::Task<ApiResult<TrackingDataValues>> asking =
        serviceLocator().get<GetNewConsultationTrackingValuesUseCase>().call(patient);
    const ApiResult<TrackingDataValues> result = co_await std::move(asking);
    // The answer counts only for the list that asked. If another patient was loaded during the
    // wait, the generation has moved and the state belongs to that newer load.
    if (!self || generation != m_generation || patientId != patient)
        co_return;
    // A value typed meanwhile is the consultation's own: it is kept, and the
    // proposals, however they ended, no longer matter.
    if (!values.isEmpty()) {
        if (proposals != RemoteState::loaded) {
            proposals = RemoteState::loaded;
            notify();
        }
        co_return;
    }
    if (!result.succeeded || !result.data) {
        proposals = RemoteState::failed;
        proposalsFailure = result.joinedMessages();
        notify();
        co_return;
    }
    proposals = RemoteState::loaded;
    values = *result.data;
    // The proposals are remembered as they came, before the rows in the list are given their keys.
    proposed = values;
    keyRows();
    notify();
}

TrackingDataValue TrackingValuesState::newValue(const TrackingDataDefinitionPtr &definition, const QString &text) const
{
    TrackingDataValue v;
    // An id of 0 marks a row the server does not know; deleteValue removes such a row without a
    // request.
    v.id = 0;
    v.value = text;
    v.trackingDataId = definition ? definition->id : 0;
    v.patientId = patientId;
    v.trackingData = definition ? definition : std::make_shared<TrackingDataDefinition>();
    v.createdDate = appClock().now();
    v.createdBy = storedUserId();
    v.rowKey = nextRowKey();
    return v;
}

QCoro::Task<ApiResult<bool>> TrackingValuesState::addValue(TrackingDataDefinitionPtr definition, QString text)
{
    const QString description = definition ? definition->description : QString();
    // A null definition gives an empty description, which is refused here as well.
    if (const auto refusal = tracking::duplicateRefusal(values, description))
        co_return ApiResult<bool>::failure(*refusal);
    // The index lookup started next is not awaited: a QCoro task runs at once up to its first
    // wait, so the value is in the list now and the index row may follow later.
    values.append(newValue(definition, text));
    (void)addMissingBmi();
    notify();
    co_return ApiResult<bool>::success(true);
}

QCoro::Task<ApiResult<bool>> TrackingValuesState::deleteValue(quint64 rowKey)
{
    const TrackingDataValue *target = row(rowKey);
    // A row that is already gone counts as deleted, so asking twice does no harm.
    if (!target)
        co_return ApiResult<bool>::success(true);
    if (target->id != 0) {
        // The id is copied because the row pointer may not outlive the wait.
        const int id = target->id;
        QPointer<TrackingValuesState> self(this);
        QCoro::Task<ApiResult<bool>> deleting = serviceLocator().get<DeleteTrackingValueUseCase>().call(id);
        ApiResult<bool> result = co_await std::move(deleting);
        // On a refusal the row stays, as the server still has it.
        if (!result.succeeded)
            co_return result;
        if (!self)
            co_return ApiResult<bool>::success(true);
    }
    // The row is looked up again by key, since the list may have changed meanwhile. Keys are not
    // reused, so a list loaded in between loses nothing.
    if (values.removeIf([rowKey](const TrackingDataValue &v) { return v.rowKey == rowKey; }) == 0)
        co_return ApiResult<bool>::success(true);
    dropOrphanBmi();
    notify();
    co_return ApiResult<bool>::success(true);
}

// Only updates an index row that exists; addMissingBmi is what creates one. With a height of 175,
// changing the weight from 70 to 80 turns "22.86" into "26.12".
void TrackingValuesState::refreshBmi()
{
    const int bmi = tracking::bmiRow(values);
    if (bmi < 0)
        return;
    // A weight or a height cleared or unreadable leaves no index to show:
    // the one computed before would be saved with values it no longer fits.
    const QString text = tracking::bmiTextOf(values).value_or(QString());
    // An unchanged text returns without notifying, so calling this after every edit is cheap.
    if (values[bmi].value == text)
        return;
    values[bmi].value = text;
    notify();
}

QCoro::Task<> TrackingValuesState::addMissingBmi()
{
    if (tracking::bmiRow(values) >= 0 || !tracking::bmiTextOf(values)) {
        // Nothing to add any more: a failure said before no longer holds.
        if (bmiLookup == RemoteState::failed) {
            bmiLookup = RemoteState::loaded;
            bmiFailure.clear();
            notify();
        }
        co_return;
    }
    // One lookup at a time: a second add while it runs is served by the
    // answer of the first, which tests again when it arrives.
    if (bmiLookup == RemoteState::loading)
        co_return;
    bmiLookup = RemoteState::loading;
    bmiFailure.clear();
    notify();
    const quint64 serial = ++m_bmiSerial;
    const quint64 generation = m_generation;
    QPointer<TrackingValuesState> self(this);
    QCoro::Task<ApiResult<TrackingDataDefinitions>> lookup =
        serviceLocator().get<AutocompleteTrackingDataUseCase>().call(QStringLiteral("IMC"));
    const ApiResult<TrackingDataDefinitions> result = co_await std::move(lookup);
    // A moved serial means settleAdditions has already reset this state, and a newer lookup may
    // own it, so nothing is touched.
    if (!self || serial != m_bmiSerial)
        co_return;
    // retryProposals raises the generation but not the serial, so its case ends here: the loading
    // is closed and no row is added.
    if (generation != m_generation) {
        bmiLookup = RemoteState::loaded;
        notify();
        co_return;
    }
    // An empty list is a failure too, with its own message, because without a definition there is
    // nothing to file the index under.
    if (!result.succeeded || !result.data || result.data->isEmpty()) {
        bmiLookup = RemoteState::failed;
        bmiFailure = !result.succeeded ? result.joinedMessages()
                                       : QStringLiteral("Le serveur ne connaît pas l'indice de masse corporelle (IMC).");
        notify();
        co_return;
    }
    bmiLookup = RemoteState::loaded;
    // The rows may have changed while the lookup ran: test again, from the texts as they are now.
    const auto text = tracking::bmiTextOf(values);
    if (tracking::bmiRow(values) < 0 && text)
        values.append(newValue(result.data->first(), *text));
    notify();
}

// The index needs both rows: deleting the weight from a list of weight, height and index leaves
// only the height. A lookup still running is not stopped; it tests the rows again when it arrives
// and adds nothing.
void TrackingValuesState::dropOrphanBmi()
{
    if (tracking::weightRow(values) >= 0 && tracking::heightRow(values) >= 0)
        return;
    // Without a weight or a height no index is wanted: a lookup that failed
    // for one is no longer worth a word.
    if (bmiLookup == RemoteState::failed) {
        bmiLookup = RemoteState::loaded;
        bmiFailure.clear();
        notify();
    }
    const int bmi = tracking::bmiRow(values);
    if (bmi < 0)
        return;
    values.removeAt(bmi);
    notify();
}

QCoro::Task<> TrackingValuesState::addBiologicalDefinitions()
{
    // One reading at a time: the menu waits for it.
    if (biological == RemoteState::loading)
        co_return;
    biological = RemoteState::loading;
    biologicalFailure.clear();
    notify();
    const quint64 serial = ++m_biologicalSerial;
    const quint64 generation = m_generation;
    QPointer<TrackingValuesState> self(this);
    QCoro::Task<ApiResult<TrackingDataDefinitions>> asking =
        serviceLocator().get<GetBiologicalTrackingDataUseCase>().call();
    const ApiResult<TrackingDataDefinitions> result = co_await std::move(asking);
    if (!self || serial != m_biologicalSerial)
        co_return;
    // A list replaced meanwhile is another consultation's: nothing is added to it.
    if (generation != m_generation) {
        biological = RemoteState::loaded;
        notify();
        co_return;
    }
    if (!result.succeeded || !result.data) {
        biological = RemoteState::failed;
        biologicalFailure = result.joinedMessages();
        notify();
        co_return;
    }
    biological = RemoteState::loaded;
    const QDateTime now = appClock().now();
    // Rows are compared by definition identifier, not by description. Each added row counts for
    // the next test, so a definition listed twice is added once.
    for (const TrackingDataDefinitionPtr &definition : *result.data) {
        const bool present = std::any_of(values.cbegin(), values.cend(), [&definition](const TrackingDataValue &v) {
            return v.trackingDataId == definition->id;
        });
        if (present)
            continue;
        // The rows start without text, for the user to fill in; consultationValues leaves out
        // those that stay empty.
        TrackingDataValue v = newValue(definition, QString());
        // One time for the whole batch, in place of the moment newValue took for each row.
        v.createdDate = now;
        values.append(v);
    }
    notify();
}

// Returns copies in list order; emptied rows stay on screen but are not part of the result.
TrackingDataValues TrackingValuesState::consultationValues() const
{
    TrackingDataValues out;
    for (const TrackingDataValue &v : values)
        if (!v.value.isEmpty())
            out.append(v);
    return out;
}
