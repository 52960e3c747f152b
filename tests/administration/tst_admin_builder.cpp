// The questionnaire builder on the administration page: cards that follow
// their question by id, the checks of a save, and the way back to "Accueil".
#include "administration/AdministrationPage.h"
#include "administration/questionnaires/QuestionCard.h"
#include "administration/questionnaires/QuestionnaireBuilder.h"
#include "administration/questionnaires/QuestionnaireBuilderState.h"
#include "frame/app/RootApp.h"
#include "frame/routing/Router.h"
#include "frame/shell/ScaffoldWithNestedNavigation.h"
#include "frame/state/RootStates.h"
#include "frame/ui/controls/AppDropdown.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/LoadingButton.h"
#include "tests/administration/AdminTestHelpers.h"
#include "tests/support/AppWindow.h"
#include "tests/support/QuestionCount.h"
#include "tests/support/StandinFixture.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QTest>
#include <QToolButton>

using namespace admintest;

// Drives the questionnaire builder through a whole application window and checks both what the
// widgets show and what the shared QuestionnaireBuilderState holds. QTest runs init and cleanup
// around every test and every data row, so each run signs in anew and starts from a reset router.
// The tests call openBuilder first, because page() and the builder exist only once the window is
// up and routed. After a click, results that come at once are compared directly, while slides,
// toasts and the return to tile 0 are polled with the QTRY macros.
class TestAdminBuilder : public QObject
{
    Q_OBJECT

private:
    // Declared before the window: members are destroyed in reverse order, so the window would go
    // first here too, as in cleanup.
    std::unique_ptr<StandinFixture> fixture;
    std::unique_ptr<testing::AppWindow> app;

    QuestionnaireBuilderState &state() { return RootStates::get<QuestionnaireBuilderState>(); }
    // Null when the shell shows another kind of page. Callers use the result unchecked, so the
    // route to /administration has to come first.
    AdministrationPage *page() const { return qobject_cast<AdministrationPage *>(app->root->shell()->currentPage()); }

    // Builds the window, routes to the page and clicks tile 5, in that order, since page() reads
    // through the window. The section is read right after the click, without waiting, and the
    // result is null if it is not a builder.
    QuestionnaireBuilder *openBuilder()
    {
        app = std::make_unique<testing::AppWindow>(QSize(1280, 900));
        appRouter().go(QStringLiteral("/administration"));
        QTest::mouseClick(page()->tile(5), Qt::LeftButton);
        return qobject_cast<QuestionnaireBuilder *>(page()->section());
    }

