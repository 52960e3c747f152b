#pragma once

#include <QString>
#include <QWidget>

class LoadErrorView;
class QLabel;
class QStackedLayout;

// Where a view that waits for the back-end stands.
enum class RemoteState { loading, failed, loaded };

struct RemoteViewTexts
{
    QString loading;    // what is on its way, e.g. "Chargement des factures…"
    QString errorTitle; // above the failure's message
};

// A view whose data comes from the back-end, in one of three states: still on
// its way (a turning arc and what is awaited, never the empty list and never
// what the former request showed), failed (the reason and "Réessayer"), or
// loaded (its content). Every page or card that waits for data shows it
// through one of these, so a week still loading can never pass for a free one.
//
// Built without content, it is a cover: its owner lays it over what it hides
// while the state is not `loaded` (the calendar keeps its header usable so).
class RemoteView : public QWidget
{
    Q_OBJECT

public:
    RemoteView(QWidget *content, RemoteViewTexts texts, QWidget *parent = nullptr);

    // A screen's own picture of what is coming (a skeleton of its rows) in
    // place of the turning arc; the view takes it.
    void setPendingView(QWidget *pending);

    void showLoading();
    // An empty `message` (the server gave no reason) leaves the title alone.
    void showFailed(const QString &message);
    void showLoaded();
    // One of the three above, as a holder keeps it: `failure` is the reason
    // of a failed state.
    void showState(RemoteState state, const QString &failure = QString());
    // A view laid under content already shown (what a card adds, what a
    // dialog writes from) takes no room once loaded: it is there only while
    // its read is on its way or failed.
    void setHiddenWhenLoaded(bool hidden);

    RemoteState state() const { return m_state; }
    bool isLoaded() const { return m_state == RemoteState::loaded; }
    QWidget *content() const { return m_content; }
    QWidget *pendingView() const { return m_pending; }
    LoadErrorView *errorView() const { return m_error; }
    QString loadingText() const;
    // The page on show: the pending view, the error view or the content.
    QWidget *shownPage() const;

    // The remote views inside `root` that are shown and not loaded: what a
    // screen says while its data is on its way or failed.
    static QList<RemoteView *> unsettledIn(const QWidget *root);

Q_SIGNALS:
    void retryRequested();
    void stateChanged(RemoteState state);

private:
    void showPage(QWidget *page);
    void setState(RemoteState state);

    QWidget *m_content = nullptr;
    QWidget *m_pending = nullptr;
    QLabel *m_pendingText = nullptr;
    LoadErrorView *m_error = nullptr;
    QWidget *m_blank = nullptr;
    QStackedLayout *m_pages = nullptr;
    RemoteState m_state = RemoteState::loading;
    bool m_hiddenWhenLoaded = false;
};
