/*
 * Holds the questionnaire being edited in memory and applies each edit to it. Edits to a
 * question's kind, options or required flag name the question by id: indexOf finds its current
 * place, a copy is changed, and updateQuestion writes it back and notifies once. Typed question
 * titles and option texts skip that path and are written in place, in silence. validationError and
 * savedMessage only read the state.
 */
#include "administration/questionnaires/QuestionnaireBuilderState.h"

// Starts with one selected drop-down question that already holds an option, so of the checks in
// validationError only the missing questionnaire title fails at first.
QuestionnaireBuilderState::QuestionnaireBuilderState()
{
    QuestionnaireQuestion first(questionnaire::untitledQuestion, QuestionType::dropdown,
                                {QuestionOption(questionnaire::firstOptionValue)});
    // The id is generated in the constructor and copied along with the question, so the selection
    // matches the element in the list.
    selectedQuestionId = first.id;
    questions.append(first);
}

void QuestionnaireBuilderState::setTitle(const QString &text)
{
    title = text;
    notify();
}

void QuestionnaireBuilderState::setDescription(const QString &text)
{
    description = text;
    notify();
}

void QuestionnaireBuilderState::addQuestion()
{
    // A short text question without options, placed last whichever question is selected.
    QuestionnaireQuestion question(questionnaire::untitledQuestion);
    selectedQuestionId = question.id;
    questions.append(question);
    notify();
}

// Replaces the whole question, id included. The selection is not adjusted, so the question passed
// in should be a changed copy of the one at this index.
void QuestionnaireBuilderState::updateQuestion(int index, const QuestionnaireQuestion &question)
{
    if (index < 0 || index >= questions.size())
        return;
    questions[index] = question;
    notify();
}

void QuestionnaireBuilderState::removeQuestion(int index)
{
    if (index < 0 || index >= questions.size())
        return;
    // Compared before the removal: afterwards this index holds the next question, or nothing if
    // the last one went.
    if (selectedQuestionId == questions[index].id)
        selectedQuestionId.reset();
    questions.removeAt(index);
    notify();
}

void QuestionnaireBuilderState::duplicateQuestion(int index)
{
    if (index < 0 || index >= questions.size())
        return;
    // Duplicating index 0 of [A, B] gives [A, copy, B] with the copy selected.
    const QuestionnaireQuestion copy = copyQuestion(questions[index]);
    questions.insert(index + 1, copy);
    selectedQuestionId = copy.id;
    notify();
}

void QuestionnaireBuilderState::selectQuestion(const QString &id)
{
    // Selecting the selected question again causes no notification.
    if (selectedQuestionId == id)
        return;
    selectedQuestionId = id;
    notify();
}

int QuestionnaireBuilderState::indexOf(const QString &questionId) const
{
    for (int i = 0; i < questions.size(); ++i)
        if (questions[i].id == questionId)
            return i;
    return -1;
}

// Going from one list kind to the other keeps the options. Going to a text kind drops them, so a
// later return to a list kind starts again with the single default option.
void QuestionnaireBuilderState::chooseType(const QString &questionId, QuestionType type)
{
    const int index = indexOf(questionId);
    if (index < 0)
        return;
    QuestionnaireQuestion question = questions[index];
    question.type = type;
    if (questionnaire::isListType(type)) {
        if (question.options.isEmpty())
            question.options.append(QuestionOption(questionnaire::firstOptionValue));
    } else {
        question.options.clear();
    }
    updateQuestion(index, question);
}

void QuestionnaireBuilderState::addOption(const QString &questionId)
{
    const int index = indexOf(questionId);
    if (index < 0)
        return;
    QuestionnaireQuestion question = questions[index];
    question.options.append(QuestionOption());
    updateQuestion(index, question);
}

void QuestionnaireBuilderState::removeOption(const QString &questionId, const QString &optionId)
{
    const int index = indexOf(questionId);
    if (index < 0)
        return;
    QuestionnaireQuestion question = questions[index];
    // An unknown option id removes nothing and so notifies nobody. The last option may go too;
    // validationError then reports the question.
    const qsizetype removed = question.options.removeIf([&](const QuestionOption &o) { return o.id == optionId; });
    if (removed)
        updateQuestion(index, question);
}

void QuestionnaireBuilderState::setRequired(const QString &questionId, bool required)
{
    const int index = indexOf(questionId);
    if (index < 0)
        return;
    QuestionnaireQuestion question = questions[index];
    question.required = required;
    updateQuestion(index, question);
}

void QuestionnaireBuilderState::writeTitle(const QString &questionId, const QString &text)
{
    const int index = indexOf(questionId);
    if (index >= 0)
        questions[index].title = text;
}

void QuestionnaireBuilderState::writeOption(const QString &questionId, const QString &optionId, const QString &text)
{
    const int index = indexOf(questionId);
    if (index < 0)
        return;
    // Taken by reference, so the text reaches the stored option and not a copy of it.
    for (QuestionOption &option : questions[index].options)
        if (option.id == optionId)
            option.value = text;
}

// Returns the first failure only, in question order, with the title checked before the options.
// Questions are counted from 1: an untitled question at index 1 is reported as "La question 2".
std::optional<QString> QuestionnaireBuilderState::validationError() const
{
    if (title.trimmed().isEmpty())
        return QStringLiteral("Le titre du formulaire est obligatoire");
    if (questions.isEmpty())
        return QStringLiteral("Au moins une question est requise");
    for (int i = 0; i < questions.size(); ++i) {
        const QuestionnaireQuestion &question = questions[i];
        if (question.title.trimmed().isEmpty())
            return QStringLiteral("La question %1 doit avoir un titre").arg(i + 1);
        if (questionnaire::isListType(question.type) && question.options.isEmpty())
            return QStringLiteral("La question %1 doit avoir au moins une option").arg(i + 1);
    }
    return std::nullopt;
}

QString QuestionnaireBuilderState::savedMessage() const
{
    // Concatenated, not arg(): a title typed with "%2" in it stays as typed.
    return QStringLiteral("Le formulaire «\u00a0") + title + QStringLiteral("\u00a0» a été enregistré avec succès (")
        + QString::number(questions.size()) + QStringLiteral(" question(s))");
}
