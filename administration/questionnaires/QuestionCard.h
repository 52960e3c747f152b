#pragma once

#include "administration/questionnaires/QuestionnaireQuestion.h"

#include <QAbstractButton>
#include <QFrame>
#include <QList>
#include <QString>

class AppDropdown;
class LabeledTextField;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class QuestionnaireBuilderState;

// The on/off switch of "Obligatoire".
class ToggleSwitch : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ToggleSwitch(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The card of one question. It stays alive for as long as its question
// exists and refreshes in place; every action looks its question up by id
// when it runs, so a question removed above never shifts an edit onto the
// wrong one.
class QuestionCard : public QFrame
{
    Q_OBJECT

public:
    QuestionCard(QString questionId, QuestionnaireBuilderState &state, QWidget *parent = nullptr);

    const QString &questionId() const { return m_questionId; }
    void refresh(const QuestionnaireQuestion &question, int index, bool selected);

    QLabel *badge() const { return m_badge; }
    LabeledTextField *titleField() const { return m_title; }
    AppDropdown *typeDropdown() const { return m_type; }
    QList<LabeledTextField *> optionFields() const;
    QList<QToolButton *> optionRemoveButtons() const;
    QPushButton *addOptionButton() const { return m_addOption; }
    QToolButton *duplicateButton() const { return m_duplicate; }
    QToolButton *removeButton() const { return m_remove; }
    ToggleSwitch *requiredSwitch() const { return m_required; }
    // The answer preview shown for the text kinds, empty for the list kinds.
    QString answerPreview() const;
    bool isMarked() const { return m_selected; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct OptionRow
    {
        QString optionId;
        QWidget *row = nullptr;
        QLabel *badge = nullptr;
        LabeledTextField *field = nullptr;
        QToolButton *remove = nullptr;
    };

    void watch(QWidget *widget);
    OptionRow makeOptionRow(const QuestionOption &option);
    void syncOptions(const QList<QuestionOption> &options);

    QString m_questionId;
    QuestionnaireBuilderState &m_state;
    bool m_selected = false;
    QLabel *m_badge = nullptr;
    LabeledTextField *m_title = nullptr;
    AppDropdown *m_type = nullptr;
    QStackedWidget *m_answer = nullptr;
    QWidget *m_optionsHost = nullptr;
    QVBoxLayout *m_optionsLayout = nullptr;
    QList<OptionRow> m_options;
    QPushButton *m_addOption = nullptr;
    QLabel *m_textPreview = nullptr;
    QLabel *m_textPreviewIcon = nullptr;
    QToolButton *m_duplicate = nullptr;
    QToolButton *m_remove = nullptr;
    QLabel *m_requiredIcon = nullptr;
    ToggleSwitch *m_required = nullptr;
};
