#pragma once

#include "frame/net/ApiResult.h"
#include "frame/state/StateHolder.h"
#include "frame/ui/display/RemoteView.h"
#include "patients/tracking/TrackingDataValue.h"

#include <QCoro/QCoroTask>

// The tracking values of the consultation in progress. It is shared by one
// consultation after the other, so it starts empty again whenever a patient
// record or a new consultation opens: values never travel to another patient.
// Rows are told apart by their row key, never by position or id.
class TrackingValuesState : public StateHolder
{
    Q_OBJECT

public:
    int patientId = 0;
    TrackingDataValues values;
    // Where the proposals of a new consultation stand: while they are on
    // their way or failed, an empty list is not "no value" (the card says
    // which, and asks again through retryProposals).
    RemoteState proposals = RemoteState::loaded;
    QString proposalsFailure;
    // The list as the back-end proposed it for a new consultation, while it
    // is this patient's: the values there are where the consultation starts,
    // not what the user typed. Empty when nothing was proposed.
    TrackingDataValues proposed;
    // Where the two additions read from the back-end stand, the biological
    // measurements and the body-mass index's definition: on their way, the
    // card says so; failed, it says why and asks again through
    // addBiologicalDefinitions or addMissingBmi.
    RemoteState biological = RemoteState::loaded;
    QString biologicalFailure;
    RemoteState bmiLookup = RemoteState::loaded;
    QString bmiFailure;

    void reset();
    void clearForLogout() override { reset(); }

    // The card's list and patient. The values typed for this patient's
    // consultation are kept; an empty list asks for the proposals of a new
    // consultation, which land only while the holder is still empty.
    QCoro::Task<> load(TrackingDataValues list, int patientId);
    // Asks again for the proposals that failed; nothing when none did.
    QCoro::Task<> retryProposals();
    // Refuses an empty description and a duplicate; appends the value, then
    // looks up the body-mass index without waiting for it.
    QCoro::Task<ApiResult<bool>> addValue(TrackingDataDefinitionPtr definition, QString text);
    // Deletes the row with this key: a saved one on the back-end first.
    QCoro::Task<ApiResult<bool>> deleteValue(quint64 rowKey);
    // The BMI row follows the weight and the height.
    void refreshBmi();
    QCoro::Task<> addMissingBmi();
    void dropOrphanBmi();
    QCoro::Task<> addBiologicalDefinitions();

    TrackingDataValue newValue(const TrackingDataDefinitionPtr &definition, const QString &text) const;
    // The values with a text, in list order, for the consultation's save.
    TrackingDataValues consultationValues() const;

    // The row with this key, or nullptr.
    TrackingDataValue *row(quint64 rowKey);
    // Gives a key to every row that has none.
    void keyRows();

private:
    QCoro::Task<> askForProposals(int patientId);
    // A new list: what was on its way or failed for the former one is over.
    void settleAdditions();

    // Counts every replacement of the list: an answer for a list replaced
    // since is dropped.
    quint64 m_generation = 0;
    // Counts the lookups of each addition: only the last one settles its state.
    quint64 m_biologicalSerial = 0;
    quint64 m_bmiSerial = 0;
};
