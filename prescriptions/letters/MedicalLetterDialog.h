#pragma once

#include "consultations/documents/MedicalLetter.h"

#include <QCoro/QCoroTask>
#include <QFrame>

#include <functional>
#include <optional>

class LetterTitlePicker;
class LoadingButton;
class QLabel;
class QToolButton;
class RemoteView;
class RichTextSection;
class MedicalLetterState;

struct MedicalLetterDialogParams
{
    std::function<void(MedicalLetter)> onValidate;
    std::function<void()> onClose;
    std::optional<MedicalLetter> letter;
    int consultationId = 0;
};

// A letter of the consultation, written by hand or drafted by the
// assistant from one of the ready-made requests. It sends no letter: the
// letter travels with the consultation.
class MedicalLetterDialog : public QFrame
{
    Q_OBJECT

public:
    explicit MedicalLetterDialog(MedicalLetterDialogParams params, QWidget *parent = nullptr);
    ~MedicalLetterDialog() override;

    LetterTitlePicker *titlePicker() const { return m_picker; }
    RichTextSection *textSection() const { return m_section; }
    QToolButton *discardButton() const { return m_discard; }
    QToolButton *addTemplateButton() const { return m_addTemplate; }
    LoadingButton *validateButton() const { return m_validate; }
    QWidget *generatingCover() const { return m_cover; }
    bool isGenerating() const { return m_generating; }
    // The consultation the assistant writes from, while on its way or failed.
    RemoteView *contextView() const { return m_contextView; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void refreshContext();
    // True, and the letter says why, when no draft can be asked for.
    bool refusedWithoutContext();
    void setGenerating(bool generating);
    QCoro::Task<> confirmReplacement(std::function<void()> take);
    QCoro::Task<> generate(QString prompt);
    QCoro::Task<> validate();
    void closeWithoutSaving();
    void placeCover();

    MedicalLetterDialogParams m_params;
    MedicalLetterState &m_state;
    LetterTitlePicker *m_picker;
    bool m_keysOnPicker = false;
    QWidget *m_cover;
    RichTextSection *m_section;
    QToolButton *m_discard;
    QToolButton *m_addTemplate;
    LoadingButton *m_validate;
    RemoteView *m_contextView = nullptr;
    bool m_generating = false;
};
