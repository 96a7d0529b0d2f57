/*
 * Offers the installed applications that can open a file type and starts the chosen one, using
 * freedesktop desktop entries. FillOpenWith turns the entries for an extension into a list,
 * dropping those that ReadDesktopEntry rejects or that repeat an earlier one. The position in that
 * list is the index OpenWithItem expects, so the list has to be filled first and an index is good
 * until the next fill. From there StartEntry has BuildLaunches expand the Exec arguments into one
 * or more command lines and starts them in turn. ExtractExeFromCommand and ExecuteCommandForFile
 * work on plain command strings and do not use the list.
 */
#include "sync/ShellIntegration.h"

#include "core/ExecuteProgram.h"
#include "core/Language.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/QuestionService.h"
#include "core/Translator.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

constexpr const char* kSender = "ShellIntegration";

const TTranslator Tr("TShellIntegration");

// The general escapes of desktop entry string values.
QString UnescapeValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash at the very end has nothing to escape and is copied as it is.
        if (c != QLatin1Char('\\') || i + 1 >= value.size()) {
            out += c;
            continue;
        }
        const QChar n = value.at(++i);
        if (n == QLatin1Char('s'))
            out += QLatin1Char(' ');
        else if (n == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (n == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else if (n == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else if (n == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        else
            out += QLatin1Char('\\') + QString(n);
    }
    return out;
}

bool IsFileCode(const QString& code)
{
    return code == QLatin1String("%f") || code == QLatin1String("%F") || code == QLatin1String("%u") || code == QLatin1String("%U");
}

// These codes take the whole file list in one start; the other two file codes take one file per
// start.
bool IsManyCode(const QString& code) { return code == QLatin1String("%F") || code == QLatin1String("%U"); }

// The program of an Exec line: an absolute path that is executable, or a
// name found on the PATH; "" when neither.
QString ResolveProgram(const QString& program)
{
    if (program.isEmpty())
        return {};
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo fi(program);
        // The file test is needed besides the executable one, since directories usually carry the
        // execute permission too.
        return fi.isFile() && fi.isExecutable() ? fi.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

// The first file code of an Exec line, standing alone or inside an argument.
QString FirstFileCode(const QStringList& exec)
{
    // Argument 0 is the program and is not searched.
    for (qsizetype a = 1; a < exec.size(); ++a) {
        const QString& t = exec.at(a);
        for (qsizetype i = 0; i + 1 < t.size(); ++i) {
            if (t.at(i) != QLatin1Char('%'))
                continue;
            const QString code = t.mid(i, 2);
            if (IsFileCode(code))
                return code;
            // Skipping the second character keeps "%%f" from being read as "%" followed by the
            // code "%f"; it is a literal percent sign and an "f".
            ++i; // "%%" and other codes
        }
    }
    return {};
}

// One start: the Exec arguments with the field codes filled in.
QStringList Expand(const TOpenWithEntry& entry, const QStringList& files)
{
    // The path resolved while reading the entry is preferred; the first Exec word serves entries
    // without one.
    QStringList argv{entry.Program.isEmpty() ? entry.Exec.value(0) : entry.Program};
    for (qsizetype a = 1; a < entry.Exec.size(); ++a) {
        const QString& t = entry.Exec.at(a);
        if (IsManyCode(t)) {
            // Every file becomes an argument of its own, so names with blanks need no quoting.
            argv += files;
            continue;
        }
        if (IsFileCode(t)) {
            if (!files.isEmpty())
                argv << files.first();
            continue;
        }
        if (t == QLatin1String("%i")) {
            // This code yields two arguments, or none when the entry has no icon; an "--icon"
            // without a value would swallow the next argument.
            if (!entry.Icon.isEmpty())
                argv << QStringLiteral("--icon") << entry.Icon;
            continue;
        }
        QString out;
        // Tells an argument made up of dropped codes from one that is merely empty after filling
        // in. "%d" alone disappears, "--x=%d" stays as "--x=", and "%c" with an empty name stays
        // as an empty argument.
        bool onlyCodes = true;
        for (qsizetype i = 0; i < t.size(); ++i) {
            const QChar c = t.at(i);
            if (c != QLatin1Char('%') || i + 1 >= t.size()) {
                out += c;
                onlyCodes = false;
                continue;
            }
            const QChar code = t.at(++i);
            switch (code.unicode()) {
            case '%':
                out += QLatin1Char('%');
                onlyCodes = false;
                break;
            case 'f':
            case 'F':
            case 'u':
            case 'U':
                out += files.value(0);
                onlyCodes = false;
                break;
            case 'c':
                out += entry.Name;
                onlyCodes = false;
                break;
            case 'k':
                out += entry.EntryFile;
                onlyCodes = false;
                break;
            default:
                // Deprecated and unknown codes are dropped.
                break;
            }
        }
        if (!(onlyCodes && out.isEmpty()))
            argv << out;
    }
    // Without a file code the Exec line has no place for the files, so they go to the end: "app
    // --new" with a and b starts "app --new a b".
    if (entry.FieldCode.isEmpty())
        argv += files;
    return argv;
}

bool StartDetached(const QStringList& argv, QString& error)
{
    if (argv.isEmpty() || argv.first().isEmpty()) {
        error = Tr("Es ist kein Programm angegeben.");
        return false;
    }
    // Resolved again at the start, because the program may have been removed since the list was
    // filled. Success means that the process was started; its later exit is not watched.
    const QString program = ResolveProgram(argv.first());
    if (program.isEmpty() || !QProcess::startDetached(program, argv.mid(1))) {
        error = Tr("Das Programm \"%1\" konnte nicht gestartet werden.").arg(argv.first());
        WriteLog(kSender, LOG_WARN, QStringLiteral("Could not start %1").arg(argv.first()));
        return false;
    }
    WriteLog(kSender, LOG_INFO, QStringLiteral("Started %1 with %2 argument(s)").arg(program).arg(argv.size() - 1));
    return true;
}

} // namespace

// Splits an Exec value into arguments. Quotes may open inside a word, so a"b c"d gives the single
// argument "ab cd". An unclosed quote sets ok to false and returns an empty list; an empty exec
// returns an empty list too but leaves ok true, which is why ReadDesktopEntry checks both.
QStringList TShellIntegration::SplitExec(const QString& exec, bool* ok)
{
    QStringList args;
    QString current;
    // have records that an argument has begun even if it holds no characters yet, so a quoted
    // empty string still counts as an argument.
    bool inQuotes = false, have = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
                const QChar n = exec.at(i + 1);
                // Inside quotes a backslash escapes just these four characters; before others it
                // is kept. Outside quotes it is an ordinary character.
                if (n == QLatin1Char('"') || n == QLatin1Char('`') || n == QLatin1Char('$') || n == QLatin1Char('\\')) {
                    current += n;
                    ++i;
                    continue;
                }
            }
            if (c == QLatin1Char('"')) {
                inQuotes = false;
                continue;
            }
            current += c;
            continue;
        }
        if (c == QLatin1Char('"')) {
            inQuotes = true;
            have = true;
            continue;
        }
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            if (have)
                args << current;
            current.clear();
            have = false;
            continue;
        }
        current += c;
        have = true;
    }
    if (have)
        args << current;
    if (ok)
        *ok = !inQuotes;
    return inQuotes ? QStringList() : args;
}

