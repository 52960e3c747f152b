#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class EmptyState;
class LoadErrorView;
class QScrollArea;
class QVBoxLayout;
class RemoteView;

// What an infinite list says around its rows.
struct InfiniteListTexts
{
    QString emptyMessage;   // no row at all
    QString emptyRoute;     // where the empty animation leads, "" for none
    QString endText;        // after the last page
    QString errorTitle;     // a page that failed
    QString errorFallback;  // its message when the server gave none
    QString loading;        // what the first page brings, while it is on its way
};

// One fetched page: the rows made of its items, or why it failed.
struct InfiniteListPage
{
    QList<QWidget *> rows;
    int itemCount = 0;
    bool failed = false;
    QString error;
};

// Rows fetched a page at a time as the user scrolls, until a page holds
// fewer than `batchSize` items. Until the first page is in, the list says it
// is on its way (never empty); a failed page ends in the error and
// "Réessayer", never in "everything was loaded"; a restart drops the replies
// of the former run.
class InfiniteList : public QWidget
{
    Q_OBJECT

public:
    using Fetch = std::function<QCoro::Task<InfiniteListPage>(int key)>;

    InfiniteList(int batchSize, Fetch fetch, InfiniteListTexts texts, QWidget *parent = nullptr);

    QList<QWidget *> rows() const { return m_rows; }
    bool isComplete() const { return m_complete; }
    bool isFetching() const { return m_fetching; }
    bool hasFailed() const { return m_failed; }
    int nextKey() const { return m_nextKey; }
    QScrollArea *scrollArea() const { return m_scroll; }
    QWidget *endMessage() const { return m_end; }
    // Where a failed page says so: over the whole list for the first page,
    // below the rows for a later one.
    LoadErrorView *errorView() const;
    RemoteView *remoteView() const { return m_remote; }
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
    void appendRows(const QList<QWidget *> &rows);
    void showFooter();

    int m_batchSize;
    Fetch m_fetch;
    InfiniteListTexts m_texts;
    QScrollArea *m_scroll = nullptr;
    RemoteView *m_remote = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QWidget *m_footer = nullptr;
    QWidget *m_busy = nullptr;
    QWidget *m_end = nullptr;
    LoadErrorView *m_error = nullptr;
    EmptyState *m_empty = nullptr;
    QList<QWidget *> m_rows;
    int m_nextKey = 1;
    bool m_complete = false;
    bool m_fetching = false;
    bool m_failed = false;
    bool m_started = false;
    quint64 m_generation = 0;
    int m_pull = 0;
};
