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

// What a search answers to one text: its lines, or that it could not find
// out (the back-end refused or was not reached), with the reason it gave.
struct QuickSearchAnswer
{
    QList<QuickSearchHit> hits;
    bool failed = false;
    QString reason;
};

// The search behind the top bar's quick search. Its owner sets it once from
// its register… function:
//
//     QuickSearchRegistry::set([](QString text) -> QCoro::Task<QuickSearchAnswer> { … });
//
// The function answers one text with its lines, the actions included (an
// empty answer shows nothing). A failed search is said as such, never offered
// as an empty one; a raised error counts as a failure. While nobody has set
// it, the top bar shows no quick search.
class QuickSearchRegistry
{
public:
    using Search = std::function<QCoro::Task<QuickSearchAnswer>(QString text)>;

    static void set(Search search);
    static const Search &search();
    static bool isSet();
    // Forgets the search (tests that compose the application anew).
    static void clear();
};
