#pragma once

#include "patients/tracking/TrackingDataValue.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QWidget>

class QAction;
class QLabel;
class RemoteView;
class QToolButton;
class QVBoxLayout;
class TrackingValueField;

// "Données de suivis" of the consultation in progress: one editable row per
// value of TrackingValuesState, a menu that adds the biological measurements
// and a button that opens the add-value dialog. Rows are kept alive while
// the holder changes, so a field being typed in keeps its focus.
class TrackingDataCard : public QWidget
{
    Q_OBJECT

public:
    TrackingDataCard(int patientId, const TrackingDataValues &values, QWidget *parent = nullptr);

    QToolButton *menuButton() const { return m_menuButton; }
    QToolButton *addButton() const { return m_addButton; }
    // The rows in list order (tests read and type into them).
    QList<QWidget *> rows() const;
    TrackingValueField *fieldOf(QWidget *row) const;
    // The rows, or the proposals still on their way or failed.
    RemoteView *view() const { return m_view; }
    // The biological measurements and the body-mass index, while their read
    // is on its way or after it failed; hidden otherwise.
    RemoteView *biologicalView() const { return m_biologicalView; }
    RemoteView *bmiView() const { return m_bmiView; }
    QToolButton *deleteButtonOf(QWidget *row) const;

    void openAddDialog();
    void addBiological();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Row
    {
        QWidget *widget = nullptr;
        TrackingValueField *field = nullptr;
        QLabel *unit = nullptr;
        QToolButton *remove = nullptr;
    };

    void refresh();
    Row makeRow(const TrackingDataValue &value);
    QCoro::Task<> addFromDialog(TrackingDataDefinitionPtr definition, QString text);
    QCoro::Task<> askToDelete(quint64 rowKey);

    RemoteView *m_view = nullptr;
    RemoteView *m_biologicalView = nullptr;
    RemoteView *m_bmiView = nullptr;
    QAction *m_biologicalAction = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QLabel *m_empty = nullptr;
    QToolButton *m_menuButton = nullptr;
    QToolButton *m_addButton = nullptr;
    QHash<quint64, Row> m_shown;
    QList<quint64> m_order;
};
