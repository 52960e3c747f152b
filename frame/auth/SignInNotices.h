#pragma once

#include <functional>

class QWidget;

// What this computer keeps for the user who signs in (work set aside and not
// yet sent) is shown as soon as they are in. The frame knows no kind of such
// work: a subsystem that keeps some adds its notice from its register…
// function:
//
//     signInNotices::add([](QWidget *window) { … });
//
// Every notice is called with the application's window at the start of each
// signed-in session (a sign-in, or a start on the session the keychain kept)
// once its first page is on its way; it shows itself only when it has
// something to tell.
namespace signInNotices {

using Notice = std::function<void(QWidget *window)>;

void add(Notice notice);
// Calls every notice, in the order they were added; one that raises does
// not keep the others from showing.
void showAll(QWidget *window);
// Forgets every notice (tests that compose the application anew).
void clear();

} // namespace signInNotices
