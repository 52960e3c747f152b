// "Modèles de documents": the plain-text digest of a template, the list with
// its pages, its failures and its reloads, the preview and the deletion,
// clicked against the stand-in.
#include "administration/templates/DocumentTemplateEditors.h"
#include "administration/templates/DocumentTemplateList.h"
#include "administration/templates/TemplateTexts.h"
#include "frame/net/ApiClient.h"
#include "frame/shell/ShellNavigation.h"
#include "frame/text/PlainText.h"
#include "frame/ui/display/SidePanel.h"
#include "tests/administration/TemplateTestHelpers.h"

#include <nlohmann/json.hpp>

#include <QDialog>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QSignalSpy>
#include <QHeaderView>
#include <QTest>
#include <QToolButton>
#include <QTableWidget>
#include <QScrollBar>

using namespace admintest;
using namespace templatetest;
using standin::Failure;

namespace {

// Sets the prescription alone and leaves every other field at its default, so the two digest tests
// below depend on the content and on nothing else in the template.
DocumentTemplate withContent(const QString &prescription)
{
    DocumentTemplate item;
    item.prescription = prescription;
    return item;
}

// Wraps items in the envelope of a successful answer. The items are bare JSON objects separated by
// commas, without the square brackets; an empty argument gives an empty list.
QByteArray listBody(const QByteArray &items)
{
    return QByteArray(R"({"succeeded":true,"messages":[],"data":[)") + items + "]}";
}

} // namespace

class TestAdminTemplateList : public QObject
{
    Q_OBJECT

private:
    // Owns the server for the length of one test: init() creates it and cleanup() drops it.
    // server() dereferences it unchecked, so the helpers below may be called only between the two.
    std::unique_ptr<StandinFixture> fixture;
    TemplateSection section;
    standin::StandinServer &server() { return fixture->server(); }
    // Counts the requests the server has recorded for the list, the opening one included. An
    // expected 2 therefore means one further load after opening, and 1 means that nothing was
    // reloaded.
    int listLoads() { return int(server().requestsTo(listPath).size()); }

    // Uses the server's failure rule to replace the answer to the list request, even with a body
    // that reports success. The body is parsed here, so it has to be well-formed JSON. With times
    // at 1 the next load gets the stored templates again; with held at true the answer waits for
    // releaseHeld().
    void answerListWith(const QByteArray &body, int times = -1, bool held = false)
    {
        Failure failure;
        failure.body = standin::OrderedJson::parse(body.toStdString());
        failure.times = times;
        failure.held = held;
        server().fail("GET", listPath, failure);
    }

