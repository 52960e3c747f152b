#pragma once

#include "consultations/history/ConsultationHistoryList.h"

#include <QWidget>

class ConsultationHistorySearchBar;
class QVBoxLayout;

// The history tab's panel: a slot for the pregnancy card, the search (only on
// windows 600 wide or more) and the list, which shows the search's results
// while there are some.
class ConsultationHistory : public QWidget
{
    Q_OBJECT

public:
    ConsultationHistory(int patientId, OpenConsultation onOpenConsultation, QWidget *parent = nullptr);

    int patientId() const { return m_patientId; }
    ConsultationHistorySearchBar *searchBar() const { return m_searchBar; }
    ConsultationHistoryList *list() const { return m_list; }
    // Where the pregnancy follow-up shows its card, above the search.
    QVBoxLayout *pregnancySlot() const { return m_pregnancySlot; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void placeSearch();

    int m_patientId;
    QVBoxLayout *m_pregnancySlot = nullptr;
    QWidget *m_searchBox = nullptr;
    ConsultationHistorySearchBar *m_searchBar = nullptr;
    ConsultationHistoryList *m_list = nullptr;
};
