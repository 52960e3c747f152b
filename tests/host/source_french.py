#!/usr/bin/python3
# Reads the French of every string literal of the application's sources that
# a person may see, with the French dictionary and the practice's words (the
# text check of velmor-screenshots: spelling and typography) and with
# Grammalecte (grammar): about half of the sentences are shown by no scene.
# A literal is read unless it is of a kind never shown, each named below with
# its reason; a literal added later is read by construction.
#
#   source_french.py <checkout> <velmor-screenshots> <affix> <dictionary> <practice words>
import html
import os
import re
import subprocess
import sys
import tempfile

root, program, affix, dictionary, words = sys.argv[1:6]
# The application's folders, in the subsystems' order (cmake/CheckSubsystemOrder.cmake).
order = re.search(r'set\(order ([^)]*)\)', open(os.path.join(root, 'cmake/CheckSubsystemOrder.cmake')).read())
folders = order.group(1).split() + ['app']

literal = re.compile(r'(?<![A-Za-z0-9_])(?:u8|u|U|L)?"((?:[^"\\\n]|\\.)*)"')


def blank_comments(src):
    """The source with its comments blanked, its literals and lines kept."""
    out, i, n = [], 0, len(src)
    while i < n:
        if src.startswith('//', i):
            j = src.find('\n', i)
            j = n if j < 0 else j
        elif src.startswith('/*', i):
            j = src.find('*/', i + 2)
            j = n if j < 0 else j + 2
        elif src[i] in '"\'':
            j = i + 1
            while j < n and src[j] != src[i]:
                j += 2 if src[j] == '\\' else 1
            # A character ('"') is no literal's start or end.
            out.append(src[i:j + 1] if src[i] == '"' else "'" + ' ' * (j - i - 1) + "'")
            i = j + 1
            continue
        else:
            out.append(src[i])
            i += 1
            continue
        out.append(re.sub(r'[^\n]', ' ', src[i:j]))
        i = j
    return ''.join(out)


def decoded(raw):
    def one(m):
        e = m.group(1)
        if e[0] == 'u':
            return chr(int(e[1:], 16))
        if e[0] == 'x':
            return chr(int(e[1:], 16))
        return {'n': '\n', 't': '\t', '"': '"', "'": "'", '\\': '\\', 'r': ''}.get(e, e)
    return re.sub(r'\\(u[0-9a-fA-F]{4}|x[0-9a-fA-F]{2}|.)', one, raw)


# The kinds of literal no person reads, each with its reason. The first that
# fits names the literal as not shown.
def not_shown(text, statement):
    if re.match(r'^(GET|POST|PUT|PATCH|DELETE) /', text):
        return 'a request the client sends'
    if re.search(r'Content-|multipart/|boundary=|filename=|^Bearer ', text):
        return "a request's header"
    if re.search(r'throw std::', statement):
        return 'a fault of the program, raised to its developers'
    if re.search(r'QFont\b|setFamily|[Ff]amil(y|ies)', statement):
        return "a font's family name"
    if re.search(r'\.contains\(', statement) and not re.search(r'\s', text):
        return 'characters the program looks for'
    # A style's property ("font-size: 12px", "text-align: center").
    css = r'(background|border|bottom|color|font|height|image|left|line|margin|max|min|opacity|outline|padding|' \
          r'qproperty|right|selection|spacing|subcontrol|text|top|width)[a-z-]*:'
    if re.search(r'(^|[\s;"{])' + css + r'|\bstyle=|\b\d+px\b|\bsolid\b', text):
        return 'a style'
    if re.search(r'\.(pdf|png|jpe?g|webp|wav)$', text):
        return "the end of a file's name"
    if re.search(r'\bq(Debug|Info|Warning|Critical|Fatal)\b|\bqC(Debug|Info|Warning|Critical)\b|Q_ASSERT', statement):
        return 'a log line for developers, in English'
    # A bare text thrown is how a declaration checked as it is compiled
    # refuses: the compiler says it to a developer, no screen catches it.
    if re.search(r'\bthrow\s*"', statement):
        return "the compiler's refusal, for developers"
    # A request's declaration names the table rows that hold its screens.
    if re.search(r'\bconst\s+ApiRequest\b|\bonScreen\s*\(|\bunshown\s*\(', statement):
        return "a request's declaration, naming its table rows"
    if re.search(r'QRegularExpression|QRegExp', statement):
        return 'a pattern the program matches'
    if re.search(r'setStyleSheet|styleSheet|QStringLiteral\("[^"]*\{', statement) or re.search(
            r'[{};]\s*$|^\s*[a-z-]+\s*:\s*[^ ]+;|\b(px|rgba?|#[0-9A-Fa-f]{3,8})\b', text):
        return 'a style sheet'
    if re.search(r'setObjectName|setProperty|property\(|objectName|findChild|inherits|metaObject', statement) \
            and ' ' not in text:
        return 'the name of an object or property'
    plain = re.sub(r'<[^>]*>', ' ', text)
    if re.search(r'<[^>]*>', text) and not re.search(r'[A-Za-zÀ-ÿ]{2,}', plain):
        return 'markup around a text read on its own'
    # A comparison shown as a program writes it is read; other signs alone
    # are a separator or an operand the program joins.
    if not re.search(r'[A-Za-zÀ-ÿ]{2,}', plain) and not re.search(r'[<>!=]=', plain):
        return 'no word: a sign, a number or a separator'
    if re.fullmatch(r'[dMyHhmszapAP:/.,·–\- ]+', text):
        return 'a date or time format'
    if not re.search(r'\s', text) and '/' in text:
        return 'a path, route or address'
    # One token without a blank: a JSON key, a route, a file or MIME name, an
    # identifier, a code. A word a person reads alone has a capital or an
    # accent and no other sign ("Enregistrer", "Téléphone").
    if not re.search(r'\s|%L?\d', text) and not re.fullmatch(r'[A-ZÀ-Ý][a-zà-ÿ’\'-]+|[a-zà-ÿ’\'-]*[à-ÿ][a-zà-ÿ’\'-]*', text):
        return 'a key, route, name or code the program reads'
    if re.match(r'^(/|https?:|qrc:|:/|application/|image/|text/)', text):
        return 'a route, address or resource'
    return None


