#include "consultations/dictation/AudioRecorder.h"
#include "consultations/dictation/DictationButton.h"
#include "frame/services/ServiceLocator.h"
#include "frame/ui/controls/HtmlEditor.h"

// The microphone of the dictation buttons, and the button itself in every
// editor that has dictation on. Tests and screenshots register scripted
// recorders over the real ones.
void registerDictationServices(ServiceLocator &locator)
{
    locator.registerLazySingleton<AudioRecorders>([] { return std::make_unique<QtAudioRecorders>(); });
    HtmlEditor::setDictationButtonFactory([](QWidget *parent, std::function<void(const QString &)> onText) -> QWidget * {
        return new DictationButton({std::move(onText), {}}, parent);
    });
}
