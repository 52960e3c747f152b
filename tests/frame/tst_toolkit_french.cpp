// The toolkit's own texts in French (standard dialogs, context menus) and
// where the file dialogs open, read from the widgets the toolkit builds.
#include "frame/files/FileDialogs.h"
#include "frame/text/ToolkitTranslation.h"
#include "frame/theme/Theme.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <memory>
#include <optional>

namespace {

// Separators are skipped, and the text is cut at the tab that precedes a shortcut: "&Undo\tCtrl+Z"
// yields "&Undo". The mnemonic ampersand stays, so expected strings must carry it.
QStringList actionTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        if (!action->isSeparator())
            texts << action->text().section(QLatin1Char('\t'), 0, 0); // without the shortcut
    return texts;
}

// Returns null while no file dialog is on screen, which lets the tests poll it. The visibility
// check keeps a hidden dialog that still exists from being taken for the current one.
QFileDialog *shownFileDialog()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QFileDialog *>(top); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// A missing label yields a placeholder naming it, so the comparison fails with a readable message
// instead of dereferencing null.
QString labelText(QWidget *dialog, const char *name)
{
    auto *label = dialog->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("(no label %1)").arg(QString::fromLatin1(name));
}

// Visibility is asked relative to the dialog, so a button counts unless it, or a parent below the
// dialog, is hidden, even when the dialog itself is not on screen. Mnemonic ampersands are kept.
QStringList buttonTexts(QWidget *dialog)
{
    QStringList texts;
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        if (button->isVisibleTo(dialog))
            texts << button->text();
    return texts;
}

} // namespace

// Qt Test runs the slots in the order they are declared, and the order matters: the English check
// needs a process without the translator, theme::apply then installs it, and every later test
// relies on it staying installed. The file dialog tests share one pattern: start a coroutine that
// awaits the dialog, poll until its window appears, inspect it, reject it, then wait for the
// coroutine to store its result.
class TestToolkitFrench : public QObject
{
    Q_OBJECT

private:
    // Deleted with its contents when the test object goes, so it outlives every test that uses the
    // folder.
    QTemporaryDir m_home;
    QString m_documents;

private Q_SLOTS:
    void initTestCase()
    {
        // A home of our own, with its documents folder, away from the
        // folder the test is started from.
        QVERIFY(m_home.isValid());
        QVERIFY(QDir(m_home.path()).mkpath(QStringLiteral("Documents")));
        QVERIFY(QDir(m_home.path()).mkpath(QStringLiteral("config")));
        m_documents = QDir(m_home.filePath(QStringLiteral("Documents"))).absolutePath();
        // These must be set before a test asks for the documents folder. The configuration folder
        // is empty, so no user setting there can redirect it, and an inherited XDG_DOCUMENTS_DIR
        // cannot name a folder outside the temporary home.
        qputenv("HOME", m_home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toLocal8Bit());
        qunsetenv("XDG_DOCUMENTS_DIR");
    }

    // Runs first: nothing is installed yet.
    void withoutTheTranslationsTheToolkitStaysEnglishAndRunsOn()
    {
        QTemporaryDir empty;
        // Must be registered before the call that logs it. It also acts as a check: the test fails
        // if the warning never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("traductions françaises de Qt introuvables")));
        QVERIFY(!installToolkitTranslation(empty.path()));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
        QLineEdit line;
        // The caller owns the menu. Declared after the line edit, it is destroyed first.
        std::unique_ptr<QMenu> menu(line.createStandardContextMenu());
        QVERIFY(actionTexts(menu.get()).contains(QStringLiteral("Select All")));
    }

    void theApplicationsStartMakesTheToolkitFrench()
    {
        theme::apply(*qApp);
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Voir dans :"));
        // Installed once: a second call changes nothing.
        QVERIFY(installToolkitTranslation());
    }

