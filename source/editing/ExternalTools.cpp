/*
 * Reads and writes the tool lists for artists, albums and titles and turns them into menu entries
 * whose commands are filled from the selection. Reads go through a process-wide cache with the
 * built-in tables as defaults; writes go straight to the registry, so a value read before shows
 * its new text only after ClearToolCache. BuildMenu ties an instance together: it fills each
 * tool's command, registers it in a slot and points a menu entry and an action at that slot. The
 * owner sets the values before a build, and ToolActionExecute later finds the slot by the action's
 * name.
 */
#include "editing/ExternalTools.h"

#include "core/ExecuteProgram.h"
#include "core/FilenameTemplate.h"
#include "core/Logging.h"
#include "core/TextUtils.h"
#include "core/WebEncoding.h"
#include "database/DBRegistry.h"

#include <QCoreApplication>
#include <QHash>

#include <mutex>

namespace {

constexpr const char* kSender = "TExternalTools";
// A damaged store must not make a menu of a million entries.
constexpr int kMaxTools = 1000;

struct TDefaultTool {
    const char* command;
    // QT_TRANSLATE_NOOP only marks the literal for the translation tools; GetDefaultToolCaption
    // translates it, and must use the same context "TExternalTools" to find the entry.
    const char* caption;
};

// The built-in tools of each kind. The web searches name their site in the
// caption; the file manager entry keeps its stored form, which the program
// launcher serves with the desktop's file manager. The captions are shown in
// the language in use until the user stores a list of his own.
const TDefaultTool kArtistTools[] = {
    {"last.fm:artist=${artist}", QT_TRANSLATE_NOOP("TExternalTools", "Suche Interpret bei last.fm")},
    {"https://www.allmusic.com/search/artist/${artist}", QT_TRANSLATE_NOOP("TExternalTools", "Suche Interpret bei AllMusic")},
    {"https://www.google.com/search?q=${artist}", QT_TRANSLATE_NOOP("TExternalTools", "Suche Interpret bei Google")},
    {"https://www.laut.de/Suche?q=${artist}", QT_TRANSLATE_NOOP("TExternalTools", "Suche Interpret bei laut.de")},
    {"https://de.wikipedia.org/w/index.php?search=${artist}", QT_TRANSLATE_NOOP("TExternalTools", "Suche Interpret bei Wikipedia")},
};
// The names before "=" in the amazon: and last.fm: commands are the keys that OpenAmazonTool and
// OpenLastFMTool look up, so a key renamed here has to be renamed there too.
const TDefaultTool kAlbumTools[] = {
    {"amazon:artist=${artist}&album=${album}&asin=${asin}", QT_TRANSLATE_NOOP("TExternalTools", "Suche Album bei amazon")},
    {"last.fm:artist=${artist}&album=${album}", QT_TRANSLATE_NOOP("TExternalTools", "Suche Album bei last.fm")},
    {"https://www.allmusic.com/search/album/${album}", QT_TRANSLATE_NOOP("TExternalTools", "Suche Album bei AllMusic")},
    {"https://www.google.com/search?q=${artist}+${album}", QT_TRANSLATE_NOOP("TExternalTools", "Suche Album bei Google")},
    {"https://www.laut.de/Suche?q=${artist}+${album}", QT_TRANSLATE_NOOP("TExternalTools", "Suche Album bei laut.de")},
    {"https://de.wikipedia.org/w/index.php?search=${artist}", QT_TRANSLATE_NOOP("TExternalTools", "Suche Interpret bei Wikipedia")},
};
const TDefaultTool kTitleTools[] = {
    {"amazon:artist=${artist}&album=${album}&title=${title}&asin=${asin}", QT_TRANSLATE_NOOP("TExternalTools", "Suche Album bei amazon")},
    {"last.fm:artist=${artist}&album=${album}&title=${title}", QT_TRANSLATE_NOOP("TExternalTools", "Suche Titel bei last.fm")},
    {"last.fm:artist=${artist}&album=${album}", QT_TRANSLATE_NOOP("TExternalTools", "Suche Interpret/Album bei last.fm")},
    {"https://www.allmusic.com/search/track/${title}", QT_TRANSLATE_NOOP("TExternalTools", "Suche Titel bei AllMusic")},
    {"https://www.google.com/search?q=${artist}+${album}+${title}", QT_TRANSLATE_NOOP("TExternalTools", "Suche Titel bei Google")},
    {"https://www.laut.de/Suche?q=${artist}+${album}+${title}", QT_TRANSLATE_NOOP("TExternalTools", "Suche Titel bei laut.de")},
    {"https://de.wikipedia.org/w/index.php?search=${artist}", QT_TRANSLATE_NOOP("TExternalTools", "Suche Interpret bei Wikipedia")},
    {"explorer.exe /select,\"${filename}\"", QT_TRANSLATE_NOOP("TExternalTools", "Öffne Windows-Explorer")},
};

// n counts from 0. An n outside the table or an unknown kind gives null, which the callers turn
// into empty text. A user's list can be longer than the table: artist entry 5 has no default, as
// that table ends at 4.
const TDefaultTool* DefaultTool(int kind, int n)
{
    switch (kind) {
    case tkArtist: return n >= 0 && n < int(std::size(kArtistTools)) ? &kArtistTools[n] : nullptr;
    case tkAlbum: return n >= 0 && n < int(std::size(kAlbumTools)) ? &kAlbumTools[n] : nullptr;
    case tkTitle: return n >= 0 && n < int(std::size(kTitleTools)) ? &kTitleTools[n] : nullptr;
    }
    return nullptr;
}

// An unknown kind would give the bare "Tools\", so the getters test the kind's name before they
// come here.
QString SectionOf(int kind)
{
    return QStringLiteral("Tools\\") + TExternalTools::GetToolKindName(kind);
}

// Every value the class operations read, once per run.
struct TToolCache {
    std::mutex lock;
    QHash<QString, QString> values; // upper-case "section|name"
};
TToolCache& Cache()
{
    // A function-local static is built on first use, and the language makes that thread-safe, so
    // no start-up order matters.
    static TToolCache c;
    return c;
}

// Counts are stored as integers, texts as texts; both are kept as text.
QString CachedValue(const QString& section, const QString& name, const QString& def, bool integer)
{
    // The key is upper-cased so that spellings differing in case share one entry: section
    // "Tools\Artist" and name "command0" give "TOOLS\ARTIST|COMMAND0".
    const QString key = (section + QLatin1Char('|') + name).toUpper();
    TToolCache& c = Cache();
    {
        // The lock covers the hash alone and is released during the registry read below. Two
        // threads that miss at the same moment both read, and the later insert replaces the
        // earlier one.
        std::lock_guard<std::mutex> g(c.lock);
        const auto it = c.values.constFind(key);
        if (it != c.values.constEnd())
            return *it;
    }
    const QString v = integer ? QString::number(TDBRegistry::ReadInteger(section, name, def.toInt()))
                              : TDBRegistry::ReadString(section, name, def);
    std::lock_guard<std::mutex> g(c.lock);
    // A default is stored like a read value, so a translated caption stays as it was first read
    // until ClearToolCache.
    c.values.insert(key, v);
    return v;
}

bool StartsWithText(const QString& s, const char* prefix)
{
    return s.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

// Whatever has none of the four prefixes counts as a program, an empty command included;
// FillCommand then splits it into arguments instead of encoding its values.
bool IsProgramCommand(const QString& command)
{
    return !StartsWithText(command, "last.fm:") && !StartsWithText(command, "amazon:")
           && !StartsWithText(command, "http://") && !StartsWithText(command, "https://");
}

} // namespace

// ---- TToolActionList ---------------------------------------------------------------

TToolAction* TToolActionList::Find(const QString& name)
{
    // Searches from the end, so the latest of several equal names wins. The pointer leads into the
    // list and holds only until Actions is changed.
    for (qsizetype i = Actions.size() - 1; i >= 0; --i)
        if (Actions[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return &Actions[i];
    return nullptr;
}

// ---- the stored lists ----------------------------------------------------------------

QString TExternalTools::GetToolKindName(int kind)
{
    switch (kind) {
    case tkArtist: return QStringLiteral("Artist");
    case tkAlbum: return QStringLiteral("Album");
    case tkTitle: return QStringLiteral("Title");
    }
    return QString();
}

int TExternalTools::GetDefaultToolCount(int kind)
{
    switch (kind) {
    case tkArtist: return int(std::size(kArtistTools));
    case tkAlbum: return int(std::size(kAlbumTools));
    case tkTitle: return int(std::size(kTitleTools));
    }
    return 0;
}

QString TExternalTools::GetDefaultToolCommand(int kind, int n)
{
    const TDefaultTool* t = DefaultTool(kind, n);
    return t ? QString::fromUtf8(t->command) : QString();
}

QString TExternalTools::GetDefaultToolCaption(int kind, int n)
{
    const TDefaultTool* t = DefaultTool(kind, n);
    return t ? QCoreApplication::translate("TExternalTools", t->caption) : QString();
}

int TExternalTools::GetToolCount(int kind)
{
    // The kind's name doubles as the validity test: an unknown kind has no tools and causes no
    // registry read.
    if (GetToolKindName(kind).isEmpty())
        return 0;
    int n = CachedValue(SectionOf(kind), QStringLiteral("count"), QString::number(GetDefaultToolCount(kind)), true).toInt();
    if (n < 0 || n > kMaxTools) {
        WriteLog(kSender, LOG_WARN, QStringLiteral("Tool count %1 of %2 out of range").arg(n).arg(SectionOf(kind)));
        // A stored -1 becomes 0 and 5000 becomes 1000. The cache keeps the raw number, so the
        // warning is logged again on each call.
        n = std::clamp(n, 0, kMaxTools);
    }
    return n;
}

QString TExternalTools::GetToolCommand(int kind, int n)
{
    if (GetToolKindName(kind).isEmpty())
        return QString();
    return CachedValue(SectionOf(kind), QStringLiteral("command%1").arg(n), GetDefaultToolCommand(kind, n), false);
}

QString TExternalTools::GetToolCaption(int kind, int n)
{
    if (GetToolKindName(kind).isEmpty())
        return QString();
    return CachedValue(SectionOf(kind), QStringLiteral("caption%1").arg(n), GetDefaultToolCaption(kind, n), false);
}

// Changes the stored count alone. Lowering it leaves the commands and captions of the higher
// numbers in the registry, where BuildMenu no longer reaches them.
void TExternalTools::SetToolCount(int kind, int count)
{
    TDBRegistry::WriteInteger(SectionOf(kind), QStringLiteral("count"), count);
}

void TExternalTools::SetToolCommand(int kind, int n, const QString& text)
{
    TDBRegistry::WriteString(SectionOf(kind), QStringLiteral("command%1").arg(n), text);
}

void TExternalTools::SetToolCaption(int kind, int n, const QString& text)
{
    TDBRegistry::WriteString(SectionOf(kind), QStringLiteral("caption%1").arg(n), text);
}

void TExternalTools::ClearToolCache()
{
    TToolCache& c = Cache();
    std::lock_guard<std::mutex> g(c.lock);
    c.values.clear();
}

// The name depends on the caption alone, not on the kind or position, so a tool keeps its action
// when the list is reordered and gets a new one when it is renamed.
QString TExternalTools::GetToolActionName(const QString& caption)
{
    return GetToolActionPrefix() + QString::fromLatin1(HashStringHex(caption));
}

QString TExternalTools::FormatToolPrefix(int number)
{
    if (number >= 1 && number <= 9)
        return QString::number(number) + QStringLiteral(": ");
    // Letters continue where the digits end: 12 gives 'A' + 2, so "C: ". BuildMenu passes n + 1,
    // so the 36th entry is the first without a prefix.
    if (number >= 10 && number <= 35)
        return QString(QChar(u'A' + (number - 10))) + QStringLiteral(": ");
    return QString();
}

QString TExternalTools::EncodeToolValue(const QString& value, const QString& command)
{
    if (StartsWithText(command, "http:") || StartsWithText(command, "https:"))
        return QString::fromLatin1(URLEncodeAnsi(value.toUtf8()));
    if (StartsWithText(command, "last.fm:") || StartsWithText(command, "amazon:")) {
        QString v = value;
        // "&" separates the pairs of a pseudo-address, so one inside a value has to be hidden
        // until PairsOf has split the text. Artist "A & B" would otherwise end at "A ".
        v.replace(QLatin1Char('&'), QChar(3));
        return v;
    }
    return value;
}

// ---- an instance -------------------------------------------------------------------

TExternalTools::TExternalTools(const QString& proxyHost, int proxyPort)
    : ProxyHost(proxyHost)
    , ProxyPort(proxyPort)
{
    ConfigureAction.Name = QStringLiteral("acConfigExternalTools");
    ConfigureAction.Caption = QStringLiteral("Externe Tools konfigurieren...");
    ClearValues();
}

// Resets the selection's values only; proxy settings, slots and the action list stay as they are.
void TExternalTools::ClearValues()
{
    Artist.clear();
    Album.clear();
    Title.clear();
    FileName.clear();
    Genre.clear();
    Orchestra.clear();
    Conductor.clear();
    Composer.clear();
    Year.clear();
    ASIN.clear();
    TrackNumber = TrackCount = DiscNumber = DiscCount = 0;
}

QString TExternalTools::FillText(QString text, bool forProgramArgument) const
{
    const QString album = IsUnknownAlbum(Album) ? QString() : Album;
    // Numbers are filled in as text even when unset, so ${tracknumber} becomes "0" and not an
    // empty text.
    const QList<QPair<const char*, QString>> values = {
        {"${artist}", Artist},
        {"${album}", album},
        {"${title}", Title},
        {"${filename}", FileName},
        {"${genre}", Genre},
        {"${orchestra}", Orchestra},
        {"${conductor}", Conductor},
        {"${composer}", Composer},
        {"${tracknumber}", QString::number(TrackNumber)},
        {"${trackcount}", QString::number(TrackCount)},
        {"${discnumber}", QString::number(DiscNumber)},
        {"${disccount}", QString::number(DiscCount)},
        {"${year}", Year},
        {"${asin}", ASIN},
    };
    for (const auto& v : values) {
        const QString placeholder = QString::fromLatin1(v.first);
        if (!text.contains(placeholder, Qt::CaseInsensitive))
            continue;
        // EncodeToolValue picks the encoding from the start of the text, which is why the whole
        // command is passed along. Program arguments take the raw value, as they pass through no
        // shell or URL.
        text = ReplacePlaceholder(text, placeholder, forProgramArgument ? v.second : EncodeToolValue(v.second, text));
    }
    return text;
}

TToolCommand TExternalTools::FillCommand(int kind, int n) const
{
    const QString command = GetToolCommand(kind, n);
    TToolCommand c;
    c.IsProgram = IsProgramCommand(command);
    if (!c.IsProgram) {
        c.Command = FillText(command, false);
        return c;
    }
    // Split before filling: a value stays one argument whatever it holds.
    for (const QString& a : SplitCommandLine(command))
        c.Arguments << FillText(a, true);
    QStringList shown;
    for (QString a : c.Arguments) {
        // Quotes are only for display: the argument a "b" is shown as "a ""b""". The launcher gets
        // Arguments, while this joined text goes to the log and the failure message.
        if (a.isEmpty() || a.contains(QLatin1Char(' ')) || a.contains(QLatin1Char('"')))
            a = QLatin1Char('"') + a.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
        shown << a;
    }
    c.Command = shown.join(QLatin1Char(' '));
    return c;
}

// Slots are never removed, and a known key gets its old slot back with the new command. A Tag
// handed out by an earlier build therefore stays valid and runs the command as last filled.
int TExternalTools::RegisterToolCommand(int kind, const QString& caption, const TToolCommand& command)
{
    // Keyed by kind and caption: the album and the title menu may both hold a
    // tool of one caption, and each entry runs its own command.
    const QString key = QString::number(kind) + QChar(0x1F) + caption;
    auto it = m_slotOfKey.constFind(key);
    int slot;
    if (it == m_slotOfKey.constEnd()) {
        slot = int(m_slots.size());
        m_slots.append(command);
        m_slotOfKey.insert(key, slot);
    } else {
        slot = *it;
        m_slots[slot] = command;
    }
    return slot;
}

// Keeps one action per name and list. If the album and the title menu share a caption and a list,
// the action follows the slot registered last, while each menu entry keeps its own Tag.
void TExternalTools::EnsureToolAction(const QString& name, const QString& caption, TToolActionList* actions, int slot)
{
    if (!actions)
        return;
    if (TToolAction* a = actions->Find(name)) {
        a->Caption = caption;
        a->Tag = slot;
        return;
    }
    TToolAction a;
    a.Name = name;
    a.Category = QStringLiteral("Tools");
    a.Caption = caption;
    a.Tag = slot;
    a.ImageIndex = ToolImageIndex;
    actions->Actions.append(a);
}

void TExternalTools::BuildMenu(QList<TToolMenuItem>& menu, int kind, TToolActionList* actions)
{
    // The list is remembered, not owned, and ToolActionExecute searches it later, so it must live
    // until the next build or as long as actions can run. Null is allowed: the menu is still
    // built, but no action can be run by name.
    m_actions = actions;
    menu.clear();
    // An unknown kind has count 0, which leaves just the separator and the configure entry.
    const int count = GetToolCount(kind);
    for (int n = 0; n < count; ++n) {
        const TToolCommand command = FillCommand(kind, n);
        const QString caption = GetToolCaption(kind, n);
        TToolMenuItem item;
        item.Caption = FormatToolPrefix(n + 1) + caption;
        item.ImageIndex = ToolImageIndex;
        item.ActionName = GetToolActionName(caption);
        item.Tag = RegisterToolCommand(kind, caption, command);
        menu.append(item);
        EnsureToolAction(item.ActionName, caption, actions, item.Tag);
    }
    TToolMenuItem separator;
    separator.Caption = QStringLiteral("-");
    separator.Separator = true;
    menu.append(separator);
    TToolMenuItem configure;
    configure.Caption = ConfigureAction.Caption;
    configure.ActionName = ConfigureAction.Name;
    configure.ImageIndex = ConfigureAction.ImageIndex;
    configure.Configure = true;
    menu.append(configure);
}

// The pointer leads into m_slots and can dangle once a later build appends a slot, so don't keep
// it across a build.
const TToolCommand* TExternalTools::Slot(int slot) const
{
    return slot >= 0 && slot < m_slots.size() ? &m_slots[slot] : nullptr;
}

bool TExternalTools::ToolActionExecute(const QString& actionName)
{
    // Must run before the lookup: the callback may rebuild the menus, which can change m_actions,
    // move the actions in their list and refill the slots. A pointer found earlier might no longer
    // be valid.
    if (OnBeforeExecute)
        OnBeforeExecute(this);
    if (!m_actions)
        return false;
    const TToolAction* a = m_actions->Find(actionName);
    return a ? ExecuteTool(a->Tag) : false;
}
