#pragma once

#include "consultations/Consultation.h"

#include <QFrame>
#include <QWidget>

#include <functional>

class AutocompleteField;
class HtmlEditor;
class QLabel;
class SafeTextEdit;

// "Motif de consultation": the back-end's past subjects as suggestions, else
// the built-in ones that contain the text.
class ConsultationSubjectField : public QWidget
{
    Q_OBJECT

public:
    ConsultationSubjectField(const QString &subject, std::function<void(const QString &)> onChanged,
                             QWidget *parent = nullptr);
    AutocompleteField *field() const { return m_field; }
    void setSubject(const QString &subject);

private:
    AutocompleteField *m_field = nullptr;
};

// The observations of the side-by-side page: the subject and the two texts,
// always open. Typing writes the consultation without refreshing anything;
// dictated text is appended to its field and the editor shows the result.
class ConsultationForm : public QWidget
{
    Q_OBJECT

public:
    explicit ConsultationForm(ConsultationPtr consultation, QWidget *parent = nullptr);

    ConsultationSubjectField *subjectField() const { return m_subject; }
    HtmlEditor *examinationEditor() const { return m_examination; }
    HtmlEditor *examEditor() const { return m_exam; }
    // The open patient's pregnancy card, above the observations.
    QWidget *pregnancyPlace() const { return m_pregnancyPlace; }

private:
    void refresh();

    ConsultationPtr m_consultation;
    QWidget *m_pregnancyPlace = nullptr;
    ConsultationSubjectField *m_subject = nullptr;
    HtmlEditor *m_examination = nullptr;
    HtmlEditor *m_exam = nullptr;
    QString m_shownExamination;
    QString m_shownExam;
};

// The observations of the tabbed page: the subject and two previews that open
// their text in a sheet over the page.
class ConsultationObservationsView : public QWidget
{
    Q_OBJECT

public:
    explicit ConsultationObservationsView(ConsultationPtr consultation, QWidget *parent = nullptr);

    ConsultationSubjectField *subjectField() const { return m_subject; }
    QWidget *examinationBox() const { return m_examinationBox; }
    QWidget *examBox() const { return m_examBox; }
    SafeTextEdit *examinationPreview() const { return m_examinationPreview; }
    SafeTextEdit *examPreview() const { return m_examPreview; }

    // The sheet on screen, or nullptr.
    QWidget *sheet() const;

    enum class Field { examination, exam };
    void openSheet(Field field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();

    ConsultationPtr m_consultation;
    ConsultationSubjectField *m_subject = nullptr;
    QWidget *m_examinationBox = nullptr;
    QWidget *m_examBox = nullptr;
    SafeTextEdit *m_examinationPreview = nullptr;
    SafeTextEdit *m_examPreview = nullptr;
    QLabel *m_examinationEmpty = nullptr;
    QLabel *m_examEmpty = nullptr;
};

// The editing sheet of one text of the tabbed page.
class ObservationSheet : public QFrame
{
    Q_OBJECT

public:
    ObservationSheet(ConsultationPtr consultation, ConsultationObservationsView::Field field, QWidget *parent);

    HtmlEditor *editor() const { return m_editor; }
    QWidget *closeButton() const { return m_close; }

    // The sheet's height as a share of the window's: it opens at 90 % and is
    // dragged by its top between 50 % and 95 %.
    static constexpr double openingShare = 0.9;
    static constexpr double minimumShare = 0.5;
    static constexpr double maximumShare = 0.95;
    double share() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    int windowHeight() const;
    void refresh();
    QString fieldText() const;

    ConsultationPtr m_consultation;
    ConsultationObservationsView::Field m_field;
    HtmlEditor *m_editor = nullptr;
    QWidget *m_close = nullptr;
    QString m_shown;
};
