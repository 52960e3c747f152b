#pragma once

#include <QString>

// The toolkit's own texts in French: the buttons and labels of the standard
// dialogs (files, printing, messages) and the context menus of text fields.
// They come from the system's Qt translations ("qtbase"); where those are
// not installed, the toolkit keeps its English texts and the application
// runs on. Installed once per run; true when the French texts are in place.
bool installToolkitTranslation();
// The same from another folder (tests point it at one without the file).
bool installToolkitTranslation(const QString &folder);
