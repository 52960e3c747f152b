#pragma once

#include <QList>
#include <QString>

namespace testing {

// A source of the code the application runs, as the tables that read the
// sources see it: named from the checkout ("patients/record/TodoTasksCard.cpp"),
// its comments blanked with its lines kept.
struct CodeSource
{
    QString name;
    QString text;
};
QList<CodeSource> codeSources();

} // namespace testing
