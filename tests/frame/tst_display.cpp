// Toasts, the side panel and the bottom sheet, and the display blocks.
#include "frame/routing/Router.h"
#include "frame/shell/PageFrame.h"
#include "frame/ui/display/Breadcrumb.h"
#include "frame/ui/display/Confirmation.h"
#include "frame/ui/display/ElidedLabel.h"
#include "frame/ui/display/EmptyState.h"
#include "frame/ui/display/FlowRow.h"
#include "frame/ui/display/InfoMessage.h"
#include "frame/ui/display/LottieView.h"
#include "frame/ui/display/LoadErrorView.h"
#include "frame/ui/display/PaginationBar.h"
#include "frame/ui/display/RemoteView.h"
#include "frame/ui/display/SidePanel.h"
#include "frame/ui/display/Toast.h"
#include "frame/text/PlainText.h"
#include "tests/support/LayoutCheck.h"
#include "tests/support/StandinFixture.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <optional>
#include <QPointer>
#include <QToolButton>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

// Drives the frame's display widgets in real windows and checks what a user meets: where things
// stand, which pixels are painted, what clicks reach and what a closed panel answers. Qt Test runs
// each private slot as a test, with init() before and cleanup() after it, once for each row where
// a slot of the same name ending in _data fills a table. Tests share the signed-in fixture, the
// window made by window(), and the application-wide state read through appRouter(), currentToast()
// and currentSidePanel(). A plain QVERIFY or QCOMPARE states what must hold at once, while the
// QTRY_ forms turn the event loop until layouts, slides, timers or deferred deletions have
// settled.
class TestDisplay : public QObject
{
    Q_OBJECT

private:
    // Lives from init() to cleanup(). Declared before m_window, so that even the default
    // destruction order takes the window away first.
    std::unique_ptr<StandinFixture> m_fixture;
    // Owns the top-level window of the running test, and through Qt's parent links whatever the
    // test puts in it.
    std::unique_ptr<QWidget> m_window;

    // Makes a fresh window and gives back a borrowed pointer, good until the next call or until
    // m_window is reset. It returns only after the wait for exposure, so that callers can send
    // clicks and read geometry.
    QWidget *window(QSize size = {1000, 700})
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(size);
        m_window->show();
        // qFail() records the failure but does not leave this function, so the caller still
        // receives a window and must not take the pointer as proof that it was exposed.
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            QTest::qFail("the window was never shown", __FILE__, __LINE__);
        return m_window.get();
    }

    // Finds a label of the present toast by its object name. The answer is null when there is no
    // toast or no such label, and callers use it unchecked, so a toast must be up first.
    static QLabel *toastLabel(const char *name)
    {
        return currentToast() ? currentToast()->findChild<QLabel *>(QString::fromLatin1(name)) : nullptr;
    }