def statement_of(source, at):
    """Where the statement holding `at` starts (after the ; { or } before it)."""
    return max(source.rfind(';', 0, at), source.rfind('{', 0, at), source.rfind('}', 0, at))


shown = []
# How many literals each reason names as not shown, said at the end.
unread = {}
for folder in folders:
    for base, _, names in os.walk(os.path.join(root, folder)):
        for name in sorted(names):
            if not name.endswith(('.cpp', '.h')):
                continue
            path = os.path.join(base, name)
            source = blank_comments(open(path, encoding='utf-8').read())
            # Adjacent literals are one ("a" "b" across lines).
            spans = [(m.start(), m.end(), m.group(1)) for m in literal.finditer(source)
                     if not source[max(0, source.rfind('\n', 0, m.start())):m.start()].lstrip().startswith('#')]
            merged = []
            for start, end, raw in spans:
                if merged and source[merged[-1][1]:start].strip() == '':
                    merged[-1] = (merged[-1][0], end, merged[-1][2] + raw)
                else:
                    merged.append((start, end, raw))
            # The comments blanked keep their place: the source's offsets hold.
            raw_source = open(path, encoding='utf-8').read()
            # A literal joined to the next by "+" is read with it, what is
            # added between them standing as a placeholder.
            joined = []
            for start, end, raw in merged:
                if joined:
                    gap = re.sub(r'QStringLiteral\(|QLatin1String\(|QString\(|\)|\s', '', source[joined[-1][1]:start])
                    if gap == '+':
                        joined[-1] = (joined[-1][0], end, joined[-1][2] + raw)
                        continue
                    if gap.startswith('+') and gap.endswith('+') and not re.search(r'[,;:?{}]', gap.replace('::', '')):
                        joined[-1] = (joined[-1][0], end, joined[-1][2] + '%9' + raw)
                        continue
                joined.append((start, end, raw))
            for start, end, raw in joined:
                number = source.count('\n', 0, start) + 1
                # Kept as it stands, with its reason (what the back-end writes
                # so, a screen's own wording), said on the literal's line, the
                # line before, or in its statement.
                lines_near = raw_source.split('\n')[max(0, number - 2):number]
                near = raw_source[statement_of(source, start) + 1:end] + ' '.join(lines_near)
                if 'Kept as written:' in near:
                    unread['kept as written, with its reason beside it'] = unread.get('kept as written, with its reason beside it', 0) + 1
                    continue
                stop = source.find(';', end)
                statement = source[statement_of(source, start) + 1:stop + 1 if stop >= 0 else end]
                text = decoded(raw)
                reason = not_shown(text, statement)
                if reason:
                    unread[reason] = unread.get(reason, 0) + 1
                    continue
                where = '%s:%d' % (os.path.relpath(path, root), number)
                shown.append((where, text))

# What is read: the text as shown, its markup and placeholders aside.
def as_read(text):
    text = re.sub(r'<br\s*/?>|</p>', ' ', text)
    text = html.unescape(re.sub(r'<[^>]*>', '', text))
    # A key of a reply named in a message is quoted as it stands.
    text = re.sub(r'«\u00a0[A-Za-z_][A-Za-z0-9_]*\u00a0»', '«\u00a0X\u00a0»', text)
    text = re.sub(r"%L?\d+|%n", "2", text)
    text = re.sub(r'&(?=\w)', '', text)
    return re.sub(r'\s*[\n\t]+\s*', ' ', text)


faults = []
with tempfile.NamedTemporaryFile('w', encoding='utf-8', suffix='.txt', delete=False) as listed:
    for number, (where, text) in enumerate(shown):
        listed.write('%d\t%s\n' % (number, as_read(text)))
run = subprocess.run([program, '--check-texts', affix, dictionary, words, listed.name],
                     capture_output=True, text=True, env=dict(os.environ, QT_QPA_PLATFORM='offscreen'))
os.unlink(listed.name)
for line in run.stdout.splitlines():
    number, fault = line.split('\t', 1)
    where, text = shown[int(number)]
    faults.append('%s: "%s": %s' % (where, text.replace('\n', ' '), fault))
if run.returncode != 0 and not faults:
    faults.append('the text check failed: ' + run.stderr.strip())

# Grammar: what Grammalecte finds in each text, its typography aside (the
# text check above holds that, with the practice's own conventions).
import grammalecte
checker = grammalecte.GrammarChecker('fr')
engine = checker.getGCEngine()
for option in ('typo', 'apos', 'esp', 'nbsp', 'unit', 'num', 'maj', 'html', 'latex', 'idrule', 'mapos', 'eepi'):
    try:
        engine.setOption(option, False)
    except Exception:
        pass
for where, text in shown:
    read = re.sub(r'\b2\b', 'X', as_read(text)).strip()
    if not read:
        continue
    grammar, _ = checker.getParagraphErrors(read)
    for error in grammar:
        faults.append('%s: "%s": %s' % (where, read, error['sMessage']))

for reason, count in sorted(unread.items(), key=lambda item: -item[1]):
    print('not read, %s: %d' % (reason, count))
for fault in faults:
    print(fault)
print('%d literals read, %d faults' % (len(shown), len(faults)))
sys.exit(1 if faults else 0)
