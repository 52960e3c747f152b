#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QToolButton;

#include "frame/shell/QuickSearchRegistry.h"

// The search over all patients in the top bar: a search bar in wide windows,
// an icon that opens the search view in narrow ones. Each change of the text
// asks the search of QuickSearchRegistry once; the list shows the answer to
// the text it holds now, never an older one, and while that answer is on its
// way it says so.
class PatientQuickSearch : public QWidget
{
    Q_OBJECT

public:
    explicit PatientQuickSearch(QWidget *parent = nullptr);
    ~PatientQuickSearch() override;

    void setNarrow(bool narrow);
    bool isNarrow() const { return m_narrow; }

    void openView();
    void closeView();
    bool isViewOpen() const;

    QLineEdit *bar() const { return m_bar; }
    QToolButton *iconButton() const { return m_iconButton; }
    // The field of the open view: the bar when wide, the view's own when narrow.
    QLineEdit *input() const;
    QListWidget *results() const { return m_results; }
    // The list stands for no patient: the answer to the text is on its way,
    // or the search failed (its one row then asks again).
    bool isSearching() const;
    bool hasFailed() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void textChanged(const QString &text);
    void requestSuggestions();
    QCoro::Task<> runQuery(QString text, quint64 generation);
    void showHits(const QList<QuickSearchHit> &hits);
    void showRowState(int state, const QString &title, const QString &subtitle);
    void choose(QListWidgetItem *item);
    void placeView();

    bool m_narrow = false;
    QLineEdit *m_bar = nullptr;
    QToolButton *m_iconButton = nullptr;
    QPointer<QWidget> m_view;
    QLineEdit *m_viewInput = nullptr;
    QListWidget *m_results = nullptr;
    QList<QuickSearchHit> m_hits;
    QString m_text;
    quint64 m_generation = 0;
    bool m_clearing = false;
};
