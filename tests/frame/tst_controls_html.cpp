/*
 * Checks how the rich-text controls turn HTML into an editable document and back, and what they
 * report to their owner on the way. Most tests put an editor in a shown window through Form, act
 * on it with simulated keys, clicks or signals, then compare the HTML read back or handed to the
 * change callback. The HTML passes through the fragment writer, which a few tests also call
 * directly on a plain QTextDocument. Since results are compared as exact strings, the tests fix
 * the spelling of the markup as well as its meaning. The last two tests open the section's dialog
 * and follow its closing.
 */
#include "frame/ui/controls/HtmlEditor.h"
#include "frame/ui/controls/HtmlFragmentWriter.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/controls/RichTextEditorDialog.h"
#include "frame/ui/controls/RichTextSection.h"

#include <QComboBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QLabel>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Owns the window under test. Widgets handed to add() become children of that window through the
// layout, so they are deleted with the Form and callers keep plain pointers that must not outlive
// it.
struct Form
{
    QWidget window;
    // The initialiser uses window, so this member has to stay declared after it.
    QVBoxLayout *layout = new QVBoxLayout(&window);

    template<typename T>
    T *add(T *widget)
    {
        layout->addWidget(widget);
        window.resize(900, 700);
        window.show();
        // qFail records the failure without leaving the function, so the widget is still returned.
        // QVERIFY can't be used here: it expands to a bare return, which doesn't compile in a
        // function that returns a value.
        if (!QTest::qWaitForWindowExposed(&window))
            QTest::qFail("the window was never shown", __FILE__, __LINE__);
        return widget;
    }
};

} // namespace

// QtTest runs the private slots as tests and feeds a test from the slot of the same name ending in
// _data. The editor() helper stays outside the slots section so that it isn't taken for a test.
class TestControlsHtml : public QObject
{
    Q_OBJECT

private:
    // Builds an editor in the form and appends each reported HTML to changes. Passing null for
    // changes is allowed and drops the reports; otherwise the list is written through the pointer
    // and must be alive whenever the editor reports.
    HtmlEditor *editor(Form &form, const QString &html, QStringList *changes, bool reduced = false)
    {
        HtmlEditorParams params;
        params.html = html;
        params.reducedToolbar = reduced;
        params.onChanged = [changes](const QString &out) {
            if (changes)
                changes->append(out);
        };
        auto *e = form.add(new HtmlEditor(params));
        e->textEdit()->setFocus();
        return e;
    }

private Q_SLOTS:
    // Each row is already in the exact form the writer emits, because the test expects the input
    // back character for character. The "combined" row thereby fixes the order of the style
    // properties: font-style, text-decoration, then font-size.
    void htmlRoundTrips_data()
    {
        QTest::addColumn<QString>("html");
        QTest::newRow("paragraphs") << "<p>Prendre le matin.</p><p>Revoir dans 15 jours.</p>";
        QTest::newRow("bullet list") << "<ul><li>Doliprane 1 g</li><li>Spasfon</li></ul>";
        QTest::newRow("numbered list") << "<p>Traitement :</p><ol><li>Amoxicilline</li><li>Ibuprofène</li></ol><p>Fin</p>";
        QTest::newRow("italic") << "<p>Un <span style=\"font-style: italic\">mot</span> penché</p>";
        QTest::newRow("underline") << "<p><span style=\"text-decoration: underline\">Important</span></p>";
        QTest::newRow("size") << "<p><span style=\"font-size: 24px\">Grand</span> et normal</p>";
        QTest::newRow("combined") << "<p><span style=\"font-style: italic; text-decoration: underline; font-size: 18px\">Tout</span></p>";
        QTest::newRow("escaped text") << "<p>a &lt; b &amp;&amp; c &gt; d</p>";
        // An empty paragraph is written with a line break inside it, so three blocks come back as
        // three and the blank line isn't lost.
        QTest::newRow("empty paragraph") << "<p>Un</p><p><br/></p><p>Deux</p>";
    }

