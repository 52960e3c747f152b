#pragma once

#include "prescriptions/letters/MedicalLetterState.h"

#include <QFrame>

#include <functional>

class QLabel;
class QScrollArea;
class QToolButton;

struct LetterTitlePickerParams
{
    QString title;
    QString placeholder;
    std::function<void(const QString &)> onTitleChanged;
    // Asked before a suggestion is taken; false keeps everything as it was.
    std::function<void(const LetterSuggestion &, std::function<void()> take)> onPicked;
    std::function<void(const QString &)> onGenerate;
    QList<LetterSuggestion> suggestions;
};

// The letter's title, chosen among the assistant's ready-made letters: the
// header shows it and opens the list; a card sets the title and asks the
// assistant for the letter. The title is not typed here.
class LetterTitlePicker : public QFrame
{
    Q_OBJECT

public:
    explicit LetterTitlePicker(LetterTitlePickerParams params, QWidget *parent = nullptr);

    QString shownTitle() const { return m_title; }
    void setShownTitle(const QString &title);
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    QWidget *header() const { return m_header; }
    // The suggestion cards, in the order of the list.
    QList<QWidget *> cards() const { return m_cards; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refreshHeader();
    void pick(const LetterSuggestion &suggestion);

    LetterTitlePickerParams m_params;
    QString m_title;
    bool m_expanded = false;
    QFrame *m_header;
    QLabel *m_titleLabel;
    QLabel *m_indicator;
    QScrollArea *m_panel;
    QList<QWidget *> m_cards;
};
