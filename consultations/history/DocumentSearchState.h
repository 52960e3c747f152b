#pragma once

#include "consultations/history/ConsultationHistoryRecords.h"
#include "frame/core/Enums.h"
#include "frame/net/ApiResult.h"
#include "frame/state/StateHolder.h"

#include <QCoro/QCoroTask>

#include <optional>

// The search of the history: the text of the field, the chosen document kinds
// and whether a search runs. One for the run, shared by every history panel.
class DocumentSearchState : public StateHolder
{
    Q_OBJECT

public:
    const QList<DocumentType> &selectedKinds() const { return m_kinds; }
    const QString &searchText() const { return m_text; }
    // The field writes what is typed here, without a notification.
    void setSearchText(const QString &text) { m_text = text; }
    void setSelectedKinds(QList<DocumentType> kinds);
    void clearSearchText();
    // A new search bar, for a new patient: neither the text nor the kinds of
    // the last one carry over.
    void startNewSearch();

    // Runs the search of the current text and kinds for the patient. The
    // loading state lasts until the last search started has ended. nullopt
    // when a newer search started meanwhile: its answer is the one that counts.
    QCoro::Task<std::optional<ApiResult<ConsultationHistoryGroups>>> search(int patientId);

    void clearForLogout() override;

private:
    QCoro::Task<std::optional<ApiResult<ConsultationHistoryGroups>>> runSearch(int patientId, quint64 serial);

    QList<DocumentType> m_kinds;
    QString m_text;
    int m_running = 0;
    quint64 m_serial = 0;
};
