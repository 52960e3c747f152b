#pragma once

#include "consultations/documents/MedicationPrescription.h"

#include <QFrame>

class AppDropdown;
class AutocompleteField;
class ElidedLabel;
class MedicationPrescriptionState;
class QLabel;
class QToolButton;

// A collapsed line: the medication and its posology; a tap opens it.
class MedicationLineCard : public QFrame
{
    Q_OBJECT

public:
    MedicationLineCard(int index, const PrescriptionLine &line, std::function<void(int)> onTap,
                       QWidget *parent = nullptr);
    void update(int index, const PrescriptionLine &line);
    int index() const { return m_index; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_index;
    std::function<void(int)> m_onTap;
    ElidedLabel *m_name;
    QLabel *m_posology;
};

// An open line: posology with suggestions, boxes, duration, the ALD mark,
// the monograph and the removal. It lives as long as its line stays open, so
// that typing keeps its focus and caret.
class MedicationLineEditor : public QFrame
{
    Q_OBJECT

public:
    MedicationLineEditor(int index, const PrescriptionLine &line, MedicationPrescriptionState &state,
                         QWidget *parent = nullptr);
    void update(int index, const PrescriptionLine &line);
    int index() const { return m_index; }
    qint64 medicationId() const { return m_medication.id; }

    AutocompleteField *posologyField() const { return m_posology; }
    AppDropdown *boxes() const { return m_boxes; }
    AppDropdown *duration() const { return m_duration; }
    QToolButton *longTermIllnessChip() const { return m_ald; }

    // The menu's two entries, also reached from tests.
    void showDetails();
    QCoro::Task<> removeThisLine();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_index;
    Medication m_medication;
    MedicationPrescriptionState &m_state;
    ElidedLabel *m_name;
    QToolButton *m_ald;
    AutocompleteField *m_posology;
    AppDropdown *m_boxes;
    AppDropdown *m_duration;
};

// The advice of the prescription: a tile until tapped, then a text field.
class AdviceField : public QFrame
{
    Q_OBJECT

public:
    AdviceField(std::optional<QString> advice, std::function<void(const QString &)> onChanged,
                QWidget *parent = nullptr);
    void update(std::optional<QString> advice);
    bool isEditing() const { return m_editing; }
    void startEditing();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void(const QString &)> m_onChanged;
    bool m_editing = false;
    QLabel *m_text;
    QWidget *m_readView;
    class QPlainTextEdit *m_edit = nullptr;
};

// A medication's monograph: Markdown shown without raw HTML, without loading
// any resource, its links never opened. Until it is read, a grey block; when
// it could not be, why, and "Réessayer" (never "no information").
class MedicationDetailsPanel : public QFrame
{
    Q_OBJECT

public:
    explicit MedicationDetailsPanel(Medication medication, QWidget *parent = nullptr);
    class QTextBrowser *browser() const { return m_browser; }
    // Read, or failed: no request on its way.
    bool isLoaded() const { return m_loaded; }
    class RemoteView *remoteView() const { return m_remote; }

private:
    QCoro::Task<> load();

    Medication m_medication;
    class RemoteView *m_remote;
    class QTextBrowser *m_browser;
    bool m_loaded = false;
};