// Fills entry after the last check has passed, so a rejected file leaves it as the caller passed
// it. The reason ends up in the list of skipped entries.
bool TShellIntegration::ReadDesktopEntry(const QString& file, TOpenWithEntry& entry, QString& reason)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        reason = QStringLiteral("unreadable");
        return false;
    }
    const QString lang = CurrentLanguage() == QLatin1String("ENU") ? QStringLiteral("en") : QStringLiteral("de");
    QString type, name, localName, exec, tryExec, icon, hidden;
    bool inEntry = false;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // Other groups, such as those of desktop actions, may carry their own Name and Exec;
            // without this flag they would overwrite the values of the main group.
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inEntry)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = UnescapeValue(line.mid(eq + 1).trimmed());
        if (key == QLatin1String("Type"))
            type = value;
        else if (key == QLatin1String("Name"))
            name = value;
        else if (key == QStringLiteral("Name[%1]").arg(lang))
            localName = value;
        else if (key == QLatin1String("Exec"))
            exec = value;
        else if (key == QLatin1String("TryExec"))
            tryExec = value;
        else if (key == QLatin1String("Icon"))
            icon = value;
        else if (key == QLatin1String("Hidden"))
            hidden = value;
    }
    // A missing Type is tolerated; one that is present must be "Application".
    if (!type.isEmpty() && type != QLatin1String("Application")) {
        reason = QStringLiteral("not an application");
        return false;
    }
    if (hidden == QLatin1String("true")) {
        reason = QStringLiteral("hidden");
        return false;
    }
    if (exec.isEmpty()) {
        reason = QStringLiteral("no Exec");
        return false;
    }
    bool ok = true;
    const QStringList args = SplitExec(exec, &ok);
    if (!ok || args.isEmpty()) {
        reason = QStringLiteral("Exec cannot be read");
        return false;
    }
    if (!tryExec.isEmpty() && ResolveProgram(tryExec).isEmpty()) {
        reason = QStringLiteral("program missing: ") + tryExec;
        return false;
    }
    const QString program = ResolveProgram(args.first());
    if (program.isEmpty()) {
        reason = QStringLiteral("program missing: ") + args.first();
        return false;
    }
    entry.EntryFile = file;
    // The translated name comes first, then the plain one, then the file name without its last
    // suffix: "org.demo.View.desktop" gives "org.demo.View".
    entry.Name = !localName.isEmpty() ? localName : !name.isEmpty() ? name : QFileInfo(file).completeBaseName();
    entry.Caption = Tr("Mit %1 öffnen").arg(entry.Name);
    entry.Icon = icon;
    entry.Exec = args;
    entry.Program = program;
    entry.FieldCode = FirstFileCode(args);
    return true;
}

