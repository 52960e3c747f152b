/*
 * Puts the pregnancy slot, the search bar and the history list in one column and joins the last
 * two. The bar's results, its start and its failure each go to the list, which decides what to
 * show; a result of nothing sends the list back to the patient's history. The bar's visibility
 * follows the window's width.
 */
#include "consultations/history/ConsultationHistory.h"

#include "consultations/history/ConsultationHistorySearch.h"
#include "consultations/history/HistoryWidgets.h"

#include <QPointer>
#include <QVBoxLayout>

ConsultationHistory::ConsultationHistory(int patientId, OpenConsultation onOpenConsultation, QWidget *parent)
    : QWidget(parent)
    , m_patientId(patientId)
{
    setObjectName(QStringLiteral("consultationHistory"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_pregnancySlot = new QVBoxLayout;
    m_pregnancySlot->setContentsMargins(12, 0, 12, 0);
    column->addLayout(m_pregnancySlot);

    m_searchBox = new QWidget(this);
    m_searchBox->setObjectName(QStringLiteral("historySearchBox"));
    auto *searchColumn = new QVBoxLayout(m_searchBox);
    searchColumn->setContentsMargins(12, 10, 12, 10);
    // The results live in this panel: a new panel, or a new patient, starts
    // from the patient's whole history.
    m_searchBar = new ConsultationHistorySearchBar(
        patientId,
        [this](std::optional<ConsultationHistoryGroups> groups) {
            // m_list is read when the bar reports, so the bar must not report before the list is
            // created below. Each search makes a new shared object, which the list takes as new
            // results by its pointer.
            m_list->setSearchResults(groups ? std::make_shared<const ConsultationHistoryGroups>(std::move(*groups))
                                            : HistorySearchResults());
        },
        m_searchBox);
    searchColumn->addWidget(m_searchBar);
    column->addWidget(m_searchBox);

    m_list = new ConsultationHistoryList(patientId, std::move(onOpenConsultation), {}, this);
    column->addWidget(m_list, 1);
    connect(m_searchBar, &ConsultationHistorySearchBar::searchStarted, m_list,
            &ConsultationHistoryList::showSearchPending);
    connect(m_searchBar, &ConsultationHistorySearchBar::searchFailed, m_list, [this](const QString &message) {
        // The list may keep this retry after the bar is gone, hence the guarded pointer.
        m_list->showSearchFailed(message, [bar = QPointer(m_searchBar)] {
            if (bar)
                (void)bar->search();
        });
    });
    // The width may not be final here, so showEvent and resizeEvent ask again.
    placeSearch();
}

void ConsultationHistory::placeSearch()
{
    m_searchBox->setVisible(window() && window()->width() >= history::wideWidth);
}

void ConsultationHistory::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeSearch();
}

void ConsultationHistory::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    placeSearch();
}
