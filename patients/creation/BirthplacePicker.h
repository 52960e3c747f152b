#pragma once

#include "frame/ui/controls/AutocompleteOption.h"
#include "patients/Country.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>

class AutocompleteField;
class QLabel;

// "Lieu de naissance": the countries matching the typed text, from the
// back-end. A failed search simply proposes nothing. Only a picked country
// counts: a text typed and left unpicked, or the field emptied, is refused by
// `validate`, never sent as the country shown before it.
class BirthplacePicker : public QWidget
{
    Q_OBJECT

public:
    BirthplacePicker(const Country &current, std::function<void(const Country &)> onPicked,
                     QWidget *parent = nullptr);

    AutocompleteField *field() const { return m_field; }
    // Shows another country (the form's patient changed).
    void setCountry(const Country &country);
    // Shows `country` whatever was typed since (the form's edits are discarded).
    void resetTo(const Country &country);
    // False, with a message under the field, while its text is not the name
    // of the country picked (or given).
    bool validate();
    QLabel *messageLabel() const { return m_message; }

    static inline const QString unpickedMessage =
        QStringLiteral("Veuillez choisir le lieu de naissance parmi les pays proposés");
    static inline const QString emptiedMessage = QStringLiteral("Veuillez choisir le lieu de naissance du patient");

    static QCoro::Task<AutocompleteAnswer> suggestions(QString text);

private:
    void showMessage(const QString &message);

    AutocompleteField *m_field = nullptr;
    QLabel *m_message = nullptr;
    std::function<void(const Country &)> m_onPicked;
    int m_shownId = -1;
    QString m_shownName;
};
