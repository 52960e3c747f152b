#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStringList>
#include <QTest>
#include <QTimer>

namespace testing {

// Counts the questions asked while it lives, whatever kind they are (the
// question about unsaved typing, a confirmation, a choice), and answers each
// one as it shows: "Rester" / cancel when told to stay, "Quitter sans
// enregistrer" / confirm when told to leave (a question with neither is left
// for the test to answer), none when told to let the test answer. A question
// stacked on an answered one counts again.
class QuestionCount : public QObject
{
public:
    enum class Answer { stay, leave, byTheTest };

    explicit QuestionCount(Answer answer)
        : m_answer(answer)
    {
        qApp->installEventFilter(this);
    }
    ~QuestionCount() override { qApp->removeEventFilter(this); }

    int count() const { return m_names.size(); }
    // The object names of the questions, in the order they came.
    QStringList names() const { return m_names; }
    // Every question seen is gone: whoever asked it has heard the answer
    // (a press before then is taken for the question still open).
    bool settled() const
    {
        for (const QPointer<QDialog> &question : m_questions)
            if (question)
                return false;
        return true;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (!dialog || !dialog->isWindow() || m_seen.contains(dialog) || !isQuestion(dialog))
            return false;
        m_seen.insert(dialog);
        m_questions.append(dialog);
        m_names.append(dialog->objectName());
        QPointer<QDialog> shown(dialog);
        const Answer answer = m_answer;
        if (answer == Answer::byTheTest)
            return false;
        // Answered once it is up, as a user would.
        QTimer::singleShot(0, qApp, [shown, answer] {
            if (!shown)
                return;
            for (const char *name : answer == Answer::stay ? stayNames() : leaveNames())
                if (auto *button = shown->findChild<QPushButton *>(QString::fromLatin1(name))) {
                    button->click();
                    return;
                }
        });
        return false;
    }

private:
    static QList<const char *> stayNames() { return {"stayButton", "cancelButton"}; }
    static QList<const char *> leaveNames() { return {"dropTypingButton", "confirmButton"}; }

    // Every question of the application is drawn on the same card.
    static bool isQuestion(QDialog *dialog)
    {
        return dialog->findChild<QWidget *>(QStringLiteral("confirmationCard")) != nullptr;
    }

    Answer m_answer;
    QSet<QDialog *> m_seen;
    QList<QPointer<QDialog>> m_questions;
    QStringList m_names;
};

// Presses the "Annuler" of a form holding typing and drops the typing, as the
// question offers. Says what went wrong, or nothing when the question came
// once and, answered, left the form `closed`.
template<typename Closed>
QString cancelDroppingTyping(QAbstractButton *cancel, Closed closed)
{
    QuestionCount questions(QuestionCount::Answer::leave);
    QTest::mouseClick(cancel, Qt::LeftButton);
    if (!QTest::qWaitFor(closed))
        return QStringLiteral("the form is still open after its question");
    if (!QTest::qWaitFor([&questions] { return questions.settled(); }))
        return QStringLiteral("the question is still open");
    if (questions.count() != 1)
        return QStringLiteral("%1 questions asked where one was expected").arg(questions.count());
    return {};
}

} // namespace testing