    // Finds the entry by its item data, so the shown wording does not matter; a kind that is not
    // listed changes nothing. The loop runs on after a match, so the combo box must outlive
    // whatever the signal sets off.
    static void chooseKind(QuestionCard *card, QuestionType type)
    {
        QComboBox *combo = card->typeDropdown()->comboBox();
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemData(i).toInt() == int(type)) {
                combo->setCurrentIndex(i);
                // QComboBox emits activated only for a choice made by the user, not for
                // setCurrentIndex, so it is sent by hand to imitate one.
                Q_EMIT combo->activated(i);
            }
    }

    // The number is the total wanted, not how many to add: a fresh builder holds one question, so
    // 3 means two clicks. A state that already has enough gets none.
    void typeQuestionnaire(QuestionnaireBuilder *builder, const QString &title, int questions)
    {
        retype(builder->infoCard()->titleField(), title);
        while (state().questions.size() < questions)
            builder->addQuestionButton()->button()->click();
    }

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("dr.elamrani"));
        appRouter().reset();
    }
    void cleanup()
    {
        // The window goes first, while the router and the fixture it ran on still exist.
        app.reset();
        appRouter().reset();
        fixture.reset();
    }

    void startsWithOneSelectedListQuestion()
    {
        QuestionnaireBuilder *builder = openBuilder();
        QVERIFY(builder);
        QCOMPARE(page()->selectedIndex(), 5);
        QVERIFY(page()->tile(5)->isMarked());
        QCOMPARE(builder->cards().size(), 1);
        QuestionCard *card = builder->cards().first();
        QCOMPARE(card->badge()->text(), QStringLiteral("Q1"));
        QCOMPARE(card->titleField()->text(), QStringLiteral("Question sans titre"));
        QCOMPARE(card->typeDropdown()->comboBox()->currentText(), QStringLiteral("Liste déroulante"));
        QCOMPARE(card->optionFields().size(), 1);
        QCOMPARE(card->optionFields()[0]->text(), QStringLiteral("Valeur de l'option n° 1"));
        QCOMPARE(card->addOptionButton()->text(), QStringLiteral("Ajouter une option"));
        QVERIFY(card->isMarked());
        QStringList kinds;
        for (int i = 0; i < card->typeDropdown()->comboBox()->count(); ++i)
            kinds << card->typeDropdown()->comboBox()->itemText(i);
        // Compares the order of the entries as well as their wording.
        QCOMPARE(kinds, (QStringList{"Liste déroulante", "Choix multiples", "Texte court", "Texte long"}));
    }

    void cardsEditTheirOwnQuestionAfterARemovalAbove()
    {
        QuestionnaireBuilder *builder = openBuilder();
        builder->addQuestionButton()->button()->click();
        builder->addQuestionButton()->button()->click();
        QCOMPARE(builder->cards().size(), 3);
        QuestionCard *third = builder->cards()[2];
        // Kept as a copy, to compare with the id found in the state after the positions have
        // shifted.
        const QString thirdId = third->questionId();
        retype(builder->cards()[0]->titleField(), QStringLiteral("Antécédents"));
        retype(third->titleField(), QStringLiteral("Poids"));
        // Remove the first question: the third card is now the second, the same widget.
        builder->cards()[0]->removeButton()->click();
        QCOMPARE(builder->cards().size(), 2);
        // A pointer comparison: the removal must keep the remaining widgets and only renumber
        // them, or a card being typed in would be replaced.
        QCOMPARE(builder->cards()[1], third);
        QCOMPARE(third->badge()->text(), QStringLiteral("Q2"));
        // From here the card edits a question now at index 1, though it was created at index 2.
        // Writing to the old position would miss a list of two.
        chooseKind(third, QuestionType::multipleChoice);
        third->addOptionButton()->click();
        third->requiredSwitch()->click();
        retype(third->optionFields()[1], QStringLiteral("Plus de 100 kg"));
        QCOMPARE(state().questions.size(), 2);
        const QuestionnaireQuestion &edited = state().questions[1];
        QCOMPARE(edited.id, thirdId);
        QCOMPARE(edited.title, QStringLiteral("Poids"));
        QCOMPARE(edited.type, QuestionType::multipleChoice);
        QVERIFY(edited.required);
        // One option came with the change to multiple choice and one from the click, so the field
        // typed into at index 1 is the added one.
        QCOMPARE(edited.options.size(), 2);
        QCOMPARE(edited.options[1].value, QStringLiteral("Plus de 100 kg"));
        // The neighbour was added and left alone, so it still has the kind a new question starts
        // with; an edit that landed on the wrong question would show here.
        QCOMPARE(state().questions[0].type, QuestionType::shortText);
        QVERIFY(!state().questions[0].required);
        // The copy goes right below, selected.
        third->duplicateButton()->click();
        QCOMPARE(builder->cards().size(), 3);
        QCOMPARE(builder->cards()[1], third);
        QCOMPARE(builder->cards()[2]->titleField()->text(), QStringLiteral("Poids (copie)"));
        QVERIFY(builder->cards()[2]->isMarked());
        QVERIFY(!third->isMarked());
    }

    void kindChangesRebuildTheAnswerArea()
    {
        QuestionnaireBuilder *builder = openBuilder();
        QuestionCard *card = builder->cards().first();
        card->addOptionButton()->click();
        card->addOptionButton()->click();
        QCOMPARE(card->optionFields().size(), 3);
        QCOMPARE(card->optionFields()[2]->params().label, QStringLiteral("Valeur de l'option 3"));
        chooseKind(card, QuestionType::shortText);
        QCOMPARE(card->answerPreview(), QStringLiteral("Texte de réponse courte"));
        chooseKind(card, QuestionType::longText);
        QCOMPARE(card->answerPreview(), QStringLiteral("Texte de réponse longue"));
        chooseKind(card, QuestionType::dropdown);
        // The three options from before do not come back after the passage through the text kinds:
        // the list starts over with a single default one.
        QCOMPARE(card->optionFields().size(), 1);
        QCOMPARE(card->optionFields()[0]->text(), QStringLiteral("Valeur de l'option n° 1"));
        // Even the last option can be removed; a list without options is refused at the save, not
        // here.
        card->optionRemoveButtons()[0]->click();
        QCOMPARE(card->optionFields().size(), 0);
    }

    void removingTheSelectedQuestionSelectsNone()
    {
        QuestionnaireBuilder *builder = openBuilder();
        builder->addQuestionButton()->button()->click();
        QuestionCard *second = builder->cards()[1];
        QVERIFY(second->isMarked());
        // The floating button comes beside the selected card.
        const auto besideSecond = [&] {
            // The card's top in the builder's coordinates, worked out again at each call because
            // the layout may still be moving.
            const int top = second->mapTo(builder, QPoint()).y();
            // Keeps the button 8 pixels inside the builder. With a height of 800 and a button of
            // 48 the limits are 8 and 744: a card at 900 gives 744, one at -20 gives 8.
            return qBound(8, top, builder->height() - builder->addQuestionButton()->height() - 8);
        };
        QTRY_VERIFY2(!builder->isSliding() && builder->addQuestionButton()->y() == besideSecond(),
                     qPrintable(QStringLiteral("button at %1, card at %2, builder %3")
                                    .arg(builder->addQuestionButton()->y())
                                    .arg(second->mapTo(builder, QPoint()).y())
                                    .arg(builder->height())
                                    + (builder->isSliding() ? " sliding" : " still")));
        // Taken only once the slide has ended, so that it is a resting place to compare with.
        const QPoint placed = builder->addQuestionButton()->pos();
        second->removeButton()->click();
        QVERIFY(!state().selectedQuestionId);
        // Lets pending events run, so that a slide started by the removal would be noticed by the
        // next check.
        QCoreApplication::processEvents();
        QVERIFY(!builder->isSliding());
        QCOMPARE(builder->addQuestionButton()->pos(), placed);
        // Pressing a card selects it.
        QTest::mouseClick(builder->cards()[0], Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(state().selectedQuestionId, std::optional<QString>(builder->cards()[0]->questionId()));
    }

    void saveChecks_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("message");
        // Each row breaks one rule and leaves the others satisfied, so the message can only come
        // from the rule meant. Here the default question is valid and the title is just spaces.
        QTest::newRow("title of blanks") << "   " << "" << "Le titre du formulaire est obligatoire";
        QTest::newRow("the only question removed") << "Suivi" << "removeAll" << "Au moins une question est requise";
        QTest::newRow("second question without options")
            << "Suivi" << "emptySecond" << "La question 2 doit avoir au moins une option";
    }
    void saveChecks()
    {
        QFETCH(QString, title);
        QFETCH(QString, scenario);
        QFETCH(QString, message);
        QuestionnaireBuilder *builder = openBuilder();
        retype(builder->infoCard()->titleField(), title);
        if (scenario == QLatin1String("removeAll")) {
            builder->cards()[0]->removeButton()->click();
        } else if (scenario == QLatin1String("emptySecond")) {
            builder->addQuestionButton()->button()->click();
            QuestionCard *second = builder->cards()[1];
            chooseKind(second, QuestionType::multipleChoice);
            // Takes away the one option the new kind brought. The question sits at index 1, and
            // the message counts from one, hence "question 2".
            second->optionRemoveButtons()[0]->click();
        }
        QTest::mouseClick(builder->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(toastText().contains(QStringLiteral("Erreur de validation")));
        QVERIFY(toastText().contains(message));
        // The very same widget is still shown, so a refused save neither leaves the builder nor
        // rebuilds it.
        QCOMPARE(page()->section(), builder);
    }

    void validSaveConfirmsAndReturnsToTheWelcome()
    {
        QuestionnaireBuilder *builder = openBuilder();
        typeQuestionnaire(builder, QStringLiteral("Suivi"), 3);
        QElapsedTimer clock;
        // Started before the click, so the time measured covers the whole save; the slack of
        // polling can only lengthen it.
        clock.start();
        QTest::mouseClick(builder->saveButton(), Qt::LeftButton);
        // Checked without waiting: the button has to be busy as soon as the click returns.
        QVERIFY(builder->saveButton()->isBusy());
        QTRY_VERIFY(toastText().contains(QStringLiteral("Formulaire enregistré")));
        QVERIFY(clock.elapsed() >= 450);
        // The title stands between no-break spaces inside the guillemets; ordinary spaces would
        // not match.
        QVERIFY(toastText().contains(
            QStringLiteral("Le formulaire «\u00a0Suivi\u00a0» a été enregistré avec succès (3 question(s))")));
        QTRY_COMPARE(page()->selectedIndex(), 0);
        QCOMPARE(page()->section()->objectName(), QStringLiteral("adminWelcomePanel"));
        QVERIFY(page()->tile(0)->isMarked());
        // The questionnaire stays as it was left, and shows again.
        QCOMPARE(state().questions.size(), 3);
        QTest::mouseClick(page()->tile(5), Qt::LeftButton);
        // Fetched anew, since the earlier pointer belongs to a section the page has left.
        auto *again = qobject_cast<QuestionnaireBuilder *>(page()->section());
        QCOMPARE(again->infoCard()->titleField()->text(), QStringLiteral("Suivi"));
        QCOMPARE(again->cards().size(), 3);
    }

    void confirmedCancelKeepsTheQuestionnaire()
    {
        QuestionnaireBuilder *builder = openBuilder();
        typeQuestionnaire(builder, QStringLiteral("Bilan annuel"), 2);
        // Set up before the click, because the click is what brings the question.
        confirmNextQuestion();
        QTest::mouseClick(builder->cancelButton(), Qt::LeftButton);
        QTRY_COMPARE(page()->selectedIndex(), 0);
        QCOMPARE(state().title, QStringLiteral("Bilan annuel"));
        QCOMPARE(state().questions.size(), 2);
    }

    // The questionnaire is what its state holds, cards included: a card
    // edited (an option added, a kind changed, a question removed) is asked
    // about once by "Annuler"; a builder left as it was opened goes at once.
    void anEditedCardIsAskedAboutOnce_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::newRow("option added") << QStringLiteral("option");
        QTest::newRow("kind changed") << QStringLiteral("kind");
        QTest::newRow("question added") << QStringLiteral("question");
        QTest::newRow("question removed") << QStringLiteral("removed");
        // The empty value matches no branch of the test, so the builder is cancelled untouched.
        QTest::newRow("nothing changed") << QString();
    }
    void anEditedCardIsAskedAboutOnce()
    {
        QFETCH(QString, edit);
        QuestionnaireBuilder *builder = openBuilder();
        QVERIFY(builder);
        QuestionCard *card = builder->cards().first();
        if (edit == QStringLiteral("option"))
            QTest::mouseClick(card->addOptionButton(), Qt::LeftButton);
        else if (edit == QStringLiteral("kind"))
            chooseKind(card, QuestionType::longText);
        else if (edit == QStringLiteral("question"))
            QTest::mouseClick(builder->addQuestionButton()->button(), Qt::LeftButton);
        else if (edit == QStringLiteral("removed"))
            QTest::mouseClick(card->removeButton(), Qt::LeftButton);
        // Created after the edit and before the cancel, so only questions raised by leaving are
        // counted. Its answer is to leave, which lets every row end on tile 0.
        testing::QuestionCount questions(testing::QuestionCount::Answer::leave);
        QTest::mouseClick(builder->cancelButton(), Qt::LeftButton);
        QTRY_COMPARE(page()->selectedIndex(), 0);
        // Read after the return to the welcome, so a second question on the way out would make it
        // 2 and fail.
        QCOMPARE(questions.count(), edit.isEmpty() ? 0 : 1);
    }
};

// Supplies main with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source, not in a header.
QTEST_MAIN(TestAdminBuilder)
#include "tst_admin_builder.moc"
