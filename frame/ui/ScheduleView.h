#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

class QScrollArea;
class ScheduleCanvas;

// One line of a schedule: when, what, in which colour.
struct ScheduleEntry
{
    QDateTime start;
    QDateTime end;
    QString title;
    QString subtitle;
    QColor color;
    bool allDay = false;
};

// How a schedule heads its days. By default each day shows its number, its
// weekday and its month; with a month format, a month header opens each month
// and the days show their number over the day name's format.
struct ScheduleHeaders
{
    QString monthFormat;   // e.g. "MMMM yyyy"; empty for no month headers
    QString dayNameFormat; // e.g. "ddd"
};

// A list of dated entries grouped by day, for the agenda and the dashboard:
// each day with entries shows its date and the entries in start order; a
// period without any says so. Entries are identified by their position in
// the list handed in.
class ScheduleView : public QWidget
{
    Q_OBJECT

public:
    explicit ScheduleView(QWidget *parent = nullptr);

    // The period shown, first and last day included.
    void setPeriod(QDate first, QDate last);
    void setEntries(QList<ScheduleEntry> entries);
    const QList<ScheduleEntry> &entries() const { return m_entries; }
    void setEmptyText(const QString &text);
    void setHeaders(ScheduleHeaders headers);
    // Scrolls to the first day from `date` on, now and whenever the entries change.
    void openOn(QDate date);
    // The top of the first row shown, in canvas() coordinates.
    int scrollPosition() const;

    // Where an entry is drawn, in canvas() coordinates (empty when not shown).
    QRect entryRect(int index) const;
    QWidget *canvas() const;

Q_SIGNALS:
    void entryClicked(int index);
    void entryDoubleClicked(int index);

protected:
    void showEvent(QShowEvent *event) override;

private:
    friend class ScheduleCanvas;
    void relayout();
    void applyOpening();

    QDate m_first;
    QDate m_last;
    QList<ScheduleEntry> m_entries;
    QString m_emptyText;
    ScheduleHeaders m_headers;
    QDate m_openOn;
    struct Row
    {
        QDate day;   // the day header when entry is -1, the month header when -2
        int entry = -1;
        int top = 0;
        int height = 0;
    };
    QList<Row> m_rows;
    QScrollArea *m_scroll;
    ScheduleCanvas *m_canvas;
};
