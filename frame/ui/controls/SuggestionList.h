#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>

class QScrollArea;
class QVBoxLayout;

// The list of suggestions under a search field: a white card with a 1 px
// #E0E0E0 border and corners of radius 8, at most 200 px tall, shown over the
// window's content so that typing stays in the field.
class SuggestionList : public QFrame
{
    Q_OBJECT

public:
    // `anchor` is the box the list opens under.
    explicit SuggestionList(QWidget *anchor);
    ~SuggestionList() override;

    // Replaces the rows; the list takes them over.
    void setRows(const QList<QWidget *> &rows);
    QList<QWidget *> rows() const;
    void clear();

    // Width of the list; 0 means the anchor was not measured yet (200 px then).
    void setListWidth(qreal width);

    void open();
    void close();
    bool isOpen() const;

    static constexpr int maxHeight = 200;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QPointer<QWidget> m_anchor;
    QScrollArea *m_scroll;
    QWidget *m_content;
    QVBoxLayout *m_layout;
    qreal m_width = 0;
};
