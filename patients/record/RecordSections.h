#pragma once

#include "patients/record/RecordSectionTile.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>

#include <functional>

class QLabel;
class QVBoxLayout;
class RemoteView;
enum class RecordList;

// Shows where a list of the open record stands in `view`: on its way while
// the record opens (or while `retrying`), failed with the list's own message,
// or loaded; true when loaded, for the caller to show its rows.
bool showRecordListState(RemoteView *view, RecordList list, bool retrying);

// Asks one of the record's lists again for the card that shows it: the card
// reads as waiting (`*retrying`) while `load` runs and redraws itself before
// and after; nothing of the card is touched once it is gone. The list's own
// error says what went wrong.
QCoro::Task<> reloadRecordList(QPointer<QObject> card, bool *retrying, std::function<void()> refresh,
                               std::function<QCoro::Task<>()> load);

// "TRAITEMENTS EN COURS": the medication lines the patient is taking, each
// with its stop action. Collapsed when first shown.
class CurrentTreatmentsSection : public ExpandableSection
{
    Q_OBJECT

public:
    explicit CurrentTreatmentsSection(QWidget *parent = nullptr);

    // The rows' stop buttons, in list order (tests click them).
    QList<QWidget *> stopButtons() const;
    RemoteView *remoteView() const { return m_remote; }

private:
    void refresh();
    QCoro::Task<> stopTreatment(int id);
    QCoro::Task<> retry();

    RemoteView *m_remote = nullptr;
    bool m_retrying = false;
    QVBoxLayout *m_rows = nullptr;
    // What the rows show now, to tell a notification that changes them.
    QStringList m_shown;
    bool m_built = false;
};

// "DONNÉES DE SUIVIS": the patient's tracking values with their normal range
// as a tooltip; a value out of range stands out in red. Expanded when first shown.
class TrackingValuesSection : public ExpandableSection
{
    Q_OBJECT

public:
    explicit TrackingValuesSection(QWidget *parent = nullptr);

    QList<QLabel *> valueLabels() const;
    RemoteView *remoteView() const { return m_remote; }

private:
    void refresh();
    QCoro::Task<> retry();

    RemoteView *m_remote = nullptr;
    bool m_retrying = false;
    QVBoxLayout *m_rows = nullptr;
    QStringList m_shown;
    bool m_built = false;
};
