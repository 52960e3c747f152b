#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

class QStackedLayout;
class QToolButton;
struct PrescriptionSummary;

// A saved medication prescription, read back by its id and shown read only:
// its numbered lines with their posology and boxes, then its advice.
class MedicationPrescriptionPreview : public QWidget
{
    Q_OBJECT

public:
    explicit MedicationPrescriptionPreview(qint64 prescriptionId, QWidget *parent = nullptr);

    QToolButton *closeButton() const { return m_close; }
    // The text shown in place of the prescription when it could not be read, or "".
    QString errorText() const;
    bool isLoading() const { return m_loading; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> load();
    void showPrescription(const PrescriptionSummary &prescription);
    void showError(const QString &text);

    qint64 m_id;
    bool m_started = false;
    bool m_loading = true;
    QStackedLayout *m_stack = nullptr;
    QToolButton *m_close = nullptr;
};
