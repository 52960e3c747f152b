#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QString>

class FormButton;
class QLabel;
class QPlainTextEdit;
class RemoteView;
class QVBoxLayout;

// A recording the dictation put aside for a patient (dictationShelf): it was
// not transcribed, and it waits on this computer until it is sent or discarded.
struct KeptDictation
{
    QString path;
    int patientId = 0;
    QDateTime recordedAt;
};

namespace dictationShelf {
// Every recording kept for the practitioner `userId`, oldest first.
QList<KeptDictation> keptBy(int userId);
} // namespace dictationShelf

// One kept dictation in the list shown at sign-in: its patient and date,
// "Envoyer" (the text comes back below it, to be copied into the record) and
// "Supprimer" (once confirmed).
class KeptDictationRow : public QWidget
{
    Q_OBJECT

public:
    KeptDictationRow(KeptDictation dictation, QWidget *parent = nullptr);

    const KeptDictation &dictation() const { return m_dictation; }
    QLabel *patientLabel() const { return m_patient; }
    QLabel *statusLabel() const { return m_status; }
    FormButton *sendButton() const { return m_send; }
    FormButton *discardButton() const { return m_discard; }
    QPlainTextEdit *textView() const { return m_text; }
    FormButton *copyButton() const { return m_copy; }
    // Sent and transcribed, or discarded: nothing of it is left on disk.
    bool isSettled() const { return m_settled; }
    // Its text came back and was not copied yet: it lives only on screen.
    bool holdsText() const { return m_holdsText; }

    void setPatientName(const QString &name);
    bool isNamed() const { return m_named; }

Q_SIGNALS:
    void settled();

private:
    QCoro::Task<> send();
    QCoro::Task<> discard();
    void setBusy(bool busy);

    KeptDictation m_dictation;
    QLabel *m_patient = nullptr;
    QLabel *m_status = nullptr;
    FormButton *m_send = nullptr;
    FormButton *m_discard = nullptr;
    QPlainTextEdit *m_text = nullptr;
    FormButton *m_copy = nullptr;
    bool m_settled = false;
    bool m_holdsText = false;
    bool m_named = false;
};

// "Dictées non transcrites": every dictation kept for the practitioner,
// offered to send or discard each; "Garder pour plus tard" leaves the rest
// for the patient's next consultation and the next sign-in. A text that came
// back and was not copied is the notice's unsaved content: its recording is
// gone, so leaving asks first.
class KeptDictationsNotice : public QDialog
{
    Q_OBJECT

public:
    KeptDictationsNotice(QList<KeptDictation> kept, QWidget *parent = nullptr);

    QList<KeptDictationRow *> rows() const { return m_rows; }
    FormButton *closeButton() const { return m_close; }
    // The patients' names, while on their way or after they failed.
    RemoteView *namesView() const { return m_names; }

private:
    QCoro::Task<> namePatients();
    void refresh();

    QList<KeptDictationRow *> m_rows;
    FormButton *m_close = nullptr;
    RemoteView *m_names = nullptr;
    bool m_naming = false;
};

// The sign-in notice: shows KeptDictationsNotice over `window` when the
// practitioner now signed in has kept dictations on this computer.
void offerKeptDictations(QWidget *window);
