/*
 * Runs the picking and dropping of files from end to end, with real files in a temporary directory
 * and a scripted dialog in place of the system's. The use-case tests await PickFilesUseCase and
 * look at its result. The widget tests put a FileDropZone in a shown window and look at what its
 * callback received, at the toast and at the busy state. init builds a new fixture, directory and
 * dialog for each run of a test, and a test must script the dialog's answer before it starts a
 * pick.
 */
#include "frame/files/FileDialogs.h"
#include "frame/files/FileRepository.h"
#include "frame/files/PickFilesUseCase.h"
#include "frame/services/ServiceLocator.h"
#include "frame/ui/controls/FileDropTarget.h"
#include "frame/ui/controls/FileDropZone.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/Toast.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestHelpers.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

class TestFiles : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Borrowed: init moves the owning pointer into the factory given to the service locator, and
    // keeps this one so that a test can script answers and read what was asked.
    ScriptedFileDialogs *m_dialogs = nullptr;
    std::unique_ptr<QWidget> m_window;

    // Returns the full path of the new file. A failed write ends the whole run through qFatal,
    // because a test going on without its file would report a misleading refusal. The QFile closes
    // on return, so the bytes are on disk before anyone reads them.
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir->filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write a test file");
        return path;
    }

    // Each call of the callback appends one list, so the size of received counts the deliveries
    // and not the files. The callback keeps the bare pointer, so the caller's list must be alive
    // whenever the zone delivers.
    FileDropZone *showZone(bool dropArea, QList<QList<SelectedFile>> *received)
    {
        m_window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_window.get());
        auto *zone = new FileDropZone(dropArea, [received](const QList<SelectedFile> &files) { received->append(files); });
        // The zone is created without a parent; adding it to the layout makes the window its
        // owner, so resetting m_window deletes it too.
        layout->addWidget(zone);
        m_window->resize(520, 300);
        m_window->show();
        // QVERIFY cannot be used here: on failure it expands to a return without a value, and this
        // function returns a pointer. qFail records the failure and the zone is still returned.
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            QTest::qFail("the window was never shown", __FILE__, __LINE__);
        return zone;
    }

    // Sends a drag enter and then a drop that share one QMimeData. sendEvent is synchronous, so
    // the target's handlers have finished with the local data when this returns.
    void drop(QWidget *target, const QStringList &paths)
    {
        QMimeData data;
        QList<QUrl> urls;
        // An entry that holds a scheme separator is kept as a URL as written, which lets a test
        // drop something that is not a local file. A plain path becomes a file URL.
        for (const QString &p : paths)
            urls << (p.contains(QStringLiteral("://")) ? QUrl(p) : QUrl::fromLocalFile(p));
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
    }

    static QString toastText() { return testing::toastText(); }

