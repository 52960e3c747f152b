#pragma once

#include "frame/core/Enums.h"

#include <QList>
#include <QString>

// One choice of a list question.
struct QuestionOption
{
    QString id;
    QString value;

    // A new choice with a fresh local id.
    explicit QuestionOption(QString value = {});
};

// One question of a questionnaire being built. Nothing of it travels: the
// builder keeps questionnaires in memory.
struct QuestionnaireQuestion
{
    QString id;
    QString title;
    QuestionType type = QuestionType::shortText;
    QList<QuestionOption> options;
    bool required = false;

    // A new question with a fresh local id, not required.
    explicit QuestionnaireQuestion(QString title = {}, QuestionType type = QuestionType::shortText,
                                   QList<QuestionOption> options = {});
};

namespace questionnaire {

// The kinds in the order the question card lists them, with their labels.
struct TypeChoice
{
    QuestionType type;
    QString label;
};
const QList<TypeChoice> &typeChoices();
QString typeLabel(QuestionType type);

// Drop-down and multiple choice: the kinds that carry options.
bool isListType(QuestionType type);

inline const QString untitledQuestion = QStringLiteral("Question sans titre");
// The first option a list question gets.
inline const QString firstOptionValue = QStringLiteral("Valeur de l'option n° 1");

} // namespace questionnaire

// The copy placed under a question: " (copie)" after the title, the same kind,
// options and required flag, and new ids for the copy and each option.
QuestionnaireQuestion copyQuestion(const QuestionnaireQuestion &question);