int TShellIntegration::FillOpenWith(const QString& extension)
{
    m_entries.clear();
    m_skipped.clear();
    m_extension = extension;
    QStringList programs, captions;
    QStringList ids;
    try {
        ids = GetOpenWithDesktopEntries(extension);
    } catch (const std::exception& e) {
        // A failed lookup is logged and leaves ids empty, so the result is an empty list and 0
        // instead of an exception.
        LogException(kSender, QStringLiteral("integrate"), &e);
    }
    for (const QString& id : ids) {
        TOpenWithEntry entry;
        entry.DesktopId = id;
        QString reason;
        if (!ReadDesktopEntry(FindDesktopEntry(id), entry, reason)) {
            m_skipped << id + QLatin1Char('|') + reason;
            continue;
        }
        // An application reached through several entries is listed once.
        if (programs.contains(entry.Program) || captions.contains(entry.Caption, Qt::CaseInsensitive)) {
            m_skipped << id + QStringLiteral("|listed already");
            continue;
        }
        programs << entry.Program;
        captions << entry.Caption;
        m_entries << entry;
    }
    return int(m_entries.size());
}

// Decides how many starts are needed. For files a and b, "%f" gives two launches with one file
// each, while "%F" or no file code gives one launch with both. Without files there is no launch,
// and StartEntry then returns false without a message.
QList<QStringList> TShellIntegration::BuildLaunches(const TOpenWithEntry& entry, const QStringList& files)
{
    QList<QStringList> launches;
    if (files.isEmpty() || entry.Exec.isEmpty())
        return launches;
    if (entry.FieldCode == QLatin1String("%f") || entry.FieldCode == QLatin1String("%u")) {
        for (const QString& file : files)
            launches << Expand(entry, {file});
    } else {
        launches << Expand(entry, files);
    }
    return launches;
}

bool TShellIntegration::OpenWithItem(int index)
{
    m_error.clear();
    if (index < 0 || index >= m_entries.size() || !OnGetFiles)
        return false;
    // A copy, not a reference: the callbacks below may refill the list, which would leave a
    // reference dangling.
    const TOpenWithEntry entry = m_entries.at(index);
    if (OnItemClick)
        OnItemClick(entry.Caption, index);
    return StartEntry(entry, OnGetFiles(), &m_error);
}