    void htmlRoundTrips()
    {
        QFETCH(QString, html);
        Form form;
        HtmlEditor *e = editor(form, html, nullptr);
        QCOMPARE(e->html(), html);
        QTextDocument again;
        // The style sheet must be set before setHtml, since QTextDocument applies it only while
        // parsing. This second pass through a bare document shows that the output is stable
        // without the editor's help.
        again.setDefaultStyleSheet(htmlfragment::defaultStyleSheet());
        again.setHtml(e->html());
        QCOMPARE(htmlfragment::write(again), html);
    }

    void foreignHtmlComesBackInOurForm()
    {
        Form form;
        HtmlEditor *e = editor(form, QStringLiteral("<div><i>penché</i> <u>souligné</u> <font size=\"5\">x</font></div>"), nullptr);
        const QString out = e->html();
        QVERIFY2(out.contains(QStringLiteral("<span style=\"font-style: italic\">penché</span>")), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("<span style=\"text-decoration: underline\">souligné</span>")), qPrintable(out));
        // The font element's size is relative, so only the presence of a pixel value is checked
        // and not the number.
        QVERIFY2(out.contains(QStringLiteral("font-size: ")) && out.contains(QStringLiteral("px")), qPrintable(out));
    }

    // The rows break off inside a quoted attribute, end on a lone "<", and open a tag within
    // another tag.
    void unreadableHtmlGivesAnEmptyEditor_data()
    {
        QTest::addColumn<QString>("html");
        QTest::newRow("tag never closed") << "<p>Bonjour <span style=\"font-size: 18px";
        QTest::newRow("stray tag start") << "<p>Bonjour</p><";
        QTest::newRow("tag inside a tag") << "<p <b>>x</p>";
    }

    void unreadableHtmlGivesAnEmptyEditor()
    {
        QFETCH(QString, html);
        Form form;
        HtmlEditor *e = editor(form, html, nullptr);
        // Refusal covers the whole input: "Bonjour" is intact in the first two rows, yet none of
        // it is shown.
        QCOMPARE(e->textEdit()->toPlainText(), QString());
        QCOMPARE(e->html(), QString());
    }

    void textWithComparisonsIsReadable()
    {
        // A "<" followed by a blank counts as text, and a ">" inside a quoted attribute value
        // doesn't end the tag.
        QVERIFY(htmlfragment::isReadable(QStringLiteral("<p>a < b</p>")));
        QVERIFY(htmlfragment::isReadable(QStringLiteral("<p title=\"x>y\">z</p>")));
        QVERIFY(htmlfragment::isReadable(QStringLiteral("plain text")));
    }

    void oneCharacterInAnEmptyEditor()
    {
        Form form;
        QStringList changes;
        HtmlEditor *e = editor(form, QString(), &changes);
        QCOMPARE(e->textEdit()->toPlainText(), QString());
        // Building, showing and focusing the editor must not report a change; only the key typed
        // below may.
        QVERIFY(changes.isEmpty());
        QTest::keyClicks(e->textEdit(), QStringLiteral("a"));
        QVERIFY(!changes.isEmpty());
        QCOMPARE(changes.last(), QStringLiteral("<p>a</p>"));
    }

    void movingTheCaretReportsTheUnchangedHtml()
    {
        Form form;
        QStringList changes;
        HtmlEditor *e = editor(form, QStringLiteral("<p>abc</p>"), &changes);
        // End puts the caret at position 3 of "abc" and Left moves it to 2. The text stays the
        // same, but a report is still expected, carrying the same HTML.
        QTest::keyClick(e->textEdit(), Qt::Key_End);
        QTest::keyClick(e->textEdit(), Qt::Key_Left);
        QVERIFY(!changes.isEmpty());
        QCOMPARE(changes.last(), QStringLiteral("<p>abc</p>"));
    }

    void theSizeComesBackInPixels()
    {
        Form form;
        QStringList changes;
        HtmlEditor *e = editor(form, QStringLiteral("<p>Titre</p>"), &changes);
        e->textEdit()->selectAll();
        const int index = e->fontSizeBox()->findData(20);
        // The box stores pixel sizes as item data. Being above 0 rules out both -1, for a size
        // that isn't listed, and entry 0, which is used below to remove the size.
        QVERIFY(index > 0);
        // The signal is emitted by hand because QComboBox sends activated only for a user's
        // choice, not when the index is set from code.
        Q_EMIT e->fontSizeBox()->activated(index);
        QCOMPARE(changes.last(), QStringLiteral("<p><span style=\"font-size: 20px\">Titre</span></p>"));
        e->textEdit()->selectAll();
        Q_EMIT e->fontSizeBox()->activated(0);
        QCOMPARE(e->html(), QStringLiteral("<p>Titre</p>"));
    }

    void toolbarButtonsFormatTheSelection()
    {
        Form form;
        QStringList changes;
        HtmlEditor *e = editor(form, QStringLiteral("<p>mot</p>"), &changes);
        e->textEdit()->selectAll();
        // The clicks build on one another: underline is added to the italic already there, and the
        // list buttons then act on the same paragraph.
        QTest::mouseClick(e->italicButton(), Qt::LeftButton);
        QCOMPARE(e->html(), QStringLiteral("<p><span style=\"font-style: italic\">mot</span></p>"));
        QTest::mouseClick(e->underlineButton(), Qt::LeftButton);
        QCOMPARE(e->html(), QStringLiteral("<p><span style=\"font-style: italic; text-decoration: underline\">mot</span></p>"));
        QTest::mouseClick(e->bulletListButton(), Qt::LeftButton);
        QVERIFY2(e->html().startsWith(QStringLiteral("<ul><li>")), qPrintable(e->html()));
        // Clicking the other list button converts the list from ul to ol; clicking the button of
        // the current list type, as done next, turns the item back into a paragraph.
        QTest::mouseClick(e->numberedListButton(), Qt::LeftButton);
        QVERIFY2(e->html().startsWith(QStringLiteral("<ol><li>")), qPrintable(e->html()));
        QTest::mouseClick(e->numberedListButton(), Qt::LeftButton);
        QVERIFY2(e->html().startsWith(QStringLiteral("<p>")), qPrintable(e->html()));
        QCOMPARE(changes.last(), e->html());
    }

    void toolbarsOfferOnlyTheirButtons()
    {
        Form form;
        HtmlEditor *full = editor(form, QString(), nullptr);
        QStringList names;
        // The search is recursive and takes unnamed buttons too, so an extra tool button of any
        // kind would add an entry and fail the comparison. Sorting makes the order of creation
        // irrelevant.
        for (QToolButton *b : full->findChildren<QToolButton *>())
            names << b->objectName();
        names.sort();
        // The extra parentheses keep the preprocessor from splitting the braced list at its
        // commas.
        QCOMPARE(names, (QStringList{"bulletListButton", "italicButton", "numberedListButton", "underlineButton"}));
        QVERIFY(full->fontSizeBox());
        HtmlEditor *reduced = editor(form, QString(), nullptr, true);
        QVERIFY(reduced->findChildren<QToolButton *>().isEmpty());
        QVERIFY(reduced->fontSizeBox());
    }

    // Plays an owner that stores the reported HTML and hands it straight back, as a bound field
    // would. Reloading the document at that point would reset the caret and clear the undo history
    // while the user types.
    void anOwnersRefreshWithTheSameHtmlKeepsCaretSelectionAndUndo()
    {
        Form form;
        QString owned;
        HtmlEditorParams params;
        params.onChanged = [&owned](const QString &html) { owned = html; };
        auto *e = form.add(new HtmlEditor(params));
        SafeTextEdit *area = e->textEdit();
        QTextEdit *before = area;
        QTest::keyClicks(area, QStringLiteral("bonjour"));
        QTextCursor cursor = area->textCursor();
        // Selects characters 1 to 4 of "bonjour", that is "onj", with the anchor at 1 and the
        // caret at 4.
        cursor.setPosition(1);
        cursor.setPosition(4, QTextCursor::KeepAnchor);
        area->setTextCursor(cursor);
        e->setHtml(owned);
        QCOMPARE(e->textEdit(), before);
        QCOMPARE(area->textCursor().selectionStart(), 1);
        QCOMPARE(area->textCursor().selectionEnd(), 4);
        QVERIFY(area->document()->isUndoAvailable());
        // HTML that differs from the current content must still replace it, so the shortcut can't
        // simply ignore setHtml.
        e->setHtml(QStringLiteral("<p>autre</p>"));
        QCOMPARE(area->toPlainText(), QStringLiteral("autre"));
    }

    void dictatedTextIsEscaped()
    {
        const QString html = HtmlEditor::withDictatedText(QStringLiteral("<p>Début</p>"),
                                                          QStringLiteral("<img src=\"http://x/y.png\"> & <b>gras</b>"));
        // The text lands before the closing paragraph tag with its markup characters turned into
        // entities, so the editor below shows the img and b tags as typed characters instead of
        // interpreting them.
        QCOMPARE(html, QStringLiteral("<p>Début&lt;img src=&quot;http://x/y.png&quot;&gt; &amp; &lt;b&gt;gras&lt;/b&gt;</p>"));
        Form form;
        HtmlEditor *e = editor(form, html, nullptr);
        QCOMPARE(e->textEdit()->toPlainText(), QStringLiteral("Début<img src=\"http://x/y.png\"> & <b>gras</b>"));
    }

    // The dictated text continues the field where its last character is: no
    // space, no line break, no new paragraph.
    void dictatedTextContinuesTheLastParagraph_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("dictated");
        QTest::addColumn<QString>("expected");
        // With no paragraph to continue, the text stays bare: no p element is added around it.
        QTest::newRow("empty field") << QString() << QStringLiteral("Toux") << QStringLiteral("Toux");
        QTest::newRow("plain text") << QStringLiteral("Fatigue") << QStringLiteral(" sèche")
                                    << QStringLiteral("Fatigue sèche");
        QTest::newRow("one paragraph") << QStringLiteral("<p>Fatigue.</p>") << QStringLiteral(" Toux")
                                       << QStringLiteral("<p>Fatigue. Toux</p>");
        // The insertion point is after the last character, inside the span, so " 39" takes the
        // 18px size. The newline after the closing tags is kept.
        QTest::newRow("styled paragraph and a trailing newline")
            << QStringLiteral("<p><span style=\"font-size: 18px\">Fièvre</span></p>\n") << QStringLiteral(" 39")
            << QStringLiteral("<p><span style=\"font-size: 18px\">Fièvre 39</span></p>\n");
        QTest::newRow("two paragraphs") << QStringLiteral("<p>Un</p><p>Deux</p>") << QStringLiteral("!")
                                        << QStringLiteral("<p>Un</p><p>Deux!</p>");
        QTest::newRow("list") << QStringLiteral("<ul><li>TA</li></ul>") << QStringLiteral(" 12/8")
                              << QStringLiteral("<ul><li>TA 12/8</li></ul>");
        QTest::newRow("nothing dictated") << QStringLiteral("<p>Un</p>") << QString() << QStringLiteral("<p>Un</p>");
    }

    void dictatedTextContinuesTheLastParagraph()
    {
        QFETCH(QString, html);
        QFETCH(QString, dictated);
        QFETCH(QString, expected);
        const QString out = HtmlEditor::withDictatedText(html, dictated);
        QCOMPARE(out, expected);
        Form form;
        HtmlEditor *e = editor(form, out, nullptr);
        QTextDocument before;
        before.setHtml(html);
        // An equal block count shows that no paragraph was added. It holds for the empty field as
        // well, since an empty QTextDocument has one block.
        QCOMPARE(e->textEdit()->document()->blockCount(), before.blockCount());
        QVERIFY(e->textEdit()->toPlainText().contains(dictated));
    }

    void noDictationButtonWithoutLabelOrRecorder()
    {
        Form form;
        HtmlEditorParams params;
        // Asking for dictation and giving a callback isn't enough: the first editor lacks a label,
        // and the second has one but no button factory is set yet.
        params.dictation = true;
        params.onDictation = [](const QString &) {};
        auto *unlabelled = form.add(new HtmlEditor(params));
        QVERIFY(!unlabelled->findChild<QWidget *>(QStringLiteral("dictationButton")));
        params.label = QStringLiteral("Observation");
        auto *noRecorder = form.add(new HtmlEditor(params));
        QVERIFY(!noRecorder->findChild<QWidget *>(QStringLiteral("dictationButton")));

        QStringList dictated;
        std::function<void(const QString &)> speak;
        // The factory is static and so shared by editors created while it is set. This one stands
        // in for a recorder: it keeps the callback in speak so the test can deliver text itself.
        HtmlEditor::setDictationButtonFactory([&speak](QWidget *parent, std::function<void(const QString &)> onText) {
            speak = std::move(onText);
            return new QToolButton(parent);
        });
        params.onDictation = [&dictated](const QString &text) { dictated << text; };
        auto *withRecorder = form.add(new HtmlEditor(params));
        // Reset before the checks, because a failing QVERIFY returns at once and would leave a
        // factory holding a reference to the local speak.
        HtmlEditor::setDictationButtonFactory({});
        QVERIFY(withRecorder->findChild<QWidget *>(QStringLiteral("dictationButton")));
        QVERIFY(speak);
        speak(QStringLiteral("fièvre depuis <3> jours"));
        // The text reaches the owner raw, with "<3>" unescaped, and the editor's own content stays
        // empty: inserting it is left to the callback.
        QCOMPARE(dictated, QStringList{QStringLiteral("fièvre depuis <3> jours")});
        QCOMPARE(withRecorder->textEdit()->toPlainText(), QString());
    }

    void remoteResourcesAreNeverLoaded()
    {
        // A loopback server that counts who connects to it.
        QTcpServer server;
        // Port 0 lets the system pick a free one, which is why the base address is built only
        // afterwards.
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        int connections = 0;
        connect(&server, &QTcpServer::newConnection, &server, [&server, &connections] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                ++connections;
                socket->deleteLater();
            }
        });
        const QString base = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
        Form form;
        HtmlEditor *e = editor(form,
                               QStringLiteral("<p style=\"background-image: url(%1/bg.png)\">x"
                                              "<img src=\"%1/pixel.png\"/><img src=\"file:///etc/hostname\"/></p>"
                                              "<table background=\"%1/table.png\"><tr><td>y</td></tr></table>")
                                   .arg(base),
                               nullptr);
        // Lay out and paint now: images are asked for then.
        QVERIFY(!e->grab().isNull());
        QCoreApplication::processEvents();

        // Our own connection arrives after any the editor might have opened.
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, server.serverPort());
        // Exactly 1 means the probe alone connected. The macro also runs the event loop while it
        // waits, which the server needs in order to signal the connection.
        QTRY_COMPARE(connections, 1);
        QVERIFY2(!e->html().contains(base), qPrintable(e->html()));
    }

    // Rows without a scheme of their own, relative or starting with "//", are expected to lose the
    // link just like those with a refused scheme.
    void linksKeepOnlyWebAndMailSchemes_data()
    {
        QTest::addColumn<QString>("href");
        QTest::addColumn<bool>("kept");
        QTest::newRow("https") << QStringLiteral("https://www.sante.gov.ma/") << true;
        QTest::newRow("http") << QStringLiteral("http://cabinet.example.ma/rdv") << true;
        QTest::newRow("mailto") << QStringLiteral("mailto:secretariat@cabinet.ma") << true;
        QTest::newRow("upper case") << QStringLiteral("HTTPS://www.sante.gov.ma/") << true;
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << false;
        QTest::newRow("javascript, blanks and case") << QStringLiteral("  JavaScript:alert(1)") << false;
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("data") << QStringLiteral("data:text/html,<script>alert(1)</script>") << false;
        QTest::newRow("relative") << QStringLiteral("ordonnance.html") << false;
        QTest::newRow("scheme-relative") << QStringLiteral("//evil.example/x") << false;
    }

    void linksKeepOnlyWebAndMailSchemes()
    {
        QFETCH(QString, href);
        QFETCH(bool, kept);
        QTextDocument document;
        // Escaping keeps the quotes and angle brackets of a row, such as the data one, inside the
        // attribute.
        document.setHtml(QStringLiteral("<p>Voir <a href=\"%1\">le lien</a>.</p>").arg(href.toHtmlEscaped()));
        const QString out = htmlfragment::write(document);
        // A refused link loses only its anchor; the words it wrapped must remain.
        QVERIFY2(out.contains(QStringLiteral("le lien")), qPrintable(out));
        QCOMPARE(out.contains(QStringLiteral("<a href=")), kept);
        // A kept address is written as given: the upper-case HTTPS is accepted but not lowered.
        if (kept)
            QVERIFY2(out.contains(QStringLiteral("<a href=\"%1\">").arg(href.toHtmlEscaped())), qPrintable(out));
    }

    void theSectionsDialogClosesOnlyThroughItsButtons()
    {
        Form form;
        QStringList changes;
        int closed = 0;
        RichTextSectionParams params;
        params.title = QStringLiteral("Ordonnance");
        // This differs from what currentHtml returns so that the source can be told apart: the
        // inline editor shows "court", while the dialog asks for the current text on opening and
        // shows "actuel".
        params.html = QStringLiteral("<p>court</p>");
        params.currentHtml = [] { return QStringLiteral("<p>actuel</p>"); };
        params.onChanged = [&changes](const QString &html) { changes << html; };
        params.onClose = [&closed] { ++closed; };
        auto *section = form.add(new RichTextSection(params));
        QCOMPARE(section->openButton()->toolTip(), QStringLiteral("Ouvrir l'éditeur"));
        QCOMPARE(section->editor()->textEdit()->toPlainText(), QStringLiteral("court"));
        QTest::mouseClick(section->openButton(), Qt::LeftButton);
        // QPointer turns null when the dialog is deleted, so the checks below work whether closing
        // hides it or destroys it.
        QPointer<QDialog> dialog = section->openDialog();
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto *content = dialog->findChild<RichTextEditorDialog *>();
        QCOMPARE(content->editor()->textEdit()->toPlainText(), QStringLiteral("actuel"));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Aperçu"));
        // At the 900 pixels requested in add(), this makes 720.
        QCOMPARE(dialog->width(), int(form.window.width() * 0.8));

        // A click outside and Escape leave it open.
        QTest::mouseClick(&form.window, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClick(dialog, Qt::Key_Escape);
        // Leaves time for a close that was queued rather than done at once, which would otherwise
        // go unnoticed.
        QTest::qWait(30);
        QVERIFY(dialog && dialog->isVisible());

        QTest::keyClicks(content->editor()->textEdit(), QStringLiteral("!"));
        QVERIFY(!changes.isEmpty());
        // Typing in the dialog's editor has to reach the section's own onChanged before anything
        // is closed.
        QVERIFY(changes.last().contains(QStringLiteral("!")));

        auto *done = dialog->findChild<LoadingButton *>(QStringLiteral("closeButton"));
        QCOMPARE(done->text(), QStringLiteral("FERMER"));
        done->click();
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        // The count covers the whole test, so it also shows that the outside click and Escape
        // didn't report a closing.
        QCOMPARE(closed, 1);
    }

    void theCloseIconReportsTheClosingFirst()
    {
        Form form;
        int closed = 0;
        RichTextSectionParams params;
        params.title = QStringLiteral("Ordonnance");
        // Neither html, currentHtml nor onChanged is set here, so the section must open its dialog
        // without them. The icon has to report the closing exactly once, as the button does.
        params.onClose = [&closed] { ++closed; };
        auto *section = form.add(new RichTextSection(params));
        section->openButton()->click();
        QPointer<QDialog> dialog = section->openDialog();
        auto *icon = dialog->findChild<QToolButton *>(QStringLiteral("closeIcon"));
        QCOMPARE(icon->toolTip(), QStringLiteral("Fermer"));
        icon->click();
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QCOMPARE(closed, 1);
    }
};

// Supplies a main with a QApplication, which widgets require. The moc include after it is needed
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestControlsHtml)
#include "tst_controls_html.moc"
