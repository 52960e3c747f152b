#pragma once

#include "patients/tracking/TrackingDataValue.h"

#include <QCoro/QCoroTask>
#include <QPointF>
#include <QToolButton>
#include <QWidget>

class QDialog;

class QChartView;
class QLabel;
class QStackedWidget;
class RemoteView;

// The curve of every value of one definition for one patient. The series is
// asked once, when the view is made, and again only on "Réessayer" after a
// failure; values that do not read as numbers are left out, and two values
// of one day stay two points.
class TrackingChartView : public QWidget
{
    Q_OBJECT

public:
    TrackingChartView(int patientId, int definitionId, QWidget *parent = nullptr);

    bool isLoading() const { return m_loading; }
    // The points drawn: x is the value's position, y its value.
    const QList<QPointF> &points() const { return m_points; }
    // The date under each point, "dd/MM/yyyy".
    const QStringList &dateLabels() const { return m_dates; }
    QString seriesName() const { return m_seriesName; }
    QLabel *emptyLabel() const { return m_empty; }
    QChartView *chartView() const { return m_chart; }

    // The points of a series, in reply order, without the unreadable values.
    static QList<TrackingDataValue> plotted(const TrackingDataValues &series);

private:
    QCoro::Task<> load(int patientId, int definitionId);
    void showSeries(const TrackingDataValues &series);

    RemoteView *m_remote = nullptr;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_empty = nullptr;
    QChartView *m_chart = nullptr;
    QList<QPointF> m_points;
    QStringList m_dates;
    QString m_seriesName;
    bool m_loading = true;
};

// Opens "DONNÉES DE SUIVIS" with the chart of one definition.
class TrackingChartButton : public QToolButton
{
    Q_OBJECT

public:
    TrackingChartButton(int patientId, int definitionId, int iconSize, QWidget *parent = nullptr);

    void open();
    // The chart dialog on screen, or nullptr (tests read it).
    static QDialog *openDialog();

private:
    int m_patientId;
    int m_definitionId;
};
