// The pages that write a template: the creation of a biology, imaging or
// paramedical template, the change of an existing one, the variables put in
// at the cursor, the busy save and the assistant, against the stand-in.
#include "administration/templates/DocumentTemplateEditors.h"
#include "administration/templates/DocumentTemplateList.h"
#include "consultations/assistant/AiAssistantChat.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/HtmlEditor.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/SidePanel.h"
#include "tests/administration/TemplateTestHelpers.h"
#include "tests/support/QuestionCount.h"
#include "tests/support/ReopenedRows.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

using namespace admintest;
using namespace templatetest;
using standin::Failure;

class TestAdminTemplateEditors : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> fixture;
    // Lives as long as the test object and is opened anew by each test, so cleanup has to release
    // its app.
    TemplateSection section;
    standin::StandinServer &server() { return fixture->server(); }

    // Waits for the table view because the helpers below press things that belong to the loaded
    // list. It gives false when the section does not open or the table does not appear in time.
    testing::Waited openLoaded(QSize size = QSize(1400, 900))
    {
        if (!section.open(size))
            return testing::Waited(false);
        return QTest::qWaitFor([&] { return section.list()->view() == DocumentTemplateList::View::Table; });
    }

    // The entry is the position in the list's menu for new templates: 0 for biology, 1 for
    // imaging, 2 for paramedical. The result is null when the list does not load, no page shows up
    // or the page is of another type, so callers check it before use.
    DocumentTemplateCreatePage *openCreation(int entry)
    {
        if (!openLoaded())
            return nullptr;
        // Triggers the action directly, so the menu does not have to be popped up on screen.
        section.list()->newTemplateMenu()->menu()->actions().at(entry)->trigger();
        // Waits until the page is visible and not just pushed, since the tests go on at once with
        // clicks and typing that need a shown widget.
        if (!QTest::qWaitFor([&] { return section.pushed() && section.pushed()->isVisible(); }))
            return nullptr;
        return qobject_cast<DocumentTemplateCreatePage *>(section.pushed());
    }

    // Goes through the row's own edit button, so the title has to be one that the loaded table
    // offers. As with openCreation, null means that some step failed.
    DocumentTemplateEditPage *openEdition(const QString &title, QSize size = QSize(1400, 900))
    {
        if (!openLoaded(size))
            return nullptr;
        QToolButton *edit = section.rowButton(title, QStringLiteral("editButton"));
        if (!edit)
            return nullptr;
        QTest::mouseClick(edit, Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return section.pushed() && section.pushed()->isVisible(); }))
            return nullptr;
        return qobject_cast<DocumentTemplateEditPage *>(section.pushed());
    }

    QList<standin::RecordedRequest> sent(const QString &path) { return server().requestsTo(path); }

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("admin"));
        appRouter().reset();
    }
    void cleanup()
    {
        // Taken down in the reverse order of the setup: the app with its pages goes while the
        // router and the server are still there, and the fixture goes last.
        section.app.reset();
        appRouter().reset();
        fixture.reset();
    }

    void creationPagesByKind_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("banner");
        QTest::newRow("biology") << 0 << "Créer un modèle d'ordonnance biologique" << "CRÉER L'ORDONNANCE DE BIOLOGIE"
                                 << "Ordonnance de biologie";
        QTest::newRow("imaging") << 1 << "Créer un modèle d'ordonnance d'imagerie" << "CRÉER L'ORDONNANCE D'IMAGERIE"
                                 << "Ordonnance d'imagerie";
        QTest::newRow("paramedical") << 2 << "Créer un modèle d'ordonnance paramédicale"
                                     << "CRÉER L'ORDONNANCE PARAMÉDICALE" << "Ordonnance paramédicale";
    }

    void creationPagesByKind()
    {
        QFETCH(int, entry);
        QFETCH(QString, title);
        QFETCH(QString, button);
        QFETCH(QString, banner);
        DocumentTemplateCreatePage *page = openCreation(entry);
        QVERIFY(page);
        QCOMPARE(page->title(), QStringLiteral("Administration"));
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("templatePageTitle"))->text(), title);
        QCOMPARE(page->saveButton()->text(), button);
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("bannerLabel"))->text(), banner);
        QCOMPARE(page->editor()->textEdit()->height(), 454);
        QStringList tokens;
        // Every push button under the panel is counted as a variable, so a button of another kind
        // added there would break the count. The first and last checks also depend on the order in
        // which the buttons were created.
        for (QPushButton *token : page->variablesPanel()->findChildren<QPushButton *>())
            tokens << token->text();
        QCOMPARE(tokens.size(), 20);
        QCOMPARE(tokens.first(), QStringLiteral("[NOM_PATIENT]"));
        QCOMPARE(tokens.last(), QStringLiteral("[OBSERVATIONS]"));
    }

    void requiredFieldsSendNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("nameMessage");
        QTest::addColumn<QString>("categoryMessage");
        // Each row leaves one field empty and expects a message under that field and none under
        // the other.
        QTest::newRow("empty category") << "Bilan" << "" << "" << "La catégorie du modèle est obligatoire";
        QTest::newRow("empty name") << "" << "Sang" << "Le nom du modèle est obligatoire" << "";
    }

    void requiredFieldsSendNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, category);
        QFETCH(QString, nameMessage);
        QFETCH(QString, categoryMessage);
        DocumentTemplateCreatePage *page = openCreation(0);
        QVERIFY(page);
        // An empty value means the field is not touched at all, so the message has to come from
        // pressing save and not from editing the field.
        if (!name.isEmpty())
            retype(page->nameField(), name);
        if (!category.isEmpty())
            retype(page->categoryField(), category);
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(messageOf(page->categoryField()), categoryMessage);
        QCOMPARE(messageOf(page->nameField()), nameMessage);
        QVERIFY(sent(QStringLiteral("/api/v1/ModelBiologicalPrescriptions")).isEmpty());
        // The page must still be open, so that the user can fill in the missing field.
        QVERIFY(section.pushed());
    }

    void anUntouchedEditorCreatesAnEmptyContentAndTheListShowsIt()
    {
        DocumentTemplateCreatePage *page = openCreation(0);
        QVERIFY(page);
        retype(page->nameField(), QStringLiteral("Bilan"));
        retype(page->categoryField(), QStringLiteral("Sang"));
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(toastShows(QStringLiteral("Modèle créé avec succès"), QStringLiteral("Le modèle «\u00a0Bilan\u00a0» a été créé")));
        const auto created = sent(QStringLiteral("/api/v1/ModelBiologicalPrescriptions/create"));
        QCOMPARE(created.size(), 1);
        QCOMPARE(created[0].method, QByteArray("POST"));
        // The whole body is compared, including the order of the keys. A new template goes out
        // with id 0, the category travels under "model", and an untouched editor must give an
        // empty string and not the markup of an empty document.
        QCOMPARE(created[0].body,
                 QByteArray(R"({"id":0,"title":"Bilan","model":"Sang","prescription":"","longTermIllness":false})"));
        QTRY_VERIFY(!section.pushed());
        // The list reloads once the page has closed: wait for that reload's pager.
        auto pagerText = [this] {
            return section.list()->view() == DocumentTemplateList::View::Table && section.list()->pager()
                ? section.list()->pager()->text()
                : QString();
        };
        // Page 1 of 3 over 26 templates. The new one is looked for on the last page, hence the two
        // clicks on the next button.
        QTRY_COMPARE(pagerText(), QStringLiteral("1 - 3 sur 26"));
        QTest::mouseClick(section.list()->pager()->nextButton(), Qt::LeftButton);
        // The pager is fetched again after the click instead of being kept in a variable, because
        // it may be absent while a page loads.
        QTRY_VERIFY(section.list()->pager() && section.list()->pager()->nextButton());
        QTest::mouseClick(section.list()->pager()->nextButton(), Qt::LeftButton);
        QTRY_VERIFY(section.list()->pager() && section.list()->pager()->text() == QStringLiteral("3 - 3 sur 26"));
        QCOMPARE(section.titles().last(), QStringLiteral("Bilan"));
        // Row 5 is the sixth and last row: two full pages of 10 leave 6 of the 26 templates for
        // the third.
        QCOMPARE(section.list()->table()->item(5, 1)->text(), QStringLiteral("Ordonnance biologique"));
    }

    // The creation's answer comes only after the client gave up; it is
    // pressed again on the same page, or on one closed and opened again for
    // the same template: the practice has it once, and what was shown in
    // between said its outcome was unknown.
    void aTimedOutTemplateCreatedAgainIsStoredOnce_data()
    {
        testing::addArrivalAndReopenRows(QStringLiteral("page closed and opened again"));
    }
    void aTimedOutTemplateCreatedAgainIsStoredOnce()
    {
        QFETCH(bool, arrived);
        QFETCH(bool, reopened);
        const QString name = QStringLiteral("Bilan du sportif");
        const QString creations = QStringLiteral("/api/v1/ModelBiologicalPrescriptions/create");
        const auto stored = [&] {
            int count = 0;
            for (const standin::StoredTemplate &item : store(server()).templates)
                count += item.title == name;
            return count;
        };
        // Types the same name, category and text each time, so that the second attempt after
        // reopening describes the same template as the first.
        const auto typeAll = [&](DocumentTemplateCreatePage *page) {
            retype(page->nameField(), name);
            retype(page->categoryField(), QStringLiteral("Thyroïde"));
            QTextEdit *edit = page->editor()->textEdit();
            edit->setFocus();
            typeText(edit, QStringLiteral("TSH, T4 libre"));
        };
        DocumentTemplateCreatePage *page = openCreation(0);
        QVERIFY(page);
        typeAll(page);
        // Has to be set before the click, as it acts on the next creation. The arrived flag
        // decides whether that creation is stored although its answer comes too late, which the
        // count of 1 or 0 below confirms.
        testing::answerNextTooLate(server(), "POST", creations, arrived);
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QVERIFY(page->isBusy());
        // The wait is longer than the client's own time limit, so the page has time to give up and
        // become usable again.
        QTRY_VERIFY_WITH_TIMEOUT(!page->isBusy(), testing::pastSilenceMs());
        // The text is kept now because the second save can bring a toast of its own. It is
        // examined at the end, after the counts.
        const QString said = toastText();
        QVERIFY(section.pushed() == page);
        QCOMPARE(page->nameField()->text(), name);
        QCOMPARE(stored(), arrived ? 1 : 0);
        if (reopened) {
            // Closed by "Annuler", the typing dropped as the question offers.
            const QString cancelled = testing::cancelDroppingTyping(page->cancelButton(), [&] { return !section.pushed(); });
            QVERIFY2(cancelled.isEmpty(), qPrintable(cancelled));
            section.list()->newTemplateMenu()->menu()->actions().at(0)->trigger();
            QTRY_VERIFY(section.pushed() && section.pushed()->isVisible());
            page = qobject_cast<DocumentTemplateCreatePage *>(section.pushed());
            QVERIFY(page);
            typeAll(page);
        }
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!section.pushed());
        QCOMPARE(stored(), 1);
        // If the first creation arrived, the second press must finish without another POST. If it
        // did not, the second POST is the one that stores the template. Both ways the store ends
        // with one.
        QCOMPARE(sent(creations).size(), arrived ? 1 : 2);
        QVERIFY2(said.contains(QStringLiteral("Le modèle a peut-être déjà été enregistré")), qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("Erreur lors de la création")), qPrintable(said));
        // Lets go of the answer still held by the server, so that no request is left pending when
        // the fixture is destroyed.
        server().releaseHeld();
    }

    void aVariableGoesInAtTheSelection_data()
    {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("text");
        // "Bonjour " takes eight characters, so position 8 is just before "Madame" and 14 is the
        // end of the text. From 8 to 14 the word is selected and must be replaced; with both at 8
        // nothing is selected and the variable is inserted.
        QTest::newRow("cursor after the greeting") << 8 << 8 << "Bonjour [NOM_PATIENT]Madame";
        QTest::newRow("word selected left to right") << 8 << 14 << "Bonjour [NOM_PATIENT]";
        QTest::newRow("word selected right to left") << 14 << 8 << "Bonjour [NOM_PATIENT]";
        QTest::newRow("cursor at the start") << 0 << 0 << "[NOM_PATIENT]Bonjour Madame";
    }

    void aVariableGoesInAtTheSelection()
    {
        QFETCH(int, anchor);
        QFETCH(int, position);
        QFETCH(QString, text);
        DocumentTemplateCreatePage *page = openCreation(2);
        QVERIFY(page);
        QTextEdit *edit = page->editor()->textEdit();
        edit->setFocus();
        typeText(edit, QStringLiteral("Bonjour Madame"));
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(anchor);
        // The first setPosition moves both ends of the cursor and this one only the free end. With
        // 14 and then 8 the selection runs backwards, which catches an insertion that starts from
        // the position instead of the start of the selection.
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
        QTest::mouseClick(page->variablesPanel()->tokenButton(QStringLiteral("[NOM_PATIENT]")), Qt::LeftButton);
        QCOMPARE(edit->toPlainText(), text);
        QVERIFY(!edit->textCursor().hasSelection());
        // The cursor ends right after the variable, whose name with its brackets is 13 characters
        // long: 8 + 13 = 21 for a selection in either direction, and 13 when inserting at the
        // start.
        QCOMPARE(edit->textCursor().position(), qMin(anchor, position) + 13);
        QVERIFY(page->contentHtml().contains(QStringLiteral("[NOM_PATIENT]")));

        retype(page->nameField(), QStringLiteral("Kinésithérapie"));
        retype(page->categoryField(), QStringLiteral("Rééducation"));
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(sent(QStringLiteral("/api/v1/ModelParamedicalPrescriptions/create")).size(), 1);
        const Json body = sent(QStringLiteral("/api/v1/ModelParamedicalPrescriptions/create"))[0].json();
        // The HTML sent is read back into a document and compared as plain text, so the check does
        // not depend on the markup the editor writes around it.
        QTextDocument written;
        written.setHtml(QString::fromStdString(body["prescription"].get<std::string>()));
        QCOMPARE(written.toPlainText(), text);
    }

    void aSaveBeforeAnyChangeSendsTheStoredHtml_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // An empty "shown" column means that the visible text is not compared as a whole; the test
        // then only looks for "étendu", which proves that the entity was decoded for display.
        QTest::newRow("html with references")
            << "<p>Bilan <strong>lipidique</strong> &eacute;tendu&nbsp;:</p><ul><li>CT</li><li>HDL</li></ul>"
            << QString();
        QTest::newRow("plain text") << "Tension < 14" << "Tension < 14";
    }

    void aSaveBeforeAnyChangeSendsTheStoredHtml()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        // A reference into the server's store, changed before the page opens so that the list and
        // the page load this content.
        standin::StoredTemplate &first = store(server()).templates.first();
        first.prescription = stored;
        const QString title = first.title;
        DocumentTemplateEditPage *page = openEdition(title);
        QVERIFY(page);
        QCOMPARE(page->title(), QString());
        QCOMPARE(page->nameField()->text(), title);
        if (!shown.isEmpty())
            QCOMPARE(page->editor()->textEdit()->toPlainText(), shown);
        else
            QVERIFY(page->editor()->textEdit()->toPlainText().contains(QStringLiteral("étendu")));
        // Until something is edited the page must return the stored text exactly, entities
        // included. Taking it from the editor would rewrite the markup on a save that changed
        // nothing.
        QCOMPARE(page->contentHtml(), stored);
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(toastShows(QStringLiteral("Modèle mis à jour"),
                               QStringLiteral("Le modèle «\u00a0") + title + QStringLiteral("\u00a0» a été mis à jour avec succès")));
        const auto updates = sent(QStringLiteral("/api/v1/ModelBiologicalPrescriptions/update"));
        QCOMPARE(updates.size(), 1);
        QCOMPARE(updates[0].method, QByteArray("PUT"));
        // OrderedJson keeps the keys in the order they are added, which makes the comparison of
        // the raw body possible. An update carries the real identifier and, unlike a creation, no
        // longTermIllness key.
        standin::OrderedJson expected;
        expected["id"] = first.id;
        expected["title"] = title.toStdString();
        expected["model"] = first.model.toStdString();
        expected["prescription"] = stored.toStdString();
        QCOMPARE(updates[0].body, QByteArray::fromStdString(expected.dump()));
        QTRY_VERIFY(!section.pushed());
    }

    void thePlainTextSurvivesTheFirstKeystroke()
    {
        store(server()).templates.first().prescription = QStringLiteral("Tension < 14");
        DocumentTemplateEditPage *page = openEdition(store(server()).templates.first().title);
        QVERIFY(page);
        QTextEdit *edit = page->editor()->textEdit();
        edit->setFocus();
        edit->moveCursor(QTextCursor::End);
        // After this typing the content no longer equals the stored text and has to be produced as
        // HTML.
        typeText(edit, QStringLiteral(" mmHg"));
        QCOMPARE(edit->toPlainText(), QStringLiteral("Tension < 14 mmHg"));
        QTextDocument written;
        written.setHtml(page->contentHtml());
        QCOMPARE(written.toPlainText(), QStringLiteral("Tension < 14 mmHg"));
        // The "<" of the plain text has to be escaped once the content is written as HTML. Reading
        // it back above shows that the words after the sign were kept too.
        QVERIFY(page->contentHtml().contains(QStringLiteral("&lt;")));
    }

    void aRefusedSaveKeepsThePageAndItsContent()
    {
        // Title and detail of the expected toast share one string; section() cuts it at the bar
        // when the toast is checked.
        const QString toast = QStringLiteral("Erreur lors de la mise à jour du modèle|Modèle verrouillé par un autre poste");
        auto &items = store(server()).templates;
        Failure refusal;
        refusal.body = standin::OrderedJson::parse(
            R"({"succeeded":false,"messages":["Modèle verrouillé par un autre poste"],"data":null})");
        // Tied to PUT on the update path, so opening the page beforehand is not affected.
        server().fail("PUT", QStringLiteral("/api/v1/ModelBiologicalPrescriptions/update"), refusal);
        DocumentTemplateEditPage *page = openEdition(items.first().title);
        QVERIFY(page);
        retype(page->nameField(), QStringLiteral("Bilan du matin"));
        QTextEdit *edit = page->editor()->textEdit();
        edit->setFocus();
        edit->moveCursor(QTextCursor::End);
        typeText(edit, QStringLiteral(" a jeun"));
        // Taken just before the save, to show afterwards that the refusal left the editor's text
        // as it was.
        const QString typed = edit->toPlainText();
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(toastShows(toast.section(QLatin1Char('|'), 0, 0), toast.section(QLatin1Char('|'), 1)));
        QVERIFY(section.pushed() == page);
        QVERIFY(!page->isBusy());
        // The busy state has to be lifted after a refusal, otherwise the user could neither try
        // again nor leave.
        QVERIFY(page->backButton()->isEnabled());
        QCOMPARE(page->nameField()->text(), QStringLiteral("Bilan du matin"));
        QCOMPARE(edit->toPlainText(), typed);
        QCOMPARE(sent(QStringLiteral("/api/v1/ModelBiologicalPrescriptions/update")).size(), 1);
    }

    void anUpdateTheBackEndDidNotMakeKeepsThePageAndItsContent()
    {
        auto &items = store(server()).templates;
        // A copy and not a reference, because the entry is removed from the store below while its
        // id and type are still needed.
        const standin::StoredTemplate original = items.first();
        DocumentTemplateEditPage *page = openEdition(original.title);
        QVERIFY(page);
        // Gone meanwhile (another workstation): the back-end answers that it changed nothing.
        QVERIFY(store(server()).remove(original.id, original.documentType));
        retype(page->nameField(), QStringLiteral("Bilan du matin"));
        QTextEdit *edit = page->editor()->textEdit();
        edit->setFocus();
        edit->moveCursor(QTextCursor::End);
        typeText(edit, QStringLiteral(" a jeun"));
        const QString typed = edit->toPlainText();
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(toastShows(QStringLiteral("Erreur lors de la mise à jour du modèle"),
                               QStringLiteral("Le modèle n'a pas été modifié\u00a0: il n'existe peut-être plus.")));
        // One request went out and was not repeated, so the message comes from the server's answer
        // and not from a check made before sending.
        QCOMPARE(sent(QStringLiteral("/api/v1/ModelBiologicalPrescriptions/update")).size(), 1);
        QVERIFY(section.pushed() == page);
        QVERIFY(!page->isBusy());
        QCOMPARE(page->nameField()->text(), QStringLiteral("Bilan du matin"));
        QCOMPARE(edit->toPlainText(), typed);
    }

    void theNameIsRequiredOnTheEditPage()
    {
        DocumentTemplateEditPage *page = openEdition(store(server()).templates.first().title);
        QVERIFY(page);
        // The page opens with the stored name filled in, so the field has to be cleared to bring
        // up the message.
        retype(page->nameField(), QString());
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(messageOf(page->nameField()), QStringLiteral("Le nom du modèle est obligatoire"));
        QVERIFY(sent(QStringLiteral("/api/v1/ModelBiologicalPrescriptions/update")).isEmpty());
        QVERIFY(section.pushed() == page);
    }

    void whileSavingOnlyTheAssistantStaysUsable()
    {
        Failure slow;
        // The server keeps the answer back until releaseHeld, so the page stays busy for as long
        // as the checks need instead of for some guessed delay.
        slow.held = true;
        server().fail("PUT", QStringLiteral("/api/v1/ModelBiologicalPrescriptions/update"), slow);
        DocumentTemplateEditPage *page = openEdition(store(server()).templates.first().title);
        QVERIFY(page);
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(page->isBusy());
        QVERIFY(page->busyLayer()->isVisible());
        QVERIFY(!page->backButton()->isEnabled());
        QVERIFY(page->assistantButton()->isEnabled());
        // Neither click may have an effect while the save runs: the page must stay pushed and the
        // variable must not appear in the editor.
        QTest::mouseClick(page->backButton(), Qt::LeftButton);
        QTest::mouseClick(page->variablesPanel()->tokenButton(QStringLiteral("[DIAGNOSTIC]")), Qt::LeftButton);
        QVERIFY(section.pushed() == page);
        QVERIFY(!page->editor()->textEdit()->toPlainText().contains(QStringLiteral("[DIAGNOSTIC]")));
        QTest::mouseClick(page->assistantButton(), Qt::LeftButton);
        QTRY_VERIFY(currentSidePanel());
        closePanel(currentSidePanel()->findChild<AiAssistantChat *>());
        // Opening and closing the assistant must not end the busy state, as the save is still
        // waiting for its answer.
        QVERIFY(page->isBusy());
        // Makes sure the request has reached the server before the release; releasing earlier
        // would find nothing held, and the page could stay busy.
        QTRY_COMPARE(server().heldCount(), 1);
        server().releaseHeld();
        QTRY_VERIFY(toastShows(QStringLiteral("Modèle mis à jour"), QString()));
        QTRY_VERIFY(!section.pushed());
    }

    void theAssistantOpensBesideOrBelow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sidePanel");
        // The two widths lie on either side of the limit: 600 already opens the side panel, 599
        // still uses the sheet at the bottom.
        QTest::newRow("599 wide") << 599 << false;
        QTest::newRow("600 wide") << 600 << true;
    }

    void theAssistantOpensBesideOrBelow()
    {
        QFETCH(int, width);
        QFETCH(bool, sidePanel);
        DocumentTemplateEditPage *page = openEdition(store(server()).templates.first().title, QSize(width, 900));
        QVERIFY(page);
        // Confirms that the window really took the requested width. If the layout forced it wider,
        // the row for 599 would be testing the wrong side of the limit.
        QCOMPARE(page->window()->width(), width);
        QTest::mouseClick(page->assistantButton(), Qt::LeftButton);
        if (sidePanel) {
            QTRY_VERIFY(currentSidePanel());
            QVERIFY(currentSidePanel()->findChild<AiAssistantChat *>());
            QVERIFY(!page->bottomSheet());
        } else {
            QTRY_VERIFY(page->bottomSheet());
            // Here the sheet is the chat itself, whereas in the side panel the chat is found among
            // the children. Each branch also checks that the other form was not opened.
            QVERIFY(qobject_cast<AiAssistantChat *>(page->bottomSheet()));
            QVERIFY(!currentSidePanel());
        }
    }
};

// These tests show real widgets and send them input, so they need the full application object that
// QTEST_MAIN creates.
QTEST_MAIN(TestAdminTemplateEditors)
#include "tst_admin_template_editors.moc"