bool TShellIntegration::StartEntry(const TOpenWithEntry& entry, const QStringList& files, QString* error)
{
    const QList<QStringList> launches = BuildLaunches(entry, files);
    if (launches.isEmpty())
        return false;
    QString message;
    // Stops at the first failure; programs started before it keep running. The error text handed
    // back is the bare message, while the shown one also names the entry file.
    for (const QStringList& argv : launches)
        if (!StartDetached(argv, message)) {
            if (error)
                *error = message;
            ShowError(message + QStringLiteral("\r\n\r\n") + entry.EntryFile);
            return false;
        }
    return true;
}

// Gets the program out of a command string. Splitting at quotes puts a leading quoted program into
// part 1: "C:\a b\x.exe" -s, with its quotes, gives an empty part 0 and C:\a b\x.exe. When no
// program is found the command is returned unchanged.
QString TShellIntegration::ExtractExeFromCommand(const QString& command, bool expandProgramFiles)
{
    QString result = command;
    QStringList lines = command.split(QLatin1Char('"'));
    // A trailing empty part is no line of its own.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return command;
    QString exe;
    if (!lines.first().trimmed().isEmpty() || lines.size() == 1) {
        const QString first = lines.first().trimmed();
        if (first.startsWith(QLatin1Char('/'))) {
            // An absolute path of this system: the longest prefix before a
            // blank that names a file, else the first word.
            exe = first.section(QLatin1Char(' '), 0, 0);
            QList<qsizetype> ends;
            for (qsizetype i = 0; i < first.size(); ++i)
                if (first.at(i) == QLatin1Char(' '))
                    ends << i;
            ends << first.size();
            // Tried from the longest prefix down, so that blanks in a path survive. "/opt/my
            // app/run -x" is tested whole, then as "/opt/my app/run"; if that is a file it is
            // taken, otherwise "/opt/my" remains.
            for (qsizetype k = ends.size() - 1; k >= 0; --k) {
                const QString candidate = first.left(ends.at(k)).trimmed();
                if (QFileInfo(candidate).isFile()) {
                    exe = candidate;
                    break;
                }
            }
        } else {
            exe = first;
            static const QString cut = QStringLiteral("/\"><|?");
            // Cuts at the first of these characters, so "notepad.exe /p" becomes "notepad.exe"
            // once the blank is trimmed.
            for (qsizetype i = 0; i < exe.size(); ++i)
                if (cut.contains(exe.at(i))) {
                    exe.truncate(i);
                    break;
                }
            exe = exe.trimmed();
        }
    } else {
        exe = lines.value(1).trimmed();
    }
    if (!exe.isEmpty())
        result = exe;
    if (expandProgramFiles) {
        // No such folders here: the placeholders go.
        result.replace(QStringLiteral("%ProgramFiles(x86)%"), QString());
        result.replace(QStringLiteral("%ProgramFiles%"), QString());
    }
    return result;
}

bool TShellIntegration::ExecuteCommandForFile(const QString& commandTemplate, const QString& fileName, QString* error)
{
    QStringList argv;
    // The template is split before the file name is put in, so a name with blanks or quotes
    // remains part of one argument.
    for (const QString& arg : SplitCommandLine(commandTemplate)) {
        QString out;
        for (qsizetype i = 0; i < arg.size(); ++i) {
            const QChar c = arg.at(i);
            if (c == QLatin1Char('%') && i + 1 < arg.size()) {
                const QChar n = arg.at(i + 1);
                // %s, %1, %l and %L stand for the file and may occur inside an argument. Another
                // percent sign is copied, and a template without a placeholder is started without
                // the file.
                if (n == QLatin1Char('s') || n == QLatin1Char('1') || n == QLatin1Char('l') || n == QLatin1Char('L')) {
                    out += fileName;
                    ++i;
                    continue;
                }
            }
            out += c;
        }
        argv << out;
    }
    QString message;
    if (StartDetached(argv, message))
        return true;
    message += QStringLiteral("\r\n\r\n") + commandTemplate;
    // The message goes either to the caller or to the screen; passing error suppresses the dialog,
    // unlike in StartEntry.
    if (error)
        *error = message;
    else
        ShowError(message);
    return false;
}