    void aTextFieldsContextMenuIsFrench()
    {
        QLineEdit line;
        line.setText(QStringLiteral("DUPONT"));
        std::unique_ptr<QMenu> menu(line.createStandardContextMenu());
        const QStringList texts = actionTexts(menu.get());
        // With the ampersand this is the Undo entry; the Cancel button checked in the dialogs is
        // "Annuler" without one.
        QVERIFY2(texts.contains(QStringLiteral("&Annuler")), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY2(texts.contains(QStringLiteral("Tout sélectionner")), qPrintable(texts.join(QLatin1Char('|'))));
    }

    void aStandardButtonIsFrench()
    {
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annuler"));
    }

    void thePrintDialogIsFrench()
    {
        QPrinter printer;
        // Output goes to PDF, so the dialog does not depend on a printer being installed.
        printer.setOutputFormat(QPrinter::PdfFormat);
        QPrintDialog dialog(&printer);
        // Shown without exec(), which would block here until someone closed the dialog.
        dialog.show();
        const QStringList texts = buttonTexts(&dialog);
        QVERIFY2(texts.contains(QStringLiteral("Im&primer")), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY2(texts.contains(QStringLiteral("Annuler")), qPrintable(texts.join(QLatin1Char('|'))));
        // Finding the French texts is not enough: a dialog holding both languages would pass the
        // checks above.
        QVERIFY2(!texts.contains(QStringLiteral("&Print")) && !texts.contains(QStringLiteral("Cancel")),
                 qPrintable(texts.join(QLatin1Char('|'))));
        dialog.reject();
    }

    // The save dialog as the application opens it: in French, in the
    // user's documents, the proposed name filled in.
    void theSaveDialogOpensInTheDocumentsFolder()
    {
        QCOMPARE(FileDialogs::startingFolder(), m_documents);
        NativeFileDialogs dialogs;
        // Two levels of optional: the outer one stays empty until the coroutine has finished, the
        // inner one is empty when the dialog was cancelled. The coroutine holds its own shared
        // pointer, so the storage remains valid if the test returns early.
        auto chosen = std::make_shared<std::optional<std::optional<QString>>>();
        // Captures nothing: what it needs comes in as parameters, which are copied into the
        // coroutine's frame and survive its suspension.
        auto wait = [](NativeFileDialogs *d, std::shared_ptr<std::optional<std::optional<QString>>> out) -> QCoro::Task<> {
            *out = co_await d->saveFile(QStringLiteral("Enregistrer la facture"), QStringLiteral("facture.pdf"));
        };
        // Kept in a variable: a lambda coroutine dies with its captures.
        QCoro::Task<> task = wait(&dialogs, chosen);
        QFileDialog *dialog = nullptr;
        // Runs the event loop between attempts, so the dialog may appear on a later turn.
        QTRY_VERIFY((dialog = shownFileDialog()) != nullptr);
        QCOMPARE(QDir(dialog->directory()).absolutePath(), m_documents);
        QVERIFY(QDir(dialog->directory()).absolutePath() != QDir::current().absolutePath());
        // These object names belong to the dialog Qt builds from widgets; a native platform dialog
        // would have no such children.
        QCOMPARE(labelText(dialog, "lookInLabel"), QStringLiteral("Voir dans :"));
        QCOMPARE(labelText(dialog, "fileNameLabel"), QStringLiteral("&Nom de fichier :"));
        const QStringList texts = buttonTexts(dialog);
        QVERIFY2(texts.contains(QStringLiteral("&Enregistrer")) && texts.contains(QStringLiteral("Annuler")),
                 qPrintable(texts.join(QLatin1Char('|'))));
        QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text(), QStringLiteral("facture.pdf"));
        dialog->reject();
        // Rejecting does not guarantee that the coroutine has already resumed, so the result is
        // awaited before it is read.
        QTRY_VERIFY(chosen->has_value());
        QVERIFY(!chosen->value().has_value());
    }

    // The dialog's list says sizes and dates in French, whatever the
    // machine's language (here the C locale of the test run), and a PDF is
    // offered as one, with its filter and extension.
    void theSaveDialogListsSizesAndDatesInFrench()
    {
        QFile existing(QDir(m_documents).filePath(QStringLiteral("ordonnance.pdf")));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        // 1536 bytes is 1.5 × 1024, so the displayed size needs a decimal separator, which is what
        // tells French from the C locale.
        existing.write(QByteArray(1536, 'x'));
        QVERIFY(existing.flush()); // written before it is dated, or the write dates it anew
        const QDateTime written(QDate(2026, 3, 5), QTime(9, 30));
        QVERIFY(existing.setFileTime(written, QFileDevice::FileModificationTime));
        existing.close();

        NativeFileDialogs dialogs;
        auto chosen = std::make_shared<std::optional<std::optional<QString>>>();
        auto wait = [](NativeFileDialogs *d, std::shared_ptr<std::optional<std::optional<QString>>> out) -> QCoro::Task<> {
            *out = co_await d->saveFile(QStringLiteral("Enregistrer le fichier"), QStringLiteral("DUPONT Marie.pdf"));
        };
        QCoro::Task<> task = wait(&dialogs, chosen);
        QFileDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shownFileDialog()) != nullptr);
        QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("Documents PDF (*.pdf *.PDF)")});
        QCOMPARE(dialog->defaultSuffix(), QStringLiteral("pdf"));

        auto *list = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        QVERIFY(list);
        // Looks the row up afresh on each call, because the model fills in the background and an
        // index kept from earlier could go stale. An invalid index means the file is not listed
        // yet.
        const auto row = [list]() -> QModelIndex {
            const QModelIndex root = list->rootIndex();
            for (int r = 0; r < list->model()->rowCount(root); ++r) {
                const QModelIndex name = list->model()->index(r, 0, root);
                if (name.data().toString() == QLatin1String("ordonnance.pdf"))
                    return name;
            }
            return {};
        };
        QTRY_VERIFY(row().isValid());
        const QLocale french(QLocale::French, QLocale::France);
        // In the file system model column 1 is the size and column 3 the modification date.
        QCOMPARE(row().siblingAtColumn(1).data().toString(), french.formattedDataSize(1536));
        // Checks the comma directly, without relying on the string QLocale produced for the
        // comparison above.
        QVERIFY(row().siblingAtColumn(1).data().toString().contains(QLatin1Char(',')));
        QCOMPARE(row().siblingAtColumn(3).data().toString(), french.toString(written, QLocale::ShortFormat));
        dialog->reject();
        QTRY_VERIFY(chosen->has_value());
        // Leaves the documents folder empty for the next test.
        QVERIFY(existing.remove());
    }

    void theOpenDialogOpensThereToo()
    {
        NativeFileDialogs dialogs;
        auto chosen = std::make_shared<std::optional<std::optional<QStringList>>>();
        auto wait = [](NativeFileDialogs *d, std::shared_ptr<std::optional<std::optional<QStringList>>> out) -> QCoro::Task<> {
            // A local of the coroutine lives in its frame, so the list stays valid while the
            // dialog is open.
            QStringList extensions{QStringLiteral("pdf")};
            *out = co_await d->openFiles(QStringLiteral("Ajouter des documents"), extensions);
        };
        QCoro::Task<> task = wait(&dialogs, chosen);
        QFileDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shownFileDialog()) != nullptr);
        QCOMPARE(QDir(dialog->directory()).absolutePath(), m_documents);
        const QStringList texts = buttonTexts(dialog);
        QVERIFY2(texts.contains(QStringLiteral("&Ouvrir")), qPrintable(texts.join(QLatin1Char('|'))));
        dialog->reject();
        QTRY_VERIFY(chosen->has_value());
        QVERIFY(!chosen->value().has_value());
    }
};

// Creates the QApplication that the widgets and theme::apply need before any slot runs.
QTEST_MAIN(TestToolkitFrench)
#include "tst_toolkit_french.moc"