    // Waits until the view is anything but Loading, so Empty and Error count as loaded too: a test
    // that needs the table has to check the view itself. Gives false at once if the section
    // doesn't open.
    testing::Waited openLoaded()
    {
        if (!section.open())
            return testing::Waited(false);
        return QTest::qWaitFor([&] { return section.list()->view() != DocumentTemplateList::View::Loading; });
    }

private Q_SLOTS:
    // The server has to exist before anyone signs in on it. The router is shared by the whole
    // process, so it is reset here as well as in cleanup(), and no location passes from one test
    // to the next.
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("admin"));
        appRouter().reset();
    }
    // The order matters: the application goes first, while the server it sends requests to still
    // exists, and the fixture goes last. The section itself is a plain member that outlives each
    // test, so its application has to be released by hand.
    void cleanup()
    {
        section.app.reset();
        appRouter().reset();
        fixture.reset();
    }

    // Each row pairs a prescription with the exact digest expected. Together they fix three rules:
    // tags go and leave at most one space between blocks, known references are decoded, and
    // whatever can't be decoded stays as it was typed.
    void previewText_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::newRow("tags and ampersand") << "<p>Tension &amp; pouls</p>" << "Tension & pouls";
        // Paragraphs, lines and list items stay apart by one space.
        QTest::newRow("paragraphs") << "<p>Bonjour</p><p>Madame</p>" << "Bonjour Madame";
        // The line feed between the two paragraphs must not add to the space that parts them: one
        // space is expected, not a space and a line feed.
        QTest::newRow("paragraphs on their lines") << "<p>NFS</p>\n<p>CRP</p>" << "NFS CRP";
        QTest::newRow("line break") << "NFS<br>CRP<br/>VS" << "NFS CRP VS";
        QTest::newRow("list items") << "<ul><li>NFS</li><li>CRP</li></ul>" << "NFS CRP";
        // Three tags in a row, two closing and one opening, still make a single space.
        QTest::newRow("nested ends") << "<div><p>Glycémie</p></div><p><b>à jeun</b></p>" << "Glycémie à jeun";
        // Decoding &amp; first gives &lt;b&gt;, and decoding that gives <b>. The result has to
        // survive, so tags must be removed before references are decoded; the other way round,
        // this text would vanish as a tag.
        QTest::newRow("references made into a tag stay") << "&amp;lt;b&amp;gt;" << "<b>";
        QTest::newRow("single quotes") << "&lsquo;oui&rsquo;" << "'oui'";
        QTest::newRow("double quotes") << "&ldquo;oui&rdquo;" << "\"oui\"";
        QTest::newRow("hexadecimal and decimal") << "&#x41;&#66;" << "AB";
        QTest::newRow("upper-case x") << "&#X263A;" << QString(QChar(0x263A));
        // 1114112 is 0x110000, one more than 0x10FFFF, the last Unicode code point. The
        // hexadecimal row at the end of the table tests the same number in its other spelling.
        QTest::newRow("beyond the last code point") << "&#1114112;" << "&#1114112;";
        QTest::newRow("non-breaking space is a plain space") << "a&nbsp;b&#160;c" << "a b c";
        QTest::newRow("accents") << "R&eacute;&eacute;ducation &agrave; domicile" << "Rééducation à domicile";
        QTest::newRow("variable kept") << "<p>Bonjour [NOM_PATIENT]</p>" << "Bonjour [NOM_PATIENT]";
        // 128512 is 0x1F600, which lies above 0xFFFF and so takes two QChars. Turning the number
        // into a single QChar would lose its upper bits.
        QTest::newRow("astral character") << "&#128512;" << QString::fromUcs4(U"\U0001F600");
        // Only the tags are removed: the spaces inside the item and the final line feed stay, so
        // the digest must not be trimmed or simplified as a whole.
        QTest::newRow("no trimming") << "<ul><li> a </li></ul>\n" << " a \n";
        QTest::newRow("other named references stay") << "&hearts;" << "&hearts;";
        // A < with no > after it is text and not a tag, which matters for medical content that
        // compares values.
        QTest::newRow("unclosed tag stays") << "Tension < 14" << "Tension < 14";
        QTest::newRow("zero stays") << "&#0;" << "&#0;";
        // 0xD800 is the first surrogate and 57343, in the next row, is 0xDFFF, the last one.
        // Neither is a character by itself, so both ends of the range are left undecoded.
        QTest::newRow("surrogate stays") << "&#xD800;" << "&#xD800;";
        QTest::newRow("decimal surrogate stays") << "&#57343;" << "&#57343;";
        // The number is far too large for a 64-bit integer. It must be refused and left as text,
        // not wrapped round into some other character.
        QTest::newRow("thirty digits stay") << "&#123456789012345678901234567890;" << "&#123456789012345678901234567890;";
        QTest::newRow("long hexadecimal stays") << "&#x110000;" << "&#x110000;";
    }

    void previewText()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        QCOMPARE(templatePreviewText(withContent(html)), text);
    }

    // The table cell shows at most 150 UTF-16 units of the digest, and adds an ellipsis only when
    // something was cut. The rows stand on both sides of that limit.
    void previewCell_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("cell");
        const QString hundredFifty(150, QLatin1Char('a'));
        const QString smile = QString::fromUcs4(U"\U0001F600");
        QTest::newRow("150 shown whole") << hundredFifty << hundredFifty;
        QTest::newRow("151 cut") << hundredFifty + "b" << hundredFifty + "…";
        // The source is 157 characters long with its two tags, but the digest is 150, so nothing
        // is cut: the limit applies after the tags are gone.
        QTest::newRow("150 after decoding") << "<b>" + hundredFifty + "</b>" << hundredFifty;
        // 149 letters, a pair of two units and a "b" make 152 units. A cut at 150 would fall
        // between the halves of the pair and leave a broken character, so the cell stops at 149
        // letters before its ellipsis.
        QTest::newRow("pair across the cut is left out whole")
            << QString(149, QLatin1Char('a')) + smile + "b" << QString(149, QLatin1Char('a')) + "…";
        // 148 letters and the pair make exactly 150 units, so the pair fits whole and only the "b"
        // gives way to the ellipsis.
        QTest::newRow("pair before the cut is kept")
            << QString(148, QLatin1Char('a')) + smile + "b" << QString(148, QLatin1Char('a')) + smile + "…";
    }

    void previewCell()
    {
        QFETCH(QString, html);
        QFETCH(QString, cell);
        QCOMPARE(templatePreviewCell(withContent(html)), cell);
    }

    void theActionsStayInViewWithoutScrollingSideways_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("900x800") << QSize(900, 800);
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("1400x900") << QSize(1400, 900);
    }
    void theActionsStayInViewWithoutScrollingSideways()
    {
        QFETCH(QSize, window);
        QVERIFY(section.open(window));
        QTRY_VERIFY(section.list()->view() == DocumentTemplateList::View::Table);
        QTableWidget *table = section.list()->table();
        QTRY_VERIFY(table->isVisible());
        // A scroll bar whose maximum is 0 has nowhere to go, so all the columns fit. The check is
        // retried because the column widths settle only once the layout has run.
        QTRY_COMPARE(table->horizontalScrollBar()->maximum(), 0);
        // The three buttons of the first row are inside what the table shows.
        QWidget *actions = table->cellWidget(0, 3);
        QVERIFY(actions);
        // Button positions are relative to their own parent, so each one is mapped to the viewport
        // before the comparison. contains() wants the whole rectangle inside: a button cut at the
        // edge fails, and its tooltip names it in the message.
        for (QWidget *button : actions->findChildren<QToolButton *>()) {
            const QRect at(button->mapTo(table->viewport(), QPoint(0, 0)), button->size());
            QVERIFY2(table->viewport()->rect().contains(at), qPrintable(button->toolTip()));
        }
        // Only the widest window is held to a fixed width for the preview column, 400 px; at the
        // smaller sizes the table is free to shrink it.
        if (window.width() >= 1400)
            QCOMPARE(table->columnWidth(2), 400);
    }

    // A small window keeps the name and the kind of each template whole,
    // headings included; the preview of the content gives them its room.
    void aSmallWindowKeepsTheNamesAndKindsWhole_data()
    {
        // The second column says whether the content preview, column 2 of the table, is expected
        // to show: it is hidden at 900 px and present at 1400 px.
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("preview");
        QTest::newRow("900x600") << QSize(900, 600) << false;
        QTest::newRow("1400x900") << QSize(1400, 900) << true;
    }
    void aSmallWindowKeepsTheNamesAndKindsWhole()
    {
        QFETCH(QSize, window);
        QFETCH(bool, preview);
        QVERIFY(section.open(window));
        QTRY_VERIFY(section.list()->view() == DocumentTemplateList::View::Table);
        QTableWidget *table = section.list()->table();
        QTRY_VERIFY(table->isVisible() && table->viewport()->width() > 0);
        QCOMPARE(!table->isColumnHidden(2), preview);
        QHeaderView *header = table->horizontalHeader();
        // sectionSizeHint() is the width the heading needs and sectionSize() the width it has. A
        // hint above the size would mean a heading cut short.
        for (int column : {0, 1})
            QVERIFY2(header->sectionSizeHint(column) <= header->sectionSize(column),
                     qPrintable(QStringLiteral("\"%1\" needs %2 px, has %3").arg(table->horizontalHeaderItem(column)->text())
                                    .arg(header->sectionSizeHint(column)).arg(header->sectionSize(column))));
        // The kinds are measured in a demi-bold copy of the table's font, which generally needs
        // more room than the regular weight.
        QFont strong = table->font();
        strong.setWeight(QFont::DemiBold);
        const QFontMetrics cellMetrics(strong);
        // A kind reads whole, on two lines at most of its row.
        const int room = table->columnWidth(1) - 24;
        for (int row = 0; row < table->rowCount(); ++row) {
            const QString kind = table->item(row, 1)->text();
            // The text is wrapped in a rectangle as wide as the room and far taller than needed.
            // Wrapping can't break a long word, so the result may come out wider than the room:
            // the width has to be checked as well as the height. Staying under three line spacings
            // means two lines at most.
            const QRect needs = cellMetrics.boundingRect(QRect(0, 0, room, 1000), Qt::TextWordWrap, kind);
            QVERIFY2(needs.width() <= room && needs.height() < 3 * cellMetrics.lineSpacing()
                         && needs.height() <= table->rowHeight(row),
                     qPrintable(QStringLiteral("\"%1\" needs %2 x %3 in %4 px").arg(kind).arg(needs.width())
                                    .arg(needs.height()).arg(room)));
        }
        QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
    }

    // The pager reads "page - pages sur templates". 25 templates at ten a page make three pages of
    // 10, 10 and 5, and the previous and next buttons are null where there is no page to go to.
    void pagesTheTemplatesTenAtATime()
    {
        QVERIFY(openLoaded());
        DocumentTemplateList *list = section.list();
        QCOMPARE(list->view(), DocumentTemplateList::View::Table);
        QCOMPARE(list->pager()->text(), QStringLiteral("1 - 3 sur 25"));
        QVERIFY(!list->pager()->previousButton());
        QVERIFY(list->pager()->nextButton());
        QCOMPARE(section.titles(), storedTitles(server(), 0, 10));
        QCOMPARE(list->table()->item(0, 1)->text(), QStringLiteral("Ordonnance biologique"));

        // Each page is a request of its own, as the count of 2 below shows. The pager can be null,
        // so the wait asks for it along with the table before its text and buttons are read.
        QTest::mouseClick(list->pager()->nextButton(), Qt::LeftButton);
        QTRY_VERIFY(list->view() == DocumentTemplateList::View::Table && list->pager());
        QCOMPARE(list->pager()->text(), QStringLiteral("2 - 3 sur 25"));
        QVERIFY(list->pager()->previousButton());
        QVERIFY(list->pager()->nextButton());
        QCOMPARE(section.titles(), storedTitles(server(), 10, 10));
        QCOMPARE(listLoads(), 2);

        QTest::mouseClick(list->pager()->nextButton(), Qt::LeftButton);
        QTRY_VERIFY(list->view() == DocumentTemplateList::View::Table && list->pager());
        QCOMPARE(list->pager()->text(), QStringLiteral("3 - 3 sur 25"));
        QVERIFY(!list->pager()->nextButton());
        QCOMPARE(section.titles(), storedTitles(server(), 20, 10));
    }

    // The boundary case: exactly ten templates must not open an empty second page.
    void tenTemplatesMakeOnePage()
    {
        store(server()).templates.resize(10);
        QVERIFY(openLoaded());
        QCOMPARE(section.list()->pager()->text(), QStringLiteral("1 - 1 sur 10"));
        QVERIFY(!section.list()->pager()->previousButton());
        QVERIFY(!section.list()->pager()->nextButton());
        QCOMPARE(section.titles().size(), 10);
    }

    // With no template the page count is 0 while the current page stays 1, hence "1 - 0 sur 0".
    // The pager is still there, unlike after a failed load.
    void noTemplateShowsTheEmptyState()
    {
        store(server()).templates.clear();
        QVERIFY(openLoaded());
        QCOMPARE(section.list()->view(), DocumentTemplateList::View::Empty);
        QCOMPARE(section.list()->pager()->text(), QStringLiteral("1 - 0 sur 0"));
    }

    void failedLoadsShowTheError_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("messages");
        QTest::newRow("refused") << QByteArray(R"({"succeeded":false,"messages":["Accès aux modèles refusé"],"data":null})")
                                 << QStringLiteral("Accès aux modèles refusé");
        // The envelope reports success, but 9 is not a kind the list accepts. The load counts as
        // failed, and as the back-end sent no message, none is expected on screen.
        QTest::newRow("kind 9") << listBody(R"({"id":1,"title":"Bilan","model":"Sang","prescription":"<p>x</p>","documentType":9})")
                                << QString();
        // The first template is valid and the second has no title. One bad item fails the whole
        // load: the list neither skips it nor shows the good one alone.
        QTest::newRow("null title")
            << listBody(R"({"id":1,"title":"Bilan","model":"Sang","prescription":"","documentType":4},)"
                        R"({"id":2,"title":null,"model":"Sang","prescription":"","documentType":4})")
            << QString();
    }

    void failedLoadsShowTheError()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, messages);
        answerListWith(body);
        QVERIFY(openLoaded());
        DocumentTemplateList *list = section.list();
        QCOMPARE(list->view(), DocumentTemplateList::View::Error);
        QVERIFY(list->findChild<QLabel *>(QStringLiteral("loadErrorTitle"))->isVisible());
        QCOMPARE(list->findChild<QLabel *>(QStringLiteral("loadErrorTitle"))->text(), QStringLiteral("Une erreur s'est produite"));
        // The title of the error is the same for each row of data; the label under it shows only
        // when the back-end gave messages, so that no empty line appears.
        QCOMPARE(list->errorMessages()->isVisible(), !messages.isEmpty());
        if (!messages.isEmpty())
            QCOMPARE(list->errorMessages()->text(), messages);
        QVERIFY(!list->pager());
        QVERIFY(!list->findChild<TemplateListEmptyState *>()->isVisible());
    }

    void anOlderReloadChangesNothing()
    {
        // The first load is held with one old template; the reload asked
        // meanwhile answers at once with the whole list; then the old one lands.
        answerListWith(listBody(R"({"id":90,"title":"Ancien modèle","model":"Sang","prescription":"","documentType":4})"),
                       1, true);
        // Has to exist before the section opens, so that it counts both replies: the reload's as
        // the first and the held one's as the second.
        testing::FinishedReplies replies(listPath);
        QVERIFY(section.open());
        QTRY_COMPARE(listLoads(), 1);
        // Waits until the server holds the first request. The altered answer serves one request
        // only, so a reload sent earlier could take it in place of the first load and undo the
        // order this test is about.
        QTRY_COMPARE(server().heldCount(), 1);
        section.list()->refreshDocumentTemplates();
        QTRY_COMPARE(replies.count(), 1);
        QTRY_COMPARE(section.list()->view(), DocumentTemplateList::View::Table);
        QCOMPARE(section.list()->pager()->text(), QStringLiteral("1 - 3 sur 25"));
        server().releaseHeld();
        QTRY_COMPARE(replies.count(), 2);
        // The late reply has finished, but work it queued may still be waiting. Running the events
        // now gives an outdated answer its chance to overwrite the table before the checks.
        QCoreApplication::processEvents();
        QCOMPARE(section.list()->view(), DocumentTemplateList::View::Table);
        QCOMPARE(section.titles(), storedTitles(server(), 0, 10));
        QCOMPARE(section.list()->pager()->text(), QStringLiteral("1 - 3 sur 25"));
    }

    // Twenty templates and one more give 21, so page 3 holds a single row. Deleting it leaves 20
    // on two pages, and page 3 no longer exists: the list has to move to page 2 by itself instead
    // of showing an empty page.
    void deletingTheLastRowOfTheLastPageShowsThePageBefore()
    {
        store(server()).templates.resize(20);
        standin::StoredTemplate last;
        last.title = QStringLiteral("Bilan martial");
        last.model = QStringLiteral("Sang");
        last.prescription = QStringLiteral("<p>Ferritine</p>");
        // Kind 4 is one the list lets the user delete; without it the row would have no delete
        // button to click.
        last.documentType = 4;
        store(server()).add(last);
        QVERIFY(openLoaded());
        DocumentTemplateList *list = section.list();
        QTest::mouseClick(list->pager()->nextButton(), Qt::LeftButton);
        QTRY_VERIFY(list->pager() && list->pager()->text() == QStringLiteral("2 - 3 sur 21"));
        QTest::mouseClick(list->pager()->nextButton(), Qt::LeftButton);
        QTRY_VERIFY(list->pager() && list->pager()->text() == QStringLiteral("3 - 3 sur 21"));
        QCOMPARE(section.titles(), QStringList{QStringLiteral("Bilan martial")});

        // Has to be set before the click, since the answer must be ready when the question opens.
        confirmNextQuestion();
        QTest::mouseClick(section.rowButton(QStringLiteral("Bilan martial"), QStringLiteral("deleteButton")), Qt::LeftButton);
        QTRY_VERIFY(list->pager() && list->pager()->text() == QStringLiteral("2 - 2 sur 20"));
        QCOMPARE(list->currentPage(), 2);
        QCOMPARE(section.titles(), storedTitles(server(), 10, 10));
        QVERIFY(list->pager()->previousButton());
        QVERIFY(!list->pager()->nextButton());
    }

    // Goes through the deletion twice: cancelled first, which must send nothing, then confirmed,
    // which must send one DELETE and reload the list.
    void deletionAsksThenDeletesAndReloads()
    {
        standin::StoredTemplate &first = store(server()).templates.first();
        first.title = QStringLiteral("Bilan");
        const int id = first.id;
        QVERIFY(openLoaded());
        QString question;
        // Registered before the click that opens the dialog. It gathers the text of each label
        // with a bar after it, so the comparison below also catches a label that is added, missing
        // or out of order, and then cancels.
        testing::onNextModal([&](QWidget *dialog) {
            for (QLabel *label : dialog->findChildren<QLabel *>())
                question += label->text() + QLatin1Char('|');
            QCOMPARE(dialog->findChild<QPushButton *>(QStringLiteral("confirmButton"))->text(), QStringLiteral("Supprimer"));
            dialog->findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
        });
        QTest::mouseClick(section.rowButton(QStringLiteral("Bilan"), QStringLiteral("deleteButton")), Qt::LeftButton);
        QTRY_VERIFY(!question.isEmpty());
        QCOMPARE(question, QStringLiteral("Confirmer la suppression|Êtes-vous sûr de vouloir supprimer le modèle «\u00a0Bilan\u00a0»\u00a0?|"));
        // The dialog has to be gone before the server is asked, or the check that nothing was sent
        // could pass too early.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(server().requestsTo(QStringLiteral("/api/v1/ModelBiologicalPrescriptions/delete")).isEmpty());

        confirmNextQuestion();
        QTest::mouseClick(section.rowButton(QStringLiteral("Bilan"), QStringLiteral("deleteButton")), Qt::LeftButton);
        QTRY_VERIFY(toastShows(QStringLiteral("Modèle «\u00a0Bilan\u00a0» supprimé"), QStringLiteral("Le modèle a été supprimé avec succès")));
        const auto deletions = server().requestsTo(QStringLiteral("/api/v1/ModelBiologicalPrescriptions/delete/"));
        QCOMPARE(deletions.size(), 1);
        QCOMPARE(deletions[0].method, QByteArray("DELETE"));
        QCOMPARE(deletions[0].rawPath, QByteArray("/api/v1/ModelBiologicalPrescriptions/delete/") + QByteArray::number(id));
        QVERIFY(deletions[0].header("authorization").value_or(QByteArray()).startsWith("Bearer "));
        QTRY_COMPARE(section.list()->view(), DocumentTemplateList::View::Table);
        // One load on opening and one after the confirmed deletion; the cancelled one caused none.
        // The total falls from 25 to 24.
        QCOMPARE(listLoads(), 2);
        QCOMPARE(section.rowOf(QStringLiteral("Bilan")), -1);
        QCOMPARE(section.list()->pager()->text(), QStringLiteral("1 - 3 sur 24"));
    }

    // The back-end writes the templates of three kinds only: the others are
    // offered to be seen, never to be changed or deleted.
    void onlyWritableKindsOfferChangeAndDeletion_data()
    {
        QTest::addColumn<int>("documentType");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("writable");
        QTest::newRow("medication") << 0 << "Ordonnance médicale" << false;
        QTest::newRow("letter") << 3 << "Lettre médicale" << false;
        QTest::newRow("biology") << 4 << "Ordonnance biologique" << true;
    }
    void onlyWritableKindsOfferChangeAndDeletion()
    {
        QFETCH(int, documentType);
        QFETCH(QString, label);
        QFETCH(bool, writable);
        // Brings a template of the wanted kind to the top of the store, so that it is on row 0 of
        // the first page. If there is none, a copy of the first template is put in front with its
        // own id, title and kind; otherwise the one found is moved to index 0.
        auto &items = store(server()).templates;
        auto found = std::find_if(items.begin(), items.end(), [&](const auto &t) { return t.documentType == documentType; });
        if (found == items.end()) {
            items.prepend(items.first());
            items.first().id = 9001;
            items.first().documentType = documentType;
            items.first().title = QStringLiteral("Modèle %1").arg(documentType);
        } else {
            items.move(found - items.begin(), 0);
        }
        const QString title = items.first().title;
        QVERIFY(openLoaded());
        QCOMPARE(section.list()->table()->item(0, 1)->text(), label);
        QVERIFY(section.rowButton(title, QStringLiteral("viewButton")));
        // rowButton() gives null when the row lacks that button, so the conversion to bool tells
        // whether the action is offered at all.
        QCOMPARE(bool(section.rowButton(title, QStringLiteral("editButton"))), writable);
        QCOMPARE(bool(section.rowButton(title, QStringLiteral("deleteButton"))), writable);
    }

    // When the server answers 500, the list must show an error toast and stay as it is: the load
    // count stays at 1 and the row keeps its place.
    void aRefusedDeletionKeepsTheRow()
    {
        const QString title = store(server()).templates.first().title;
        Failure failure;
        failure.status = 500;
        server().fail("DELETE", QStringLiteral("/api/v1/ModelBiologicalPrescriptions/delete/:id"), failure);
        QVERIFY(openLoaded());
        confirmNextQuestion();
        QTest::mouseClick(section.rowButton(title, QStringLiteral("deleteButton")), Qt::LeftButton);
        QTRY_VERIFY(toastShows(QStringLiteral("Erreur inattendue"),
                               QStringLiteral("Une erreur est survenue lors de la suppression du modèle\u00a0: ")));
        QCOMPARE(listLoads(), 1);
        QCOMPARE(section.rowOf(title), 0);
    }

    void aDeletionTheBackEndDidNotMakeKeepsTheRow()
    {
        // A copy and not a reference, because the template is removed from the store below while
        // its id and title are still needed.
        const standin::StoredTemplate first = store(server()).templates.first();
        QVERIFY(openLoaded());
        // Gone meanwhile: the back-end answers that it deleted nothing.
        QVERIFY(store(server()).remove(first.id, first.documentType));
        confirmNextQuestion();
        QTest::mouseClick(section.rowButton(first.title, QStringLiteral("deleteButton")), Qt::LeftButton);
        QTRY_VERIFY(toastShows(QStringLiteral("Erreur lors de la suppression"),
                               QStringLiteral("Le modèle n'a pas été supprimé\u00a0: il n'existe peut-être plus.")));
        // Unlike the refusal above, the request was answered, yet nothing was deleted. The list
        // doesn't reload, so the row stays even though the store no longer has it.
        QCOMPARE(server().requestsTo(QStringLiteral("/api/v1/ModelBiologicalPrescriptions/delete/")).size(), 1);
        QCOMPARE(listLoads(), 1);
        QCOMPARE(section.rowOf(first.title), 0);
    }

    // Checks that markup in a title is shown as typed, and that the content can neither fetch an
    // image nor open a link. Both addresses point to the local machine.
    void previewShowsTheTemplateAndLoadsNothing()
    {
        standin::StoredTemplate &first = store(server()).templates.first();
        first.title = QStringLiteral("Bilan <b>rénal</b>");
        first.model = QStringLiteral("Néphrologie");
        first.prescription = QStringLiteral("<p>Cr&eacute;atinin&eacute;mie &amp;lt;b&amp;gt; [NOM_PATIENT]</p>"
                                            "<p><img src=\"http://127.0.0.1:1/pixel.png\"/>"
                                            "<a href=\"http://127.0.0.1:1/\">lien</a></p>");
        QVERIFY(openLoaded());
        QCOMPARE(section.list()->table()->item(0, 0)->text(), first.title);
        // The cell and the panel differ on purpose in the same content: the digest decodes
        // &amp;lt; down to <, while the panel further down renders the HTML, decodes once and
        // shows &lt;.
        QVERIFY(section.list()->table()->item(0, 2)->text().startsWith(QStringLiteral("Créatininémie <b> [NOM_PATIENT]")));

        QTest::mouseClick(section.rowButton(first.title, QStringLiteral("viewButton")), Qt::LeftButton);
        QTRY_VERIFY(currentSidePanel());
        auto *panel = currentSidePanel()->findChild<TemplatePreviewPanel *>();
        QVERIFY(panel);
        auto *title = panel->findChild<QLabel *>(QStringLiteral("previewTitle"));
        // The title holds tags, so the label has to be set to plain text: by default a QLabel
        // guesses the format and could render them. Tooltips guess in the same way, hence the
        // expected text made with plainToolTip().
        QCOMPARE(title->textFormat(), Qt::PlainText);
        QCOMPARE(title->toolTip(), plainToolTip(first.title));
        QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("previewModel"))->text(), QStringLiteral("Néphrologie"));
        QVERIFY(panel->content()->toPlainText().contains(QStringLiteral("Créatininémie &lt;b&gt; [NOM_PATIENT]")));
        QVERIFY(!panel->content()->openLinks());
        QVERIFY(!panel->content()->openExternalLinks());
        // An invalid variant means that the viewer hands no image to the document, so showing the
        // template causes no request.
        QVERIFY(!panel->content()->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("http://127.0.0.1:1/pixel.png"))).isValid());

        QTest::mouseClick(panel->findChild<QToolButton *>(QStringLiteral("closePreviewButton")), Qt::LeftButton);
        QTRY_VERIFY(!currentSidePanel());
    }

    void aPushedPageCoversTheSectionAndItsCloseReloads_data()
    {
        QTest::addColumn<bool>("byCancel");
        QTest::newRow("back arrow") << false;
        QTest::newRow("confirmed cancel") << true;
    }

    // Closes the page in two ways: the back arrow closes it at once, while cancel asks a question
    // first. Either way the list loads again although nothing was created, and the router's
    // location never changes, since the page is pushed over the section and is not a route.
    void aPushedPageCoversTheSectionAndItsCloseReloads()
    {
        QFETCH(bool, byCancel);
        QVERIFY(openLoaded());
        const QString location = appRouter().location();
        // Index 1 relies on the menu order that the last test of this class fixes; the text is
        // checked at once so that a reordering shows here.
        QAction *imaging = section.list()->newTemplateMenu()->menu()->actions().at(1);
        QCOMPARE(imaging->text(), QStringLiteral("Ordonnance d'imagerie"));
        imaging->trigger();
        QTRY_VERIFY(section.pushed());
        auto *page = qobject_cast<DocumentTemplateCreatePage *>(section.pushed());
        QVERIFY(page);
        QCOMPARE(page->kind(), DocumentType::imagingPrescription);
        QTRY_VERIFY(page->isVisible());
        QVERIFY(section.app->root->shell()->rail()->isVisible());
        QCOMPARE(page->window()->width(), section.app->window.width());
        QCOMPARE(appRouter().location(), location);
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("templatePageTitle"))->text(),
                 QStringLiteral("Créer un modèle d'ordonnance d'imagerie"));

        if (byCancel) {
            confirmNextQuestion();
            QTest::mouseClick(page->cancelButton(), Qt::LeftButton);
        } else {
            QTest::mouseClick(page->backButton(), Qt::LeftButton);
        }
        QTRY_VERIFY(!section.pushed());
        QTRY_COMPARE(listLoads(), 2);
        QTRY_COMPARE(section.list()->view(), DocumentTemplateList::View::Table);
        QCOMPARE(appRouter().location(), location);
        QVERIFY(server().requestsTo(QStringLiteral("/api/v1/ModelImagingPrescriptions")).isEmpty());
    }

    void menuOffersTheThreeKindsInOrder()
    {
        QVERIFY(openLoaded());
        QStringList labels;
        for (QAction *action : section.list()->newTemplateMenu()->menu()->actions())
            labels << action->text();
        QCOMPARE(labels, (QStringList{QStringLiteral("Ordonnance biologique"), QStringLiteral("Ordonnance d'imagerie"),
                                      QStringLiteral("Ordonnance paramédicale")}));
        QCOMPARE(section.list()->newTemplateMenu()->text(), QStringLiteral("NOUVEAU MODÈLE"));
    }
};

// Supplies main() with the application object the widgets need, and runs each private slot with
// init() and cleanup() around it. The class is declared in a source file, so its moc output has to
// be included below.
QTEST_MAIN(TestAdminTemplateList)
#include "tst_admin_template_list.moc"
