#pragma once

#include "consultations/history/ConsultationHistoryRecords.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class HistorySkeleton;
class LoadErrorView;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class RemoteView;

using HistorySearchResults = std::shared_ptr<const ConsultationHistoryGroups>;
using OpenConsultation = std::function<QCoro::Task<>(int consultationId)>;

// The patient's consultations in the back-end's groups, each with the
// documents written during it. Without search results it pages through the
// whole history, ten consultations a request, as the user scrolls to the end;
// with them it shows those. Rows are built only near the visible part, so a
// history of hundreds of consultations opens as fast as one of ten.
class ConsultationHistoryList : public QWidget
{
    Q_OBJECT

public:
    ConsultationHistoryList(int patientId, OpenConsultation onOpenConsultation, HistorySearchResults searchResults = {},
                            QWidget *parent = nullptr);
    ~ConsultationHistoryList() override;

    // Reloads only when given another list than the one shown (or none instead of one).
    void setSearchResults(HistorySearchResults searchResults);
    // A search is on its way: what was shown goes, its rows' skeleton stands
    // in their place until setSearchResults or showSearchFailed.
    void showSearchPending();
    // The search failed: its reason and "Réessayer", which calls `retry`;
    // never the whole history in its place.
    void showSearchFailed(const QString &message, std::function<void()> retry);

    enum class View { loading, error, empty, list };
    View view() const { return m_view; }
    const ConsultationHistoryGroups &groups() const { return m_groups; }
    bool hasNextPage() const { return m_hasNextPage; }
    int loadedPages() const { return m_page; }
    bool isOpening() const { return m_opening; }
    QScrollArea *scrollArea() const { return m_scroll; }
    LoadErrorView *errorView() const { return m_error; }
    RemoteView *remoteView() const { return m_remote; }
    QWidget *emptyView() const { return m_empty; }
    // The rows built now (labels and consultations), top to bottom.
    QList<QWidget *> builtRows() const;
    // The widget of an entry; nullptr when it is not built (far from the view).
    QWidget *consultationRow(int consultationId) const;

    // A tap on a consultation's header: the last of quick taps within 90 ms
    // opens it, and never while an opening runs.
    void requestOpen(int consultationId);

    QCoro::Task<> reload();

    static inline const QString emptyTitle = QStringLiteral("Pas encore de documents");
    static inline const QString emptyMessage = QStringLiteral("Aucune consultation n'a été enregistrée pour le moment.");
    static inline const QString emptyHint = QStringLiteral(
        "Vous pouvez démarrer une consultation en cliquant sur le bouton «\u00a0Démarrer une consultation\u00a0».");

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry
    {
        int group = 0;
        int item = -1; // -1: the group's label
        int y = 0;
        int height = 0;
        QPointer<QWidget> widget;
    };

    void setView(View view);
    void showGroups();
    void layOut();
    void placeRows();
    void clearRows();
    QWidget *buildEntry(const Entry &entry);
    QCoro::Task<> loadMore();
    QCoro::Task<> runOpening(int consultationId);
    void updateFooter();
    bool wideWindow() const;

    int m_patientId;
    OpenConsultation m_onOpen;
    HistorySearchResults m_results;
    bool m_loadedOnce = false;
    // Set while a search is on its way or has failed: the list shows neither
    // the results nor the history, and the next answer is shown whatever it is.
    bool m_searchUnsettled = false;
    std::function<void()> m_retrySearch;
    ConsultationHistoryGroups m_groups;
    QList<Entry> m_entries;
    int m_page = 0;
    bool m_hasNextPage = false;
    bool m_loadingMore = false;
    QString m_moreError;
    quint64 m_generation = 0;
    View m_view = View::loading;
    bool m_wideRows = false;

    RemoteView *m_remote = nullptr;
    QStackedLayout *m_stack = nullptr;
    HistorySkeleton *m_skeleton = nullptr;
    LoadErrorView *m_error = nullptr;
    QWidget *m_empty = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_canvas = nullptr;
    QWidget *m_footer = nullptr;
    QLabel *m_footerText = nullptr;
    QWidget *m_footerBusy = nullptr;
    QPushButton *m_footerRetry = nullptr;

    QTimer m_openTimer;
    int m_pendingOpen = 0;
    bool m_opening = false;
};