private Q_SLOTS:
    void init()
    {
        // The fixture has to exist before the sign-in, and the router is reset last so that a
        // location left by another test is not carried into this one.
        m_fixture = std::make_unique<StandinFixture>();
        m_fixture->signInAs(QStringLiteral("dr.elamrani"));
        appRouter().reset();
    }
    void cleanup()
    {
        // Widgets go first, while the router and the fixture they may still use are alive; the
        // fixture goes last.
        m_window.reset();
        appRouter().reset();
        m_fixture.reset();
    }

    // Where no compositor runs, whatever a window leaves see-through shows
    // black: the question is opaque to its edges, and over the window.
    void aConfirmationIsOpaqueOverItsWindow()
    {
        QWidget *w = window({1000, 700});
        ConfirmationTexts texts;
        texts.title = QStringLiteral("Supprimer le document");
        texts.text = QStringLiteral("Voulez-vous vraiment supprimer ce document\u00a0?");
        // A QCoro task starts running when it is called, so the question is already under way
        // here. The test keeps the task and drives the dialog from outside instead of awaiting it.
        QCoro::Task<bool> question = askConfirmation(w, texts);
        QWidget *dialog = nullptr;
        // The assignment is meant: each retry reads the active modal widget again until there is
        // one. The extra parentheses keep the macro and the compiler from misreading it.
        QTRY_VERIFY((dialog = QApplication::activeModalWidget()));
        QTRY_VERIFY(dialog->isVisible());
        QVERIFY(!dialog->testAttribute(Qt::WA_TranslucentBackground));
        const QImage picture = dialog->grab().toImage();
        // Sizes come from the image and not from the dialog, because a grab on a scaled screen
        // holds more pixels than the widget's logical size.
        const int width = picture.width();
        const int height = picture.height();
        // The middle of each side, a few pixels in, and the centre. For a picture of 400 by 200
        // these are (3, 100), (396, 100), (200, 3), (200, 196) and (200, 100). The corners are not
        // probed.
        const QList<QPoint> edges = {{3, height / 2}, {width - 4, height / 2}, {width / 2, 3},
                                     {width / 2, height - 4}, {width / 2, height / 2}};
        for (const QPoint &at : edges) {
            const QColor pixel = picture.pixelColor(at);
            // Both halves are needed: alpha 255 rules out a see-through pixel, and a lightness
            // above 200 out of 255 rules out an opaque but dark one.
            QVERIFY2(pixel.alpha() == 255 && pixel.lightness() > 200,
                     qPrintable(QStringLiteral("(%1, %2): alpha %3, lightness %4")
                                    .arg(at.x()).arg(at.y()).arg(pixel.alpha()).arg(pixel.lightness())));
        }
        // Both frames are in screen coordinates, so they compare directly, title bars included
        // where the platform draws them.
        QVERIFY(w->frameGeometry().contains(dialog->frameGeometry()));
        // Answering lets the coroutine finish before cleanup() destroys the window that the
        // question was asked over.
        dialog->findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
        QTRY_VERIFY(question.isReady());
    }

    void toastColourFollowsItsKind_data()
    {
        // The kind crosses the table as an int and is cast back in the test. Colours are written
        // in lower case because QColor::name() gives them that way.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("colour");
        QTest::newRow("success") << int(NotificationVelmorType::success) << "#66bb6a";
        QTest::newRow("error") << int(NotificationVelmorType::error) << "#ff1744";
        QTest::newRow("warning") << int(NotificationVelmorType::warning) << "#ffab00";
        QTest::newRow("info") << int(NotificationVelmorType::info) << "#2979ff";
    }
    void toastColourFollowsItsKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, colour);
        QWidget *w = window();
        showToast(w, NotificationVelmorType(kind), QStringLiteral("Titre"), QStringLiteral("Message"));
        QVERIFY(currentToast());
        // The property tells which colour the toast claims; the grabbed pixel further down proves
        // that it is also painted, in the middle column, four pixels below the top edge.
        QCOMPARE(currentToast()->property("toastColour").value<QColor>().name(), colour);
        const QImage image = currentToast()->grab().toImage();
        QCOMPARE(image.pixelColor(image.width() / 2, 4).name(), colour);
    }

    // A toast opens on its header; an error that explains itself shows its
    // explanation at once, so that it is read before the card goes.
    void toastOpensOnItsHeaderAndAnErrorShowsItsExplanation_data()
    {
        // Only an error that has a text opens by itself: the error with an empty one starts
        // closed, like the other three kinds.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("openAtOnce");
        QTest::newRow("error") << int(NotificationVelmorType::error) << "Aucun microphone n'est disponible." << true;
        QTest::newRow("error without explanation") << int(NotificationVelmorType::error) << "" << false;
        QTest::newRow("warning") << int(NotificationVelmorType::warning) << "Première ligne\nSeconde ligne" << false;
        QTest::newRow("success") << int(NotificationVelmorType::success) << "Enregistré" << false;
        QTest::newRow("info") << int(NotificationVelmorType::info) << "" << false;
    }
    void toastOpensOnItsHeaderAndAnErrorShowsItsExplanation()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(bool, openAtOnce);
        QWidget *w = window();
        showToast(w, NotificationVelmorType(kind), QStringLiteral("Enregistrement impossible"), text);
        QCOMPARE(toastLabel("toastTitle")->text(), QStringLiteral("Enregistrement impossible"));
        QLabel *message = toastLabel("toastMessage");
        QCOMPARE(message->textFormat(), Qt::PlainText);
        QLabel *arrow = toastLabel("toastArrow");
        // Read straight after showToast(), with no wait, so the open or closed state must be
        // settled before that call returns.
        QCOMPARE(message->isVisible(), openAtOnce);
        // The arrow is one character from Unicode's private use area: 0xE5C7 goes with an open
        // message and 0xE5C5 with a closed one.
        QCOMPARE(arrow->text(), QString(QChar(openAtOnce ? 0xE5C7 : 0xE5C5)));
        // The label's geometry is relative to its own parent, so it is moved by that parent's
        // place in the toast before it is compared with the toast's rectangle. The retry gives the
        // layout time to settle.
        if (openAtOnce) {
            // Shown whole, inside the card, not cut under its bottom edge.
            QTRY_VERIFY(currentToast()->rect().contains(message->geometry().translated(
                message->parentWidget()->mapTo(currentToast(), QPoint()))));
            QCOMPARE(message->text(), text);
        }
        // A click on the header turns the state round both ways: the error that was open closes,
        // the others open, and the arrow changes with them.
        QTest::mouseClick(currentToast()->findChild<QWidget *>(QStringLiteral("toastHeader")), Qt::LeftButton);
        QCOMPARE(message->isVisible(), !openAtOnce);
        QCOMPARE(arrow->text(), QString(QChar(openAtOnce ? 0xE5C5 : 0xE5C7)));
        // An empty message still opens, on an empty row.
        if (!openAtOnce)
            QCOMPARE(message->text(), text);
    }

    void secondToastReplacesTheFirst()
    {
        QWidget *w = window();
        showToast(w, NotificationVelmorType::success, QStringLiteral("Premier"), QString());
        // A QPointer becomes null when its widget is deleted, so the first toast can still be
        // asked about after it was replaced.
        QPointer<QWidget> first = currentToast();
        showToast(w, NotificationVelmorType::error, QStringLiteral("Second"), QString());
        // Right after the second call the first toast may be deleted or just hidden; either will
        // do here. The wait further down then requires that it is really deleted.
        QVERIFY(!first || !first->isVisible());
        QCOMPARE(toastLabel("toastTitle")->text(), QStringLiteral("Second"));
        QTRY_VERIFY(!first);
        // Counts what is shown under the toast's object name, so a first card left visible behind
        // the second would give 2.
        int visible = 0;
        for (QWidget *child : w->findChildren<QWidget *>(QStringLiteral("toast")))
            visible += child->isVisible() ? 1 : 0;
        QCOMPARE(visible, 1);
    }

    void closeButtonRemovesTheToast()
    {
        QWidget *w = window();
        showToast(w, NotificationVelmorType::warning, QStringLiteral("Attention"), QString());
        QTest::mouseClick(currentToast()->findChild<QToolButton *>(QStringLiteral("toastCloseButton")),
                          Qt::LeftButton);
        // No wait: the click must have cleared the current toast by the time it returns.
        QVERIFY(!currentToast());
    }

    // The times, in seconds: the first toast starts at 0 and would end at 5, the second starts at
    // 3 and ends at 8. The second wait reaches 5.4, past the first one's end, when the second is
    // only 2.4 old.
    void eachToastLivesFiveSecondsFromItsOwnStart()
    {
        QWidget *w = window();
        showToast(w, NotificationVelmorType::info, QStringLiteral("Premier"), QString());
        QTest::qWait(3000);
        showToast(w, NotificationVelmorType::info, QStringLiteral("Second"), QString());
        QPointer<QWidget> second = currentToast();
        // The first toast's timer, due now, must not take the second away.
        QTest::qWait(2400);
        QVERIFY(second && second->isVisible());
        // About 2.6 seconds of the second toast's life remain here, so the default wait has to be
        // longer than that.
        QTRY_VERIFY_WITH_TIMEOUT(!currentToast(), testing::defaultWaitMs());
    }

    void toastMarginsFollowTheWindowWidth_data()
    {
        // The rows stand on both sides of the changes at 600 and 900. The card is 579 wide at 599,
        // 560 at 600 and 859 at 899; from 900 on it keeps to the right instead, 290 wide at 900
        // and 480 at 1280.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::newRow("599") << 599 << 10 << 10;
        QTest::newRow("600") << 600 << 20 << 20;
        QTest::newRow("899") << 899 << 20 << 20;
        QTest::newRow("900") << 900 << 600 << 10;
        QTest::newRow("1280") << 1280 << 790 << 10;
    }
    void toastMarginsFollowTheWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(int, left);
        QFETCH(int, right);
        QWidget *w = window({width, 700});
        // The margins depend on the real width, and a window system may apply the asked size late,
        // so the toast waits for it.
        QTRY_COMPARE(w->width(), width);
        showToast(w, NotificationVelmorType::success, QStringLiteral("Enregistré"), QString());
        const QRect card = currentToast()->geometry();
        QCOMPARE(card.left(), left);
        // QRect::right() is the last column inside the card, hence the 1 taken off: at 1280 the
        // card ends on column 1269, and 1280 - 1269 - 1 leaves 10. The bottom edge follows the
        // same rule, with a gap of 20 at every width.
        QCOMPARE(w->width() - card.right() - 1, right);
        QCOMPARE(w->height() - card.bottom() - 1, 20);
    }

    // An error toast over a dialog whose buttons stand at its foot: the first
    // click on "Annuler" or "Enregistrer" reaches the button, at every width
    // the toast takes a margin for, with its message open or not.
    void aToastLeavesTheButtonsOfItsWindowFree_data()
    {
        // Six rows: one dialog size for each margin band of the toast (below 600, from 600 to 899,
        // from 900), each with a title alone and with an explanation, which opens at once and
        // makes the card taller.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("message");
        const QString explained = QStringLiteral("Le serveur n'a pas répondu à temps. Vos saisies sont gardées\u00a0: "
                                                 "vous pouvez enregistrer de nouveau.");
        for (const QSize size : {QSize(480, 360), QSize(700, 420), QSize(1000, 560)}) {
            const QByteArray name = QByteArray::number(size.width()) + "x" + QByteArray::number(size.height());
            QTest::newRow((name + ", titre seul").constData()) << size << QString();
            QTest::newRow((name + ", avec message").constData()) << size << explained;
        }
    }
    void aToastLeavesTheButtonsOfItsWindowFree()
    {
        QFETCH(QSize, size);
        QFETCH(QString, message);
        window({1280, 800});
        // On the stack although it has a parent: it is destroyed when the test returns, before
        // cleanup() deletes the parent, so it is not deleted twice.
        QDialog dialog(m_window.get());
        dialog.resize(size);
        auto *column = new QVBoxLayout(&dialog);
        auto *note = new QLabel(QStringLiteral("Nouveau patient"), &dialog);
        column->addWidget(note);
        // The stretch pushes the buttons down to the foot of the dialog, just where a toast would
        // come to lie.
        column->addStretch();
        auto *row = new QHBoxLayout;
        row->addStretch();
        auto *cancel = new QPushButton(QStringLiteral("Annuler"), &dialog);
        auto *save = new QPushButton(QStringLiteral("Enregistrer"), &dialog);
        row->addWidget(cancel);
        row->addWidget(save);
        column->addLayout(row);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_COMPARE(dialog.size(), size);
        // The anchor is a button deep inside the dialog. The toast must belong to the dialog that
        // holds it, not to the larger window behind, which the next check confirms.
        showToast(save, NotificationVelmorType::error, QStringLiteral("Erreur lors de l'enregistrement"), message);
        QWidget *toast = currentToast();
        QVERIFY(toast && toast->window() == &dialog);
        QTRY_VERIFY(toast->isVisible());
        for (QPushButton *button : {cancel, save}) {
            // The button's rectangle in the dialog's coordinates, because its own geometry is
            // relative to its parent and could not be held against the toast's.
            const QRect place(button->mapTo(&dialog, QPoint(0, 0)), button->size());
            QVERIFY2(!toast->geometry().intersects(place),
                     qPrintable(button->text() + QStringLiteral(" is under the toast")));
            QSignalSpy clicked(button, &QPushButton::clicked);
            // childAt() gives the topmost widget at that point, as a real click would find it.
            // Clicking the button directly would succeed even with a toast lying over it.
            QWidget *hit = dialog.childAt(place.center());
            QVERIFY(hit);
            QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(&dialog, place.center()));
            QCOMPARE(clicked.count(), 1);
        }
        // The clicks went to the buttons and must not have dismissed the toast on their way.
        QVERIFY(currentToast());
    }

    void sidePanelSlidesInFromTheRightAndGivesBackItsValue()
    {
        QWidget *w = window({1200, 700});
        // The view starts without a parent; openSidePanel() is what places it in the window.
        auto *view = new QWidget;
        auto *save = new QPushButton(QStringLiteral("Enregistrer"), view);
        save->setObjectName(QStringLiteral("saveButton"));
        // The view closes itself: closePanel() takes a widget inside the panel, and the value
        // passed along becomes the result of the task that openSidePanel() returned.
        connect(save, &QPushButton::clicked, view, [view] { closePanel(view, QStringLiteral("enregistré")); });
        auto task = openSidePanel(view, w);
        QWidget *overlay = currentSidePanel();
        QVERIFY(overlay);
        QWidget *panel = overlay->findChild<QWidget *>(QStringLiteral("sidePanel"));
        QVERIFY(panel);
        QVERIFY(panel->x() > 600); // still on its way in
        // At rest the panel takes the right half of this window: 600 of its 1200 pixels, over the
        // full height.
        QTRY_COMPARE(panel->geometry(), QRect(600, 0, 600, 700));
        QTest::mouseClick(save, Qt::LeftButton);
        const QVariant value = await(std::move(task));
        QCOMPARE(value.toString(), QStringLiteral("enregistré"));
        // The answer may arrive before the overlay is gone, so its end is waited for separately.
        QTRY_VERIFY(!currentSidePanel());
    }

    void sidePanelClosedBesideItGivesEmptyText()
    {
        QWidget *w = window({1200, 700});
        auto task = openSidePanel(new QLabel(QStringLiteral("Détail")), w);
        QWidget *overlay = currentSidePanel();
        // Lets the slide finish first, so that the click below, at x 100, lands well to the left
        // of the panel's edge at 600, on the overlay itself.
        QTRY_COMPARE(overlay->findChild<QWidget *>(QStringLiteral("sidePanel"))->x(), 600);
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(100, 300));
        const QVariant value = await(std::move(task));
        // An invalid QVariant also reads as an empty string, so the type is checked too: the
        // caller is promised a real, empty QString.
        QCOMPARE(value.typeId(), QMetaType::QString);
        QCOMPARE(value.toString(), QString());
    }

    void aPanelAnswersEvenWhenItGoesAtOnce()
    {
        QWidget *w = window({1200, 700});
        // The optional tells "no answer yet" apart from "answered with empty text", which a bare
        // QVariant would blur.
        std::optional<QVariant> heard;
        // A coroutine lambda reads its captures through the lambda object itself, so both heard
        // and listen must outlive every task started here. As locals declared before the tasks,
        // they do.
        auto listen = [&heard](QCoro::Task<QVariant> task) -> QCoro::Task<> { heard = co_await std::move(task); };
        // Closed and gone before the event loop turns again: the answer still arrives.
        auto *view = new QLabel(QStringLiteral("Détail"));
        QCoro::Task<> first = listen(openSidePanel(view, w));
        QPointer<QWidget> overlay = currentSidePanel();
        QVERIFY(overlay);
        closePanel(view, QStringLiteral("enregistré"));
        // A plain delete, not deleteLater(), so no closing slide or later event can run in the
        // overlay before it is gone.
        delete overlay.data();
        QTRY_VERIFY(heard.has_value());
        QCOMPARE(heard->toString(), QStringLiteral("enregistré"));
        // Gone with its window, never closed: the caller hears "" rather than nothing.
        heard.reset();
        QCoro::Task<> second = listen(openSidePanel(new QLabel(QStringLiteral("Détail")), w));
        // The window takes the open panel with it. From here on w dangles and must not be used;
        // the reset in cleanup() then finds nothing left to delete.
        m_window.reset();
        QTRY_VERIFY(heard.has_value());
        QCOMPARE(heard->toString(), QString());
    }

    void sidePanelCoversWindowsOfExactlySixHundred()
    {
        // At 600 the panel's width equals the window's, so it starts at x 0 and covers it all. One
        // pixel less is the case of the bottom sheet test.
        QWidget *w = window({600, 600});
        auto task = openSidePanel(new QLabel(QStringLiteral("Détail")), w);
        QWidget *overlay = currentSidePanel();
        QTRY_COMPARE(overlay->findChild<QWidget *>(QStringLiteral("sidePanel"))->geometry(), QRect(0, 0, 600, 600));
        // Closed through the label inside it and without a value, which the caller receives as
        // empty text.
        closePanel(overlay->findChild<QLabel *>());
        QCOMPARE(await(std::move(task)).toString(), QString());
    }

    void fullPageIsTheBottomSheetOfThePage()
    {
        QWidget *w = window({599, 700});
        auto *layout = new QVBoxLayout(w);
        auto *content = new QWidget;
        auto *frame = new PageFrame(QStringLiteral("Patients"), content, w);
        layout->addWidget(frame);
        // Takes a function that makes the form, not a finished widget, and the page's content,
        // from which the frame carrying the bottom sheet has to be found.
        openFullPage([] { return new QLabel(QStringLiteral("Formulaire")); }, content);
        QVERIFY(frame->bottomSheet());
        QTRY_VERIFY(frame->bottomSheet()->isVisible());
        QCOMPARE(frame->bottomSheet()->width(), frame->width());
        closePanel(frame->bottomSheet());
        // Checked without a wait: the frame must stop reporting its sheet as soon as closePanel()
        // returns.
        QVERIFY(!frame->bottomSheet());
    }

    void emptyStateWithRouteInvitesToCreate()
    {
        QWidget *w = window();
        auto *layout = new QVBoxLayout(w);
        auto *state = new EmptyState(QStringLiteral("Vous n'avez pas encore de patient."),
                                     QStringLiteral("/patients/creer"), w);
        layout->addWidget(state);
        QTRY_VERIFY(state->isVisible());
        QCOMPARE(state->animation()->resourcePath(), QStringLiteral(":/assets/lotties/add_new_form.json"));
        QVERIFY(state->animation()->isLoaded());
        // The route given to the constructor is what a click opens, and the router's location
        // shows it at once.
        QTest::mouseClick(state->clickArea(), Qt::LeftButton);
        QCOMPARE(appRouter().location(), QStringLiteral("/patients/creer"));
    }

    void emptyStateWithoutRouteIgnoresClicks()
    {
        QWidget *w = window();
        auto *layout = new QVBoxLayout(w);
        auto *state = new EmptyState(QStringLiteral("Aucun résultat"), {}, w);
        layout->addWidget(state);
        QTRY_VERIFY(state->isVisible());
        QCOMPARE(state->animation()->resourcePath(), QStringLiteral(":/assets/lotties/not_found.json"));
        QVERIFY(state->animation()->isLoaded());
        QVERIFY(state->animation()->frameCount() > 1);
        // The location is remembered and compared, so the test does not depend on where the router
        // stands after a reset.
        const QString before = appRouter().location();
        QTest::mouseClick(state->clickArea(), Qt::LeftButton);
        QCOMPARE(appRouter().location(), before);
    }

    // One page at a time, as tall as that page alone; "Réessayer" asks again.
    void aRemoteViewShowsOneOfItsThreeStates()
    {
        QWidget *w = window();
        auto *layout = new QVBoxLayout(w);
        auto *rows = new QLabel(QStringLiteral("Ligne 1\nLigne 2"));
        auto *view = new RemoteView(rows, {QStringLiteral("Chargement des lignes…"), QStringLiteral("Les lignes n'ont pas pu être chargées")}, w);
        // Aligned to the top, or the layout would stretch the view over the whole window and its
        // height could not equal that of its rows, as is checked below.
        layout->addWidget(view, 0, Qt::AlignTop);
        QTRY_VERIFY(view->isVisible());
        // Both spies start after construction, so the loading state the view begins in is not
        // counted.
        QSignalSpy states(view, &RemoteView::stateChanged);
        QSignalSpy retries(view, &RemoteView::retryRequested);

        QCOMPARE(view->state(), RemoteState::loading);
        QVERIFY(view->pendingView()->isVisible());
        QCOMPARE(view->findChild<QLabel *>(QStringLiteral("remotePendingText"))->text(), QStringLiteral("Chargement des lignes…"));
        QVERIFY(!rows->isVisible());
        // While loading, the view is listed among the unsettled ones under the window; once
        // loaded, the list has to be empty.
        QCOMPARE(RemoteView::unsettledIn(w), QList<RemoteView *>{view});

        view->showFailed(QStringLiteral("Erreur simulée du serveur"));
        QCOMPARE(view->state(), RemoteState::failed);
        QVERIFY(view->errorView()->isVisible());
        QVERIFY(!view->pendingView()->isVisible());
        QCOMPARE(view->errorView()->message(), QStringLiteral("Erreur simulée du serveur"));
        QCOMPARE(view->errorView()->retryButton()->text(), QStringLiteral("Réessayer"));
        // The button only asks: the view emits the request and stays in its failed state until
        // someone calls another show function.
        QTest::mouseClick(view->errorView()->retryButton(), Qt::LeftButton);
        QCOMPARE(retries.count(), 1);
        // Without a reason from the server the title says it alone.
        view->showFailed(QString());
        QVERIFY(!view->errorView()->messageLabel()->isVisible());

        view->showLoaded();
        QCOMPARE(view->state(), RemoteState::loaded);
        QVERIFY(rows->isVisible());
        QVERIFY(!view->errorView()->isVisible());
        QVERIFY(RemoteView::unsettledIn(w).isEmpty());
        QTRY_COMPARE(view->height(), rows->sizeHint().height());
        // Two changes: loading to failed, then failed to loaded. Neither the click on retry nor
        // the second showFailed(), which found the view failed already, adds one.
        QCOMPARE(states.count(), 2);

        // Loading again after success hides the rows that were shown, rather than leaving old ones
        // in sight.
        view->showLoading();
        QVERIFY(!rows->isVisible());
        QVERIFY(view->pendingView()->isVisible());
    }

    void paginationBarReadsAndMovesByOne_data()
    {
        // The two flags are given by the caller beside the numbers. The text reads current page,
        // number of pages, then total count: 2, 5 and 43 give "2 - 5 sur 43".
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("next");
        QTest::addColumn<QString>("text");
        QTest::newRow("middle") << 2 << 5 << 43 << true << true << "2 - 5 sur 43";
        QTest::newRow("single") << 1 << 1 << 7 << false << false << "1 - 1 sur 7";
        QTest::newRow("last") << 5 << 5 << 43 << true << false << "5 - 5 sur 43";
    }
    void paginationBarReadsAndMovesByOne()
    {
        QFETCH(int, current);
        QFETCH(int, pages);
        QFETCH(int, count);
        QFETCH(bool, previous);
        QFETCH(bool, next);
        QFETCH(QString, text);
        QList<int> asked;
        PaginationBar bar(current, pages, count, previous, next, [&asked](int page) { asked << page; });
        QCOMPARE(bar.text(), text);
        // A direction that is not available has no button at all, so its accessor is null and must
        // be checked before the click.
        QCOMPARE(bool(bar.previousButton()), previous);
        QCOMPARE(bool(bar.nextButton()), next);
        if (previous)
            bar.previousButton()->click();
        if (next)
            bar.nextButton()->click();
        // The bar asks for a page but does not move itself, so both clicks count from the same
        // current page: "middle" asks for 1 and then 3, "last" for 4 alone, "single" for nothing.
        QList<int> expected;
        if (previous)
            expected << current - 1;
        if (next)
            expected << current + 1;
        QCOMPARE(asked, expected);
    }

    void breadcrumbBoldensTheLastItem_data()
    {
        // Chevrons stand between items, so there is one fewer than the items, and none for an
        // empty trail.
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("chevrons");
        QTest::newRow("empty") << QStringList{} << 0;
        QTest::newRow("one") << QStringList{"Patients"} << 0;
        QTest::newRow("three") << QStringList{"Patients", "Youssef ALAOUI", "Vaccins"} << 2;
    }
    void breadcrumbBoldensTheLastItem()
    {
        QFETCH(QStringList, items);
        QFETCH(int, chevrons);
        Breadcrumb crumb(items);
        QCOMPARE(crumb.itemLabels().size(), items.size());
        QCOMPARE(crumb.chevronCount(), chevrons);
        for (qsizetype i = 0; i < items.size(); ++i) {
            QCOMPARE(crumb.itemLabels()[i]->text(), items[i]);
            // Bold must be on for the last item and off for the others; a single item is the last
            // one and is bold as well.
            QCOMPARE(crumb.itemLabels()[i]->font().bold(), i == items.size() - 1);
        }
    }

    void infoMessageAndEmptyHistoryTexts()
    {
        InfoMessage info(QStringLiteral("La page n'existe pas"), QStringLiteral("La page \"/x\" n'existe pas."));
        QCOMPARE(info.findChild<QLabel *>(QStringLiteral("infoMessageTitle"))->text(),
                 QStringLiteral("La page n'existe pas"));
        QVERIFY(info.findChild<LottieView *>()->isLoaded());
        // Takes no texts from its caller: the title and the sentence below are its own.
        EmptyHistoryMessage history;
        QCOMPARE(history.findChild<QLabel *>(QStringLiteral("emptyHistoryTitle"))->text(),
                 QStringLiteral("Pas encore de documents"));
        QCOMPARE(history.findChild<QLabel *>(QStringLiteral("emptyHistoryText"))->text(),
                 QStringLiteral("Aucune consultation n'a été enregistrée pour le moment."));
    }

    // The waiting room's animation repainted its card thirty times a second
    // behind other windows and hidden pages.
    void anAnimationPlaysOnlyInTheActiveShownWindow()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *view = new LottieView(QStringLiteral(":/assets/lotties/empty_card.json"), &window);
        layout->addWidget(view);
        // Without a loaded animation of at least two frames there is no playing to observe, so the
        // test is skipped rather than failed.
        if (!view->isLoaded() || view->frameCount() < 2)
            QSKIP("this build plays no animations");
        QVERIFY(!view->isPlaying());
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_VERIFY(view->isPlaying());
        // isPlaying() alone could be true of a picture that stands still, so the frame is also
        // seen to change.
        const int first = view->currentFrame();
        QTRY_VERIFY(view->currentFrame() != first);

        // A second window takes the activation while the first stays shown, which separates
        // "inactive" from "hidden". The stop is waited for, since activation comes from the window
        // system.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTRY_VERIFY(!view->isPlaying());

        other.hide();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_VERIFY(view->isPlaying());

        // A page put away in its stack hides it; so does the window hidden.
        view->hide();
        // Unlike a change of active window, hiding must stop the animation before the call
        // returns, hence no retry here or after window.hide().
        QVERIFY(!view->isPlaying());
        view->show();
        QTRY_VERIFY(view->isPlaying());
        window.hide();
        QVERIFY(!view->isPlaying());
    }

    void logoAndPlaceholderHaveTheirSizes()
    {
        AppLogo logo;
        QCOMPARE(logo.findChild<QLabel *>(QStringLiteral("appLogoImage"))->height(), 80);
        // The box comes back as a plain pointer without a parent, so the test takes ownership of
        // it.
        std::unique_ptr<QWidget> box(skeletonBox(120));
        QCOMPARE(box->size(), QSize(120, 16));
        const QImage image = box->grab().toImage();
        // Ten pixels from the left, at half height, the base grey shows; the middle, at x 60 of
        // 120, must be at least as light as 0xF3, that is 243.
        QCOMPARE(image.pixelColor(10, 8).name(), QStringLiteral("#e0e0e0"));
        // The lighter band across the middle.
        QVERIFY(image.pixelColor(60, 8).lightness() >= 0xF3);
    }

    // A text longer than its place ends with "…" and its tooltip reads it
    // whole, as plain text; given the room, it shows whole with no tooltip.
    void anElidedLabelCutsWithAnEllipsisAndTellsTheWhole()
    {
        // The tags are part of the text on purpose: were it read as rich text, they would vanish
        // from the label or its tooltip instead of being shown as typed.
        const QString address = QStringLiteral("<b>dr.benjelloun-elidrissi</b>@cabinet-medical-atlas.ma");
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        auto *label = new ElidedLabel(address, &window);
        row->addWidget(label);
        window.resize(140, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(label->isElided());
        QVERIFY(label->text().endsWith(QChar(0x2026)));
        // Taking off the final "…" must leave an exact beginning of the address, so nothing is
        // dropped from the middle or altered.
        QVERIFY(address.startsWith(label->text().chopped(1)));
        QCOMPARE(label->toolTip(), plainToolTip(address));
        QCOMPARE(label->textFormat(), Qt::PlainText);
        // The small minimum lets the window be narrower than the text, while the preferred width
        // still asks for the whole address even when it is cut, so a layout with room can give it
        // back.
        QVERIFY(label->minimumSizeHint().width() < 140);
        QVERIFY(label->sizeHint().width() >= label->fontMetrics().horizontalAdvance(address));
        window.resize(900, 40);
        QTRY_COMPARE(label->text(), address);
        QVERIFY(!label->isElided());
        QVERIFY(label->toolTip().isEmpty());
        // A prompt of our own never shortens.
        label->setLeastText(QStringLiteral("Sélectionnez un praticien"));
        // The least text sets a floor for the minimum width, whatever text the label is showing at
        // the time.
        QVERIFY(label->minimumSizeHint().width() >= label->fontMetrics().horizontalAdvance(QStringLiteral("Sélectionnez un praticien")));
    }

    // Buttons that fit stand on one line; narrower, they wrap onto the next
    // one whole, the row growing as tall as its lines.
    void aFlowRowWrapsWhatDoesNotFit_data()
    {
        // Each button is at least 120 wide. Three need 360 or more, which 300 cannot hold, so they
        // take two lines; two need 240, which 150 cannot hold, so each gets its own.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("lines");
        QTest::newRow("wide") << 900 << 1;
        QTest::newRow("two") << 300 << 2;
        QTest::newRow("one each") << 150 << 3;
    }
    void aFlowRowWrapsWhatDoesNotFit()
    {
        QFETCH(int, width);
        QFETCH(int, lines);
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *bar = new QWidget(&window);
        auto *row = new FlowRow(bar, 6, 6);
        row->setContentsMargins(0, 0, 0, 0);
        QList<QPushButton *> buttons;
        for (const QString &text : {QStringLiteral("Précédent"), QStringLiteral("Aujourd'hui"), QStringLiteral("Semaine de travail")}) {
            auto *button = new QPushButton(text, bar);
            button->setMinimumWidth(120);
            row->addWidget(button);
            buttons << button;
        }
        column->addWidget(bar);
        // The stretch takes the spare height, so that the bar is not drawn out to fill the window.
        column->addStretch(1);
        window.resize(width, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(row->lineCount(), lines);
        for (QPushButton *button : buttons) {
            // Wrapping must neither squeeze a button below its minimum nor leave it outside the
            // bar; the buttons are the bar's children, so their geometry is already in its
            // coordinates.
            QVERIFY(button->width() >= button->minimumSizeHint().width());
            QVERIFY(bar->rect().contains(button->geometry()));
        }
        QVERIFY(bar->height() >= lines * buttons.first()->height());
        QVERIFY2(layoutcheck::faults(&window).isEmpty(), qPrintable(layoutcheck::faults(&window).join('\n')));
    }

    // The check reads a screen as a person would: a page of a stack that is
    // not shown squeezes nothing, a child that runs out of its parent does.
    void theLayoutCheckReadsWhatIsShown()
    {
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        // As a window inside the application's: its size is given, not asked.
        column->setSizeConstraint(QLayout::SetNoConstraint);
        auto *stack = new QStackedWidget(&window);
        auto *shown = new QLabel(QStringLiteral("Liste des factures"), stack);
        auto *hidden = new QWidget(stack);
        // Far wider than the window: a check that counted hidden pages would report this one as
        // squeezed.
        hidden->setMinimumWidth(900);
        stack->addWidget(shown);
        stack->addWidget(hidden);
        stack->setCurrentWidget(shown);
        column->addWidget(stack);
        window.resize(420, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Makes sure that the stack really is narrower than the hidden page asks for, otherwise
        // the clean result below would prove nothing.
        QTRY_VERIFY(stack->width() < 900);
        QVERIFY2(layoutcheck::faults(&window).isEmpty(), qPrintable(layoutcheck::faults(&window).join('\n')));
        // A box fixed shorter than what it holds: its field runs out of it.
        auto *box = new QWidget(&window);
        auto *inside = new QVBoxLayout(box);
        inside->setSizeConstraint(QLayout::SetNoConstraint);
        auto *field = new QPushButton(QStringLiteral("Enregistrer"), box);
        // A button fixed at 58 in a box fixed at 40 runs over by at least 18 pixels, a fault that
        // no layout can resolve and that the check must report.
        field->setFixedHeight(58);
        inside->addWidget(field);
        box->setFixedHeight(40);
        column->addWidget(box);
        QTRY_VERIFY(box->isVisible() && box->height() == 40);
        QVERIFY(!layoutcheck::faults(&window).isEmpty());
    }
};

// Supplies main() with the application object the widgets need. The moc file is included after it
// because a class with Q_OBJECT defined in a .cpp needs its generated code in the same unit.
QTEST_MAIN(TestDisplay)
#include "tst_display.moc"
