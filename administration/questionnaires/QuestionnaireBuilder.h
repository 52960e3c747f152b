#pragma once

#include <QCoro/QCoroTask>
#include <QFrame>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

class CancelEntryButton;
class LabeledTextField;
class LoadingButton;
class QPropertyAnimation;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QuestionCard;
class QuestionnaireBuilderState;

// The title and description of the questionnaire.
class QuestionnaireInfoCard : public QFrame
{
    Q_OBJECT

public:
    explicit QuestionnaireInfoCard(QuestionnaireBuilderState &state, QWidget *parent = nullptr);

    LabeledTextField *titleField() const { return m_title; }
    LabeledTextField *descriptionField() const { return m_description; }

private:
    LabeledTextField *m_title;
    LabeledTextField *m_description;
};

// The floating "Ajouter une question" beside the selected question.
class AddQuestionButton : public QFrame
{
    Q_OBJECT

public:
    explicit AddQuestionButton(QuestionnaireBuilderState &state, QWidget *parent = nullptr);
    QToolButton *button() const { return m_button; }

private:
    QToolButton *m_button;
};

// "Créateur de questionnaire": the questionnaire kept in QuestionnaireBuilderState,
// one card per question. Its save and its confirmed cancel call `close`, as
// closing a page opened on top would; the questionnaire stays as it is.
class QuestionnaireBuilder : public QWidget
{
    Q_OBJECT

public:
    explicit QuestionnaireBuilder(std::function<void()> close, QWidget *parent = nullptr);

    QuestionnaireInfoCard *infoCard() const { return m_info; }
    QList<QuestionCard *> cards() const;
    QuestionCard *card(const QString &questionId) const { return m_cards.value(questionId); }
    AddQuestionButton *addQuestionButton() const { return m_add; }
    LoadingButton *saveButton() const { return m_save; }
    CancelEntryButton *cancelButton() const { return m_cancel; }
    // True while the floating button slides to the selected question.
    bool isSliding() const;

    QCoro::Task<> saveQuestionnaire();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    // Once the layout has settled: the button follows the selected card.
    void schedulePlacement();
    void placeAddButton(bool animate);

    QuestionnaireBuilderState &m_state;
    std::function<void()> m_close;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QuestionnaireInfoCard *m_info = nullptr;
    QVBoxLayout *m_cardsLayout = nullptr;
    QHash<QString, QuestionCard *> m_cards;
    QList<QuestionCard *> m_order;
    AddQuestionButton *m_add = nullptr;
    QPropertyAnimation *m_slide = nullptr;
    CancelEntryButton *m_cancel = nullptr;
    LoadingButton *m_save = nullptr;
    bool m_placementPending = false;
};
