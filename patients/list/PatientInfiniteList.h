#pragma once

#include "patients/list/PatientListState.h"

#include <QPointer>
#include <QWidget>

class EmptyState;
class LoadErrorView;
class PatientListTile;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// The narrow body of the patients page: tiles fetched 100 at a time as the
// user scrolls, until a page holds fewer than 100.
class PatientInfiniteList : public QWidget
{
    Q_OBJECT

public:
    static constexpr int batchSize = 100;

    explicit PatientInfiniteList(QWidget *parent = nullptr);

    QList<PatientListTile *> tiles() const { return m_tiles; }
    bool isComplete() const { return m_complete; }
    bool isFetching() const { return m_fetching; }
    bool hasFailed() const { return m_failed; }
    int nextKey() const { return m_nextKey; }
    QScrollArea *scrollArea() const { return m_scroll; }
    QWidget *endMessage() const;
    LoadErrorView *errorView() const { return m_error; }
    EmptyState *emptyState() const { return m_empty; }

    // Pulling down: the list starts again from the first page.
    void restart();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fetchIfNearEnd();
    QCoro::Task<> fetchNext();
    void appendTiles(const QList<PatientListItem> &items);
    void showFooter();

    PatientListState m_state;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_tilesLayout = nullptr;
    QWidget *m_footer = nullptr;
    QWidget *m_busy = nullptr;
    QWidget *m_end = nullptr;
    LoadErrorView *m_error = nullptr;
    EmptyState *m_empty = nullptr;
    QList<PatientListTile *> m_tiles;
    int m_nextKey = 1;
    bool m_complete = false;
    bool m_fetching = false;
    bool m_failed = false;
    bool m_started = false;
    quint64 m_generation = 0;
    int m_pull = 0;
};
