/*
 * Declares the editing dialog for a text prescription and three thin variants of it, one for each
 * kind. The base class is handed a state holder, a template search and the caller's params; a
 * variant takes just the params, so it has to supply the holder and the search itself. The title,
 * text and flag being edited live in the holder and not in the dialog's widgets, and the caller
 * learns of the outcome through the callbacks in the params.
 */
#pragma once

#include "frame/net/ApiResult.h"
#include "frame/ui/controls/PrescriptionTemplate.h"
#include "consultations/documents/TextPrescription.h"

#include <QCoro/QCoroTask>
#include <QFrame>

#include <functional>
#include <optional>

class LoadingButton;
class QLabel;
class QToolButton;
class RichTextSection;
class TemplateSearchField;
class TextPrescriptionState;

struct TextPrescriptionDialogParams
{
    std::optional<TextPrescription> prescription;
    std::function<void()> onClose;
    std::function<void(TextPrescription)> onValidate;
    // The holder's load() applies such an id to a new document alone; a given prescription keeps
    // its own. With 0, save() makes no creation call.
    int consultationId = 0;
};

// The one design of the biology, imaging and paramedical prescription
// dialogs, over the holder of its kind: a template search, the rich text,
// and its actions. The holder's prescription reaches the caller only
// through onValidate, after a save that succeeded.
class TextPrescriptionDialog : public QFrame
{
    Q_OBJECT

public:
    using Search = std::function<QCoro::Task<ApiResult<QList<PrescriptionTemplate>>>(QString)>;

    TextPrescriptionDialog(TextPrescriptionState &state, Search search, TextPrescriptionDialogParams params,
                           QWidget *parent = nullptr);

    TextPrescriptionState &state() const { return m_state; }
    TemplateSearchField *searchField() const { return m_search; }
    RichTextSection *textSection() const { return m_section; }
    QToolButton *addTemplateButton() const { return m_addTemplate; }
    QToolButton *discardButton() const { return m_discard; }
    LoadingButton *validateButton() const { return m_validate; }
    QLabel *titleLine() const { return m_titleLine; }

private:
    void refresh();
    void chooseTemplate(const PrescriptionTemplate &chosen);
    QCoro::Task<> validate();
    void closeWithoutSaving();

    // A reference, so the holder must outlive the dialog, and two dialogs over one holder would
    // edit the same title and text.
    TextPrescriptionState &m_state;
    TextPrescriptionDialogParams m_params;
    TemplateSearchField *m_search;
    RichTextSection *m_section;
    QToolButton *m_addTemplate;
    QToolButton *m_discard;
    LoadingButton *m_validate;
    QLabel *m_titleLine;
    QLabel *m_longTermIllness;
};

class BiologyPrescriptionDialog : public TextPrescriptionDialog
{
    Q_OBJECT
public:
    explicit BiologyPrescriptionDialog(TextPrescriptionDialogParams params, QWidget *parent = nullptr);
};

class ImagingPrescriptionDialog : public TextPrescriptionDialog
{
    Q_OBJECT
public:
    explicit ImagingPrescriptionDialog(TextPrescriptionDialogParams params, QWidget *parent = nullptr);
};

class ParamedicalPrescriptionDialog : public TextPrescriptionDialog
{
    Q_OBJECT
public:
    explicit ParamedicalPrescriptionDialog(TextPrescriptionDialogParams params, QWidget *parent = nullptr);
};
