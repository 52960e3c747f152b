#pragma once

#include "administration/questionnaires/QuestionnaireQuestion.h"
#include "frame/state/StateHolder.h"

#include <QList>
#include <QString>

#include <optional>

// The questionnaire being built, for the whole run: it is never reset, not
// by a save, a cancel nor a logout, and nothing of it is sent or stored.
// Every operation that changes something notifies once.
class QuestionnaireBuilderState : public StateHolder
{
    Q_OBJECT

public:
    QuestionnaireBuilderState();

    QString title;
    QString description;
    QList<QuestionnaireQuestion> questions;
    std::optional<QString> selectedQuestionId;

    void setTitle(const QString &text);
    void setDescription(const QString &text);
    void addQuestion();
    // Out-of-range indexes change nothing.
    void updateQuestion(int index, const QuestionnaireQuestion &question);
    void removeQuestion(int index);
    void duplicateQuestion(int index);
    void selectQuestion(const QString &id);

    // The place of a question now, -1 when it is gone. Cards look their
    // question up by id at each press: a removal above shifts the indexes.
    int indexOf(const QString &questionId) const;

    // The edits of a question card, by question id; each ends in updateQuestion.
    void chooseType(const QString &questionId, QuestionType type);
    void addOption(const QString &questionId);
    void removeOption(const QString &questionId, const QString &optionId);
    void setRequired(const QString &questionId, bool required);
    // Typing goes straight into the question, without notifying.
    void writeTitle(const QString &questionId, const QString &text);
    void writeOption(const QString &questionId, const QString &optionId, const QString &text);

    // The message that stops a save, or nothing when the questionnaire is
    // complete enough: a title, a question, titled questions, and options
    // for the list kinds (empty option texts pass).
    std::optional<QString> validationError() const;
    // The success message of a save.
    QString savedMessage() const;
};