private Q_SLOTS:
    // Qt Test calls this before each test function, and again for each row of a data-driven one.
    void init()
    {
        m_fixture = std::make_unique<StandinFixture>();
        m_dir = std::make_unique<QTemporaryDir>();
        auto dialogs = std::make_unique<ScriptedFileDialogs>();
        m_dialogs = dialogs.get();
        // A lambda that captured the unique_ptr itself could not be copied, which a factory kept
        // in a std::function must allow. The shared holder makes it copyable. The dialog can be
        // handed out once only: after the move the holder contains null.
        auto shared = std::make_shared<std::unique_ptr<ScriptedFileDialogs>>(std::move(dialogs));
        serviceLocator().registerLazySingleton<FileDialogs>([shared] { return std::move(*shared); });
        FileRepository::overrideMaxFileBytes(std::nullopt);
    }

    void cleanup()
    {
        // The widgets go first, while the fixture still exists; the opposite order would leave a
        // live window without it.
        m_window.reset();
        m_fixture.reset();
        FileRepository::overrideMaxFileBytes(std::nullopt);
    }

    void theAllowedTypesInOrder()
    {
        QCOMPARE(FileRepository::allowedTypes(), (QStringList{"jpg", "pdf", "jpeg", "png", "webp"}));
        // 25 MiB, or 26,214,400 bytes, when neither an override nor a setting is in force. The
        // cast makes the product 64-bit from its first factor.
        QCOMPARE(FileRepository::maxFileBytes(), qint64(25) * 1024 * 1024);
    }

    void threePickedFilesArriveInTheDialogsOrder()
    {
        const QString a = file(QStringLiteral("ordonnance.pdf"), "%PDF-1.4 a");
        const QString b = file(QStringLiteral("radio.JPG"), QByteArray("\xFF\xD8\xFF", 3));
        const QString c = file(QStringLiteral("scan.webp"), "RIFF....WEBP");
        // The empty path in the middle must be skipped without a message, and the others must keep
        // this order, which is neither alphabetical nor the order of creation. radio.JPG also
        // shows that the case of an extension does not matter and that the name is kept as
        // written.
        m_dialogs->answer({c, QString(), a, b});
        const auto result = await(serviceLocator().get<PickFilesUseCase>().call());
        QVERIFY(result.succeeded);
        QVERIFY(result.messages.isEmpty());
        QCOMPARE(*result.data, (QList<SelectedFile>{{"scan.webp", "RIFF....WEBP"},
                                                    {"ordonnance.pdf", "%PDF-1.4 a"},
                                                    {"radio.JPG", QByteArray("\xFF\xD8\xFF", 3)}}));
        // One inner list means that the dialog was opened once, with the allowed types as its
        // filter.
        QCOMPARE(m_dialogs->askedExtensions, QList<QStringList>{FileRepository::allowedTypes()});
    }

    // A cancelled pick differs from a broken one only by its empty message list, so a caller can
    // stay silent on the first and report the second.
    void aCancelledPickIsAnEmptyFailure()
    {
        m_dialogs->cancel();
        const auto result = await(serviceLocator().get<PickFilesUseCase>().call());
        QVERIFY(!result.succeeded);
        QVERIFY(result.messages.isEmpty());
        QCOMPARE(result.statusCode, 0);
    }

    void aFailingDialogIsAFailureWithItsText()
    {
        m_dialogs->fail(QStringLiteral("Le sélecteur de fichiers ne répond pas."));
        const auto result = await(serviceLocator().get<PickFilesUseCase>().call());
        QVERIFY(!result.succeeded);
        QCOMPARE(result.messages, QStringList{QStringLiteral("Le sélecteur de fichiers ne répond pas.")});
    }

    // The names matter to the test body: it writes no file for absent.pdf and an oversized one for
    // irm.png. Renaming either row here alone would change what it checks.
    void refusedFilesAreNamed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("program") << "setup.exe" << "seuls les fichiers jpg, pdf, jpeg, png et webp sont acceptés";
        QTest::newRow("word document") << "lettre.docx" << "seuls les fichiers jpg, pdf, jpeg, png et webp sont acceptés";
        QTest::newRow("too large") << "irm.png" << "dépasse la taille maximale de 1 Mo";
        QTest::newRow("unreadable") << "absent.pdf" << "n'a pas pu être lu";
    }

    void refusedFilesAreNamed()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        FileRepository::overrideMaxFileBytes(1024 * 1024);
        const QString good = file(QStringLiteral("bilan.pdf"), "ok");
        QString bad = m_dir->filePath(name);
        // irm.png gets 1,048,577 bytes, one more than the override of 1,048,576; the other refused
        // files get 10 bytes, so only their extension can be the cause. absent.pdf keeps a path to
        // nothing.
        if (name != QStringLiteral("absent.pdf"))
            bad = file(name, QByteArray(name == QStringLiteral("irm.png") ? 1024 * 1024 + 1 : 10, 'x'));
        // The refused file comes first, so the good one arrives only if reading goes on after a
        // refusal. The result is then a success that carries both data and one message.
        m_dialogs->answer({bad, good});
        const auto result = await(serviceLocator().get<PickFilesUseCase>().call());
        QVERIFY(result.succeeded);
        QCOMPARE(*result.data, (QList<SelectedFile>{{"bilan.pdf", "ok"}}));
        QCOMPARE(result.messages.size(), 1);
        QVERIFY2(result.messages[0].contains(QStringLiteral("«\u00a0%1\u00a0»").arg(name)), qPrintable(result.messages[0]));
        QVERIFY2(result.messages[0].contains(reason), qPrintable(result.messages[0]));
    }

    void theLimitIsASetting()
    {
        // The setting counts in MiB: 2 gives 2,097,152 bytes. It is read at the time of the call,
        // so a limit obtained earlier in the same run does not stick.
        QSettings().setValue(QStringLiteral("uploads/maxFileSizeMB"), 2);
        QCOMPARE(FileRepository::maxFileBytes(), qint64(2) * 1024 * 1024);
        QSettings().remove(QStringLiteral("uploads/maxFileSizeMB"));
    }

    void theButtonHandsPickedFilesOver()
    {
        QList<QList<SelectedFile>> received;
        FileDropZone *zone = showZone(false, &received);
        LoadingButton *button = zone->pickerButton();
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("PARCOURIR LES FICHIERS"));
        m_dialogs->answer({file(QStringLiteral("a.png"), "A"), file(QStringLiteral("b.pdf"), "B")});
        button->click();
        // The pick finishes through the event loop after click has returned, so the test has to
        // keep that loop turning until the delivery.
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received[0], (QList<SelectedFile>{{"a.png", "A"}, {"b.pdf", "B"}}));
        QTRY_VERIFY(!m_window->findChild<QDialog *>(QStringLiteral("filePickBusyDialog")));
        QTRY_VERIFY(!button->isBusy());
    }

    void aCancelledPickClosesTheBusyDialogAndSaysNothing()
    {
        QList<QList<SelectedFile>> received;
        FileDropZone *zone = showZone(true, &received);
        m_dialogs->cancel();
        QPointer<QDialog> busy;
        // Queued, so that the pick starts inside the event loop run by the next check and not
        // within this statement.
        QMetaObject::invokeMethod(zone, [zone] { zone->pick(); }, Qt::QueuedConnection);
        // A scripted cancel may be over before the busy dialog is ever observed, so a dialog that
        // was already asked counts as well.
        QTRY_VERIFY(!m_window->findChildren<QDialog *>(QStringLiteral("filePickBusyDialog")).isEmpty()
                    || m_dialogs->askedExtensions.size() == 1);
        QTRY_VERIFY(m_window->findChildren<QDialog *>(QStringLiteral("filePickBusyDialog")).isEmpty()
                    || !m_window->findChild<QDialog *>(QStringLiteral("filePickBusyDialog"))->isVisible());
        QCOMPARE(m_dialogs->askedExtensions.size(), 1);
        QVERIFY(received.isEmpty());
        QVERIFY(!currentToast());
    }

    void theLinkRunsThePickAndRefusalsAreShown()
    {
        QList<QList<SelectedFile>> received;
        FileDropZone *zone = showZone(true, &received);
        QLabel *link = zone->browseLink();
        QVERIFY(link->text().contains(QStringLiteral("Parcourir les fichiers")));
        m_dialogs->answer({file(QStringLiteral("virus.exe"), "MZ"), file(QStringLiteral("ok.jpeg"), "J")});
        // Stands in for a click on the link inside the label's rich text.
        Q_EMIT link->linkActivated(QStringLiteral("#browse"));
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received[0], (QList<SelectedFile>{{"ok.jpeg", "J"}}));
        QTRY_VERIFY(currentToast());
        QVERIFY2(toastText().contains(QStringLiteral("virus.exe")), qPrintable(toastText()));
    }

    void aFailingCallbackShowsTheImportError()
    {
        m_window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_window.get());
        // Built by hand because the callback of showZone only records. The exception must end in
        // the zone: a general import error is shown, the busy dialog goes away and the button can
        // be used again.
        auto *zone = new FileDropZone(false, [](const QList<SelectedFile> &) { throw AppError(QStringLiteral("x")); });
        layout->addWidget(zone);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_dialogs->answer({file(QStringLiteral("a.png"), "A")});
        zone->pickerButton()->click();
        QTRY_VERIFY(currentToast());
        QVERIFY2(toastText().contains(QStringLiteral("Erreur lors de l'importation du document")), qPrintable(toastText()));
        QTRY_VERIFY(m_window->findChildren<QDialog *>(QStringLiteral("filePickBusyDialog")).isEmpty()
                    || !m_window->findChild<QDialog *>(QStringLiteral("filePickBusyDialog"))->isVisible());
        QTRY_VERIFY(!zone->pickerButton()->isBusy());
    }

    void droppedFilesArriveInOrderAndAreChecked()
    {
        QList<QList<SelectedFile>> received;
        FileDropZone *zone = showZone(true, &received);
        FileDropTarget *target = zone->dropTarget();
        const QString a = file(QStringLiteral("un.pdf"), "1");
        const QString b = file(QStringLiteral("deux.PNG"), "2");
        const QString exe = file(QStringLiteral("outil.exe"), "MZ");
        drop(target, {b, exe, a, m_dir->filePath(QStringLiteral("disparu.jpg"))});
        // Compared without waiting: dropped files must have been delivered by the time drop
        // returns. The two refused entries leave no gaps in the order.
        QCOMPARE(received.size(), 1);
        QCOMPARE(received[0], (QList<SelectedFile>{{"deux.PNG", "2"}, {"un.pdf", "1"}}));
        QVERIFY(!target->isDragging());
        QTRY_VERIFY(currentToast());
        QVERIFY(toastText().contains(QStringLiteral("outil.exe")));
        QVERIFY(toastText().contains(QStringLiteral("disparu.jpg")));
    }

    void aDropOfOnlyRefusedFilesHandsNothingOver()
    {
        QList<QList<SelectedFile>> received;
        FileDropZone *zone = showZone(true, &received);
        drop(zone->dropTarget(), {file(QStringLiteral("notes.txt"), "t"), QStringLiteral("https://exemple.ma/x.pdf")});
        // With nothing accepted the callback must not run at all; a call with an empty list would
        // already make received non-empty.
        QVERIFY(received.isEmpty());
        QTRY_VERIFY(currentToast());
        QVERIFY(toastText().contains(QStringLiteral("notes.txt")));
    }

    void aHoveringDragShowsTheAutomaticImportText()
    {
        QList<QList<SelectedFile>> received;
        FileDropZone *zone = showZone(true, &received);
        FileDropTarget *target = zone->dropTarget();
        auto *idle = target->findChild<QWidget *>(QStringLiteral("idleView"));
        auto *dragging = target->findChild<QWidget *>(QStringLiteral("draggingView"));
        // isVisible is true only when every ancestor is shown too, so these checks depend on
        // showZone having shown the window.
        QVERIFY(idle->isVisible());
        QVERIFY(!dragging->isVisible());
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file(QStringLiteral("a.pdf"), "a"))});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QVERIFY(target->isDragging());
        QVERIFY(dragging->isVisible());
        QVERIFY(!zone->browseLink()->isVisible());
        QCOMPARE(dragging->findChild<QLabel *>(QStringLiteral("automaticText"))->text(),
                 QStringLiteral("Les fichiers seront importés automatiquement"));
        // Leaving without a drop must bring the idle state back, link included.
        QDragLeaveEvent leave;
        QApplication::sendEvent(target, &leave);
        QVERIFY(!target->isDragging());
        QVERIFY(zone->browseLink()->isVisible());
    }
};

// Creates a full QApplication, which the widgets of these tests need.
QTEST_MAIN(TestFiles)
#include "tst_files.moc"
