#include "consultations/dictation/AudioRecorder.h"
#include "consultations/dictation/DictationButton.h"
#include "frame/app/Modules.h"
#include "frame/services/ServiceLocator.h"
#include "frame/ui/controls/HtmlEditor.h"

// The microphone of the dictation buttons, and the button itself in every
// editor that has dictation on. Tests and screenshots register scripted
// recorders over the real ones.
void registerDictationServices(ServiceLocator &locator)
{
    // The system's microphone is a module of its own, loaded with the first
    // dictation button rather than at start.
    locator.registerLazySingleton<AudioRecorders>([] {
        using Make = AudioRecorders *(*)();
        return std::unique_ptr<AudioRecorders>(modules::entryPoint<Make>(QStringLiteral("VelmorAudio"),
                                                                        "velmorAudioRecorders")());
    });
    HtmlEditor::setDictationButtonFactory([](QWidget *parent, std::function<void(const QString &)> onText) -> QWidget * {
        return new DictationButton({std::move(onText), {}}, parent);
    });
}
