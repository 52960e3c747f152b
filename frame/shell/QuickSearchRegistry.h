#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class QWidget;

// One line of the top bar's quick search: a found item (a title, a grey
// subtitle) or an action offered instead (drawn as "+"). Choosing it closes
// the search and calls `open` with the search widget as context.
struct QuickSearchHit
{
    QString title;
    QString subtitle;
    bool isAction = false;
    std::function<void(QWidget *context)> open;
    QVariant key; // what the line stands for (a patient's id), kept on the row as Qt::UserRole
};

// The search behind the top bar's quick search. Its owner sets it once from
// its register… function:
//
//     QuickSearchRegistry::set([](QString text) -> QCoro::Task<QList<QuickSearchHit>> { … });
//
// The function answers one text with its lines, the actions included (an
// empty answer shows nothing); it should not raise, and a raised error shows
// an empty list. While nobody has set it, the top bar shows no quick search.
class QuickSearchRegistry
{
public:
    using Search = std::function<QCoro::Task<QList<QuickSearchHit>>(QString text)>;

    static void set(Search search);
    static const Search &search();
    static bool isSet();
    // Forgets the search (tests that compose the application anew).
    static void clear();
};
