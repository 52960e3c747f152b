#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

class QScrollArea;
class QToolButton;
class RemoteView;
struct PrescriptionSummary;

// A saved medication prescription, read back by its id and shown read only:
// its numbered lines with their posology and boxes, then its advice. Until it
// is read, a skeleton of its rows; when it could not be, why, and "Réessayer".
class MedicationPrescriptionPreview : public QWidget
{
    Q_OBJECT

public:
    explicit MedicationPrescriptionPreview(qint64 prescriptionId, QWidget *parent = nullptr);

    QToolButton *closeButton() const { return m_close; }
    // The text shown in place of the prescription when it could not be read
    // (the server's reason, or the title alone when it gave none), or "".
    QString errorText() const;
    bool isLoading() const { return m_loading; }
    RemoteView *remoteView() const { return m_remote; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> load();
    void showPrescription(const PrescriptionSummary &prescription);

    qint64 m_id;
    bool m_started = false;
    bool m_loading = true;
    RemoteView *m_remote = nullptr;
    QScrollArea *m_scroll = nullptr;
    QToolButton *m_close = nullptr;
};
