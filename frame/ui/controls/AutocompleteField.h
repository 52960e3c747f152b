#pragma once

#include "frame/ui/controls/AutocompleteOption.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class FieldBox;
class QLineEdit;
#include "frame/ui/controls/SuggestionList.h"

struct AutocompleteFieldParams
{
    QString label;
    std::function<void(const AutocompleteOption &)> onSelected;
    QString initialText;
    std::function<void(const AutocompleteOption &)> onTextChanged;
    // Answers a typed text; a failure is answered as one (a raised error counts as one).
    std::function<QCoro::Task<AutocompleteAnswer>(QString)> search;
    std::optional<int> minLines;
    bool autofocus = false;
    bool enabled = true;
};

// A text field that proposes choices while the user types. The empty text
// asks nothing; any other text asks `search` at once, and the list shows only
// the answer to the text the field holds now (while it is on its way, that it
// is). A search that finds nothing closes the list, since what is typed stands
// as it is; one that fails says so in the list, whose row asks again. The
// keyboard chooses as the mouse does (SuggestionList).
class AutocompleteField : public QWidget
{
    Q_OBJECT

public:
    explicit AutocompleteField(AutocompleteFieldParams params, QWidget *parent = nullptr);
    ~AutocompleteField() override;

    QString text() const;
    void setText(const QString &text);

    // The list of suggestions (tests read its rows).
    SuggestionList *suggestions() const { return m_list; }
    bool isListOpen() const;
    qreal measuredWidth() const { return m_width; }
    QLineEdit *editor() const { return m_line; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void textEdited(const QString &text);
    void measure();
    QCoro::Task<> runSearch(QString text, quint64 generation);
    void showAnswer(const AutocompleteAnswer &answer);
    void searchAgain();
    void choose(const AutocompleteOption &option);

    AutocompleteFieldParams m_params;
    FieldBox *m_box;
    QLineEdit *m_line;
    QPointer<SuggestionList> m_list;
    qreal m_width = 0;
    quint64 m_generation = 0;
    bool m_shownOnce = false;
};
