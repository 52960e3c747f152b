#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// One choice of an AutocompleteField: the found object (absent for the typed
// text itself) and the text shown for it.
struct AutocompleteOption
{
    QVariant value;
    QString label;

    bool hasValue() const { return value.isValid(); }
};

// What a search answers to one text: its choices, or that it could not find
// out (the back-end refused or was not reached), with the reason it gave. A
// failure is never an empty list: the field says it failed and offers to ask
// again, as the top bar's quick search does. A failed answer may still hold
// choices found elsewhere (built-in ones); the list shows them above the failure.
struct AutocompleteAnswer
{
    QList<AutocompleteOption> options;
    bool failed = false;
    QString reason;

    static AutocompleteAnswer found(QList<AutocompleteOption> options) { return {std::move(options), false, {}}; }
    static AutocompleteAnswer failure(const QString &reason = {}) { return {{}, true, reason.trimmed()}; }
    // The first of a refusal's messages, as the list shows one line of it.
    static AutocompleteAnswer failure(const QStringList &messages)
    {
        return failure(messages.isEmpty() ? QString() : messages.first());
    }
};
