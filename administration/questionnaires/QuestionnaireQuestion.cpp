/*
 * Creates questions and options with fresh local ids, copies a question under new ids, and tells
 * for each kind its label and whether it carries options.
 */
#include "administration/questionnaires/QuestionnaireQuestion.h"

#include "frame/text/Formats.h"

QuestionOption::QuestionOption(QString value)
    : id(generateLocalId())
    , value(std::move(value))
{
}

QuestionnaireQuestion::QuestionnaireQuestion(QString title, QuestionType type, QList<QuestionOption> options)
    : id(generateLocalId())
    , title(std::move(title))
    , type(type)
    , options(std::move(options))
{
}

namespace questionnaire {

const QList<TypeChoice> &typeChoices()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<TypeChoice> choices = {
        {QuestionType::dropdown, QStringLiteral("Liste déroulante")},
        {QuestionType::multipleChoice, QStringLiteral("Choix multiples")},
        {QuestionType::shortText, QStringLiteral("Texte court")},
        {QuestionType::longText, QStringLiteral("Texte long")},
    };
    return choices;
}

QString typeLabel(QuestionType type)
{
    for (const TypeChoice &choice : typeChoices())
        if (choice.type == type)
            return choice.label;
    return {};
}

bool isListType(QuestionType type)
{
    return type == QuestionType::dropdown || type == QuestionType::multipleChoice;
}

} // namespace questionnaire

QuestionnaireQuestion copyQuestion(const QuestionnaireQuestion &question)
{
    // The copy starts without options and each one is rebuilt from its text: assigning the list as
    // a whole would carry the old option ids over. Copying a copy adds a second " (copie)".
    QuestionnaireQuestion copy(question.title + QStringLiteral(" (copie)"), question.type);
    copy.required = question.required;
    for (const QuestionOption &option : question.options)
        copy.options.append(QuestionOption(option.value));
    return copy;
}
