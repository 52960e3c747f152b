// The template pages convert the whole document to HTML at every change of
// the editor. This measures that conversion on a 40-page template, beside a
// floor measured in the same run: reading the same document's plain text.
#include "BenchSupport.h"
#include "frame/ui/controls/HtmlEditor.h"
#include "frame/ui/controls/HtmlFragmentWriter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdio>

namespace {

constexpr int pages = 40;

// About a printed page each: a heading, paragraphs with italic, underlined
// and sized runs, template variables, a bulleted and a numbered list.
QString fortyPageTemplate()
{
    QString html;
    for (int page = 1; page <= pages; ++page) {
        html += QStringLiteral("<p><span style=\"font-size: 18px\">Bilan biologique, volet %1</span></p>").arg(page);
        for (int paragraph = 0; paragraph < 6; ++paragraph)
            html += QStringLiteral(
                "<p>Patient [NOM_PATIENT] [PRENOM_PATIENT], n&eacute; le [DATE_NAISSANCE], adress&eacute; par "
                "[NOM_MEDECIN] pour <em>bilan de contr&ocirc;le</em> apr&egrave;s traitement. Merci de "
                "r&eacute;aliser <u>&agrave; jeun</u> les examens ci-dessous et de transmettre les "
                "r&eacute;sultats au [CABINET_MEDICAL], [ADRESSE_CABINET].</p>");
        html += QStringLiteral("<ul><li>NFS, plaquettes</li><li>CRP, VS</li><li>Ionogramme sanguin</li>"
                               "<li>Cr&eacute;atinin&eacute;mie avec DFG</li></ul>");
        html += QStringLiteral("<ol><li>Glyc&eacute;mie &agrave; jeun</li><li>HbA1c</li><li>Bilan lipidique</li></ol>");
    }
    return html;
}

QTextDocument &document()
{
    static QTextDocument doc;
    static bool loaded = false;
    if (!loaded) {
        doc.setDefaultStyleSheet(htmlfragment::defaultStyleSheet());
        doc.setHtml(fortyPageTemplate());
        loaded = true;
    }
    return doc;
}

void BM_ConvertDocumentToHtml(benchmark::State &state)
{
    const QTextDocument &doc = document();
    for (auto _ : state) {
        QString html = htmlfragment::write(doc);
        benchmark::DoNotOptimize(html);
    }
    state.counters["characters"] = double(doc.characterCount());
}
BENCHMARK(BM_ConvertDocumentToHtml)->Unit(benchmark::kMillisecond);

void BM_ReadPlainTextFloor(benchmark::State &state)
{
    const QTextDocument &doc = document();
    for (auto _ : state) {
        QString text = doc.toPlainText();
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ReadPlainTextFloor)->Unit(benchmark::kMillisecond);

// One keystroke in the editor as the page holds it: the change notification
// and its conversion.
void BM_KeystrokeInEditor(benchmark::State &state)
{
    QString last;
    HtmlEditorParams params;
    params.html = fortyPageTemplate();
    params.height = 450;
    params.onChanged = [&last](const QString &html) { last = html; };
    HtmlEditor editor(std::move(params));
    QTextCursor cursor(editor.textEdit()->document());
    cursor.movePosition(QTextCursor::End);
    for (auto _ : state) {
        cursor.insertText(QStringLiteral("x"));
        benchmark::DoNotOptimize(last);
    }
}
BENCHMARK(BM_KeystrokeInEditor)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char **argv)
{
    bench::preferOffscreenPlatform();
    QApplication app(argc, argv);
    bench::runRegisteredBenchmarks(argc, argv);

    const QTextDocument &doc = document();
    const double convert = bench::medianMilliseconds([&] { benchmark::DoNotOptimize(htmlfragment::write(doc)); }, 31);
    const double floor = bench::medianMilliseconds([&] { benchmark::DoNotOptimize(doc.toPlainText()); }, 31);
    std::printf("\n%d pages, %d characters: to HTML %.2f ms, plain text %.3f ms, ratio %.1f\n", pages,
                doc.characterCount(), convert, floor, convert / floor);
    return 0;
}
