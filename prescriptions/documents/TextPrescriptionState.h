#pragma once

#include "frame/core/Enums.h"
#include "frame/net/ApiResult.h"
#include "frame/net/Creation.h"
#include "frame/state/StateHolder.h"
#include "frame/ui/controls/PrescriptionTemplate.h"
#include "consultations/documents/TextPrescription.h"

#include <QCoro/QCoroTask>

#include <optional>

struct Consultation;
struct Patient;

// What sets the biology, imaging and paramedical prescriptions apart: their
// texts, the template kind they search and keep, and whether a saved
// consultation's new prescription is created on the back-end by its editor.
struct TextPrescriptionKind
{
    QString heading;
    QString titlePrefix;
    QString searchHint;
    bool focusSearch = true;
    QString failureTitle;
    DocumentType templateType = DocumentType::biologicalPrescription;
    bool createsOnBackend = false;
};

// The prescription being written in one kind's dialog. The holder lives for
// the run; each opening loads the given prescription (or a new one) and the
// dialog changes only the holder's title, text and flag until a save
// succeeds, so the caller's prescription is left as it was when abandoned.
class TextPrescriptionState : public StateHolder
{
    Q_OBJECT

public:
    explicit TextPrescriptionState(TextPrescriptionKind kind);

    const TextPrescriptionKind &kind() const { return m_kind; }

    QString title;
    QString text;
    bool longTermIllness = false;
    TextPrescription document;

    QString defaultTitle() const;

    // Notifies nobody: the dialog calls it before it shows anything.
    void load(std::optional<TextPrescription> prescription, int consultationId);
    void reset(std::optional<TextPrescription> prescription);
    // The whole text, the title and the flag come from the template, its
    // variables filled in from the consultation and the patient.
    void applyTemplate(const PrescriptionTemplate &chosen, const Consultation &consultation, const Patient &patient);
    ApiResult<bool> validate();
    // The document's identifier: 0 while it travels with the consultation.
    // Never raises; a failure leaves the document as it was.
    QCoro::Task<ApiResult<int>> save();
    // Typing: the text changes without a notification.
    void setTextQuietly(const QString &html) { text = html; }

    void clearForLogout() override;

private:
    TextPrescriptionKind m_kind;
};

class BiologyPrescriptionState : public TextPrescriptionState
{
    Q_OBJECT
public:
    BiologyPrescriptionState();
};

class ImagingPrescriptionState : public TextPrescriptionState
{
    Q_OBJECT
public:
    ImagingPrescriptionState();
};

class ParamedicalPrescriptionState : public TextPrescriptionState
{
    Q_OBJECT
public:
    ParamedicalPrescriptionState();
};
