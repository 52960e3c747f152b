#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QKeyEvent;
class QScrollArea;
class QVBoxLayout;

// The list of suggestions under a search field: a white card with a 1 px
// #E0E0E0 border and corners of radius 8, at most 200 px tall, shown over the
// window's content so that typing stays in the field.
//
// The field's keyboard chooses in it while it is open, the caret staying in
// the field: Down and Up mark a row (the first or the last one first), Enter
// and Tab take the marked one as a click would (Tab then goes on to the next
// field), Escape closes the list and leaves the text as typed. With nothing
// marked, Enter and Tab do what they do in the form.
class SuggestionList : public QFrame
{
    Q_OBJECT

public:
    // `anchor` is the box the list opens under; `editor` the field typed in,
    // whose keys choose among the rows.
    SuggestionList(QWidget *anchor, QWidget *editor);
    ~SuggestionList() override;

    // Replaces the rows; the list takes them over.
    void setRows(const QList<QWidget *> &rows);
    // The rows that stand for suggestions, without the row that says a
    // search is on its way or failed.
    QList<QWidget *> rows() const;
    void clear();

    // A search for a new text is on its way: the rows of the former text go
    // at once (they no longer stand for what the field holds) and one row
    // says so; the list opens.
    void showSearching();
    bool isSearching() const;
    // The search failed: one row says so, with the server's reason when it
    // gave one, and asks again when pressed. Never "nothing found".
    void showSearchFailed(const QString &reason, std::function<void()> retry);
    // Whether a row says the search failed (alone, or under what another lookup found).
    bool hasFailed() const;
    // That row alone, for a list that shows what another lookup found above it.
    static QWidget *searchFailedRow(const QString &reason, std::function<void()> retry);

    static inline const QString searchingText = QStringLiteral("Recherche en cours…");
    static inline const QString searchFailedText = QStringLiteral("La recherche n'a pas abouti");
    static inline const QString retryText = QStringLiteral("Réessayer");

    // Width of the list; 0 means the anchor was not measured yet (200 px then).
    void setListWidth(qreal width);

    void open();
    void close();
    bool isOpen() const;

    static constexpr int maxHeight = 200;

    // The row the keyboard marked, or nullptr.
    QWidget *markedRow() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    bool handleKey(QKeyEvent *event);
    void mark(int index);
    QList<QWidget *> choosableRows() const;
    QList<QWidget *> allRows() const;
    static bool isStateRow(const QWidget *row);

    QPointer<QWidget> m_anchor;
    QPointer<QWidget> m_editor;
    QScrollArea *m_scroll;
    QWidget *m_content;
    QVBoxLayout *m_layout;
    qreal m_width = 0;
};
