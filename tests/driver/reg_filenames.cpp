// File-name templates, folder clean-up, unique names and write probes.
//
//   mmkcli render TEMPLATE FIELD=VALUE…
// renders one name. An empty TEMPLATE takes the default of MaskStandard.
// FIELDs are named as in TFormatFilenameParams; the settings MaxFilenameLen,
// UnknownAlbumHandling and TagSeparatorFilename (defaults of the settings
// model) may be given the same way, and Tags, Libraries, Feat and
// ResolvedAlbumArtist stand for what the library would answer for the track.
#include "CliRegistry.h"
#include "CliEngine.h"

#include "core/FilenameTemplate.h"
#include "core/FolderCleanup.h"
#include "database/SettingsKeys.h"

#include <cstring>

using CliEngine::Bit;

namespace {

QString Bit(const char* v) { return QString::fromUtf8(v); }
QString Bit(int v) { return QString::number(v); }

// The settings model's default of a key, as text.
QString SettingDefault(const char* key)
{
// Takes all eight columns of a settings entry but uses two: the name, turned into a string for an
// exact, case-sensitive comparison, and the default, whose type picks the Bit overload.
#define MMK_FN_DEFAULT(kind, name, store, section, def, saved, lo, hi)                                              \
    if (std::strcmp(#name, key) == 0)                                                                               \
        return Bit(def);
    // Expands to one if per settings key, so the first matching name returns and a key that
    // matches none runs on into the throw below.
    MMK_SETTINGS_KEYS(MMK_FN_DEFAULT)
#undef MMK_FN_DEFAULT
    throw CliError(QStringLiteral("no setting named %1").arg(QString::fromUtf8(key)));
}

// Surrounding blanks are dropped, but the rest must be a whole decimal number that fits an int: "
// 12 " gives 12, while "12a" and an empty value are errors. The 2 goes with malformed arguments;
// failures such as "no free name" further down leave it out.
int IntField(const QString& name, const QString& v)
{
    bool ok = false;
    const int n = v.trimmed().toInt(&ok);
    if (!ok)
        throw CliError(QStringLiteral("not a number for %1: %2").arg(name, v), 2);
    return n;
}

// Accepts 1, true, yes and 0, false, no in any case. Anything else, the empty text included,
// throws instead of counting as false, so a typing error can't quietly change the rendered name.
bool BoolField(const QString& name, const QString& v)
{
    const QString l = v.trimmed().toLower();
    if (l == QLatin1String("1") || l == QLatin1String("true") || l == QLatin1String("yes"))
        return true;
    if (l == QLatin1String("0") || l == QLatin1String("false") || l == QLatin1String("no"))
        return false;
    throw CliError(QStringLiteral("not a Boolean for %1: %2").arg(name, v), 2);
}

// The defaults go in first and the FIELD=VALUE arguments are applied from left to right, so a
// field given twice keeps its last value. Serves both the render command and the FormatFilename
// call.
void RenderCommand(const QStringList& a, CliOut& o)
{
    TFormatFilenameParams p;
    // value(0) yields an empty string when no argument is given at all, so that case takes the
    // default mask too. A later Template= field replaces this one as it stands, even with an empty
    // text.
    p.Template = a.value(0);
    if (p.Template.isEmpty())
        p.Template = SettingDefault("MaskStandard");
    TFilenameSettings settings;
    settings.MaxFilenameLen = SettingDefault("MaxFilenameLen").toInt();
    // The default arrives as text, so the flag is on only when that text is exactly "1".
    settings.UnknownAlbumHandling = SettingDefault("UnknownAlbumHandling") == QLatin1String("1");
    settings.TagSeparatorFilename = SettingDefault("TagSeparatorFilename");
    QStringList tags, libraries;
    QString feat, resolved;

    for (int i = 1; i < a.size(); ++i) {
        // Only the first equals sign separates, so a value may contain more of them: "Title=a=b"
        // has eq 5 and sets Title to "a=b".
        const int eq = int(a[i].indexOf(u'='));
        // Catches both a missing equals sign (-1) and an empty field name (0). An empty value
        // passes: "Title=" sets an empty title.
        if (eq <= 0)
            throw CliError(QStringLiteral("expected FIELD=VALUE: %1").arg(a[i]), 2);
        const QString name = a[i].left(eq);
        const QString v = a[i].mid(eq + 1);
        // Field names match in any case. The lambda refers to this round's name and is made anew
        // for each argument.
        auto is = [&name](const char* n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
        if (is("Template")) p.Template = v;
        else if (is("TrackID")) p.TrackID = IntField(name, v);
        else if (is("Artist")) p.Artist = v;
        else if (is("Album")) p.Album = v;
        else if (is("AlbumArtist")) p.AlbumArtist = v;
        else if (is("Title")) p.Title = v;
        else if (is("TrackNumber")) p.TrackNumber = IntField(name, v);
        else if (is("TrackCount")) p.TrackCount = IntField(name, v);
        else if (is("Sequence")) p.Sequence = IntField(name, v);
        else if (is("DiscNumber")) p.DiscNumber = IntField(name, v);
        else if (is("DiscCount")) p.DiscCount = IntField(name, v);
        else if (is("Genre")) p.Genre = v;
        else if (is("Year")) p.Year = v;
        else if (is("Conductor")) p.Conductor = v;
        else if (is("Composer")) p.Composer = v;
        else if (is("Orchestra")) p.Orchestra = v;
        else if (is("RemixArtist")) p.RemixArtist = v;
        else if (is("Comment")) p.Comment = v;
        else if (is("Bitrate")) p.Bitrate = IntField(name, v);
        else if (is("CorrectedBitrate")) p.CorrectedBitrate = IntField(name, v);
        else if (is("ReservedLength")) p.ReservedLength = IntField(name, v);
        else if (is("AnsiOnly")) p.AnsiOnly = BoolField(name, v);
        else if (is("ResolveAlbumArtist")) p.ResolveAlbumArtist = BoolField(name, v);
        else if (is("ArtistMBID")) p.ArtistMBID = v.toLatin1();
        else if (is("ArtistDGID")) p.ArtistDGID = v.toLatin1();
        else if (is("AlbumMBID")) p.AlbumMBID = v.toLatin1();
        else if (is("AlbumDGID")) p.AlbumDGID = v.toLatin1();
        else if (is("Reviewed")) p.Reviewed = BoolField(name, v);
        else if (is("Complete")) p.Complete = BoolField(name, v);
        else if (is("MaxFilenameLen")) settings.MaxFilenameLen = IntField(name, v);
        else if (is("UnknownAlbumHandling")) settings.UnknownAlbumHandling = BoolField(name, v);
        else if (is("TagSeparatorFilename")) settings.TagSeparatorFilename = v;
        else if (is("Tags")) tags = v.split(u',', Qt::SkipEmptyParts);
        else if (is("Libraries")) libraries = v.split(u',', Qt::SkipEmptyParts);
        else if (is("Feat")) feat = v;
        else if (is("ResolvedAlbumArtist")) resolved = v;
        else
            throw CliError(QStringLiteral("unknown field %1").arg(name), 2);
    }

    TFilenameTemplateHooks hooks;
    // The hooks capture copies, so they don't depend on the local variables of this function.
    hooks.Settings = [settings] { return settings; };
    // The track id is ignored, since one invocation describes one track. Group 1 answers with
    // Libraries, every other group with Tags.
    hooks.TagsOfTrack = [tags, libraries](int, int group) { return group == 1 ? libraries : tags; };
    hooks.AdditionalArtistsText = [feat](int) { return feat; };
    // All four arguments are ignored; the answer is the text of ResolvedAlbumArtist, or empty if
    // that field was not given.
    hooks.ResolveAlbumArtist = [resolved](const QString&, const QString&, const QString&, const QString&) {
        return resolved;
    };
    const TFilenameTemplateHooks previous = FilenameTemplateHooks();
    SetFilenameTemplateHooks(hooks);
    // Must run between the two Set calls, because that is the span in which the formatter sees the
    // values from the command line.
    const QString name = FormatFilename(p);
    SetFilenameTemplateHooks(previous);
    o.result(name);
}

MMK_CLI_COMMAND("render", "TEMPLATE FIELD=VALUE…", RenderCommand);

// --- The engine's functions ---------------------------------------------------

MMK_CLI_CALL("MakeValidFilename", "TEXT ANSIONLY ALLOWEMPTY", [](const QStringList& a, CliOut& o) {
    o.result(MakeValidFilename(CliArg(a, 0, "text"), CliBoolArg(a, 1, "ansi only"), CliBoolArg(a, 2, "allow empty")));
});
MMK_CLI_CALL("MakeValidPath", "PATH ANSIONLY", [](const QStringList& a, CliOut& o) {
    o.result(MakeValidPath(CliArg(a, 0, "path"), CliBoolArg(a, 1, "ansi only")));
});
MMK_CLI_CALL("ReplacePlaceholder", "TEXT PLACEHOLDER VALUE", [](const QStringList& a, CliOut& o) {
    o.result(ReplacePlaceholder(CliArg(a, 0, "text"), CliArg(a, 1, "placeholder"), CliArg(a, 2, "value")));
});
MMK_CLI_CALL("ReplaceFirstText", "TEXT FIND REPLACEMENT", [](const QStringList& a, CliOut& o) {
    o.result(ReplaceFirstText(CliArg(a, 0, "text"), CliArg(a, 1, "find"), CliArg(a, 2, "replacement")));
});
MMK_CLI_CALL("SplitPersonName", "NAME", [](const QStringList& a, CliOut& o) {
    QString first, last;
    // first and last are output parameters, so they are printed as two named values instead of one
    // result.
    SplitPersonName(CliArg(a, 0, "name"), first, last);
    o.out(QStringLiteral("first"), first);
    o.out(QStringLiteral("last"), last);
});
MMK_CLI_CALL("ReviewedText", "FLAG", [](const QStringList& a, CliOut& o) { o.result(ReviewedText(CliBoolArg(a, 0, "flag"))); });
MMK_CLI_CALL("CompleteText", "FLAG", [](const QStringList& a, CliOut& o) { o.result(CompleteText(CliBoolArg(a, 0, "flag"))); });
MMK_CLI_CALL("ApplyTemplateFunctions", "TEXT", [](const QStringList& a, CliOut& o) {
    o.result(ApplyTemplateFunctions(CliArg(a, 0, "text")));
});
MMK_CLI_CALL("CallTemplateFunction", "NAME ARGUMENTS", [](const QStringList& a, CliOut& o) {
    // The argument text is optional: value(1) gives an empty string when it is left out, which
    // allows functions to be called without arguments.
    o.result(CallTemplateFunction(CliArg(a, 0, "name"), a.value(1)));
});
MMK_CLI_CALL("FormatFilename", "TEMPLATE FIELD=VALUE…", RenderCommand);

// --- Folders and files ----------------------------------------------------------

MMK_CLI_CALL("IsFolderEmpty", "FOLDER", [](const QStringList& a, CliOut& o) { o.result(IsFolderEmpty(CliArg(a, 0, "folder"))); });
MMK_CLI_CALL("HasSubfolders", "FOLDER", [](const QStringList& a, CliOut& o) { o.result(HasSubfolders(CliArg(a, 0, "folder"))); });
MMK_CLI_CALL("IniAllowsFolderRemoval", "INIFILE", [](const QStringList& a, CliOut& o) {
    o.result(IniAllowsFolderRemoval(CliArg(a, 0, "ini file")));
});
MMK_CLI_CALL("CheckFolderEmpty", "FOLDER COUNTSUBFOLDERS CLEANUP", [](const QStringList& a, CliOut& o) {
    o.result(CheckFolderEmpty(CliArg(a, 0, "folder"), CliBoolArg(a, 1, "count subfolders"), CliBoolArg(a, 2, "clean up")));
});
MMK_CLI_CALL("RemoveEmptyFolder", "FOLDER REMOVEPARENTS [LIBRARYROOT]", [](const QStringList& a, CliOut& o) {
    // Without a third argument the library root is passed as an empty string.
    o.result(RemoveEmptyFolder(CliArg(a, 0, "folder"), CliBoolArg(a, 1, "remove parents"), a.value(2)));
});
MMK_CLI_CALL("EmptyDirectory", "FOLDER RECURSE STOPATFIRSTERROR", [](const QStringList& a, CliOut& o) {
    o.result(EmptyDirectory(CliArg(a, 0, "folder"), CliBoolArg(a, 1, "recurse"), CliBoolArg(a, 2, "stop at first error")));
});
MMK_CLI_CALL("EnsureFolder", "PATH", [](const QStringList& a, CliOut& o) { o.result(EnsureFolder(CliArg(a, 0, "path"))); });
MMK_CLI_CALL("CopyFileWithProgress", "SOURCE TARGET FAILIFEXISTS", [](const QStringList& a, CliOut& o) {
    o.result(CopyFileWithProgress(CliArg(a, 0, "source"), CliArg(a, 1, "target"), CliBoolArg(a, 2, "fail if exists")));
    // A global that has to be read after the copy in the line above, so that it belongs to this
    // call. It is printed for successful copies as well.
    o.out(QStringLiteral("LastCopyFileError"), QString::number(LastCopyFileError));
});
MMK_CLI_CALL("GetFileMD5", "FILE", [](const QStringList& a, CliOut& o) { o.result(GetFileMD5(CliArg(a, 0, "file"))); });
MMK_CLI_CALL("SameFileContent", "SOURCE CANDIDATE", [](const QStringList& a, CliOut& o) {
    o.result(SameFileContent(CliArg(a, 0, "source"), CliArg(a, 1, "candidate")));
});
MMK_CLI_CALL("GetUniqueFilename", "NAME DIGITS [SOURCEFILE]", [](const QStringList& a, CliOut& o) {
    bool identical = false;
    // The source file is optional and empty when omitted. identical is filled by the call through
    // its pointer and starts as false, so it has a defined value either way.
    const QString name = GetUniqueFilename(CliArg(a, 0, "name"), int(CliIntArg(a, 1, "digits")), a.value(2), &identical);
    // An empty return means that no name was found. It becomes an error here, so a caller can't
    // mistake an empty result line for a name.
    if (name.isEmpty())
        throw CliError(QStringLiteral("no free name for %1").arg(a[0]));
    o.result(name);
    o.out(QStringLiteral("identical"), identical ? QStringLiteral("True") : QStringLiteral("False"));
});
MMK_CLI_CALL("CheckWriteAccess", "FOLDER", [](const QStringList& a, CliOut& o) { o.result(CheckWriteAccess(CliArg(a, 0, "folder"))); });
MMK_CLI_CALL("SplitPathParts", "PATH", [](const QStringList& a, CliOut& o) {
    // Prints one item per part in the order returned; a path that splits into nothing prints no
    // item.
    for (const QString& part : SplitPathParts(CliArg(a, 0, "path")))
        o.item(part);
});
MMK_CLI_CALL("AdjustPathCase", "CURRENT WANTED", [](const QStringList& a, CliOut& o) {
    // A missing CURRENT counts as empty, whereas WANTED goes through CliArg under a label of its
    // own.
    o.result(AdjustPathCase(a.value(0), CliArg(a, 1, "wanted path")));
});

} // namespace
