// Text and Unicode helpers, hash maps, file masks and MD5.
#include "CliRegistry.h"
#include "core/CaseMapping.h"
#include "core/FastMD5.h"
#include "core/MaskW.h"
#include "core/TextChannel.h"
#include "core/TextUtils.h"
#include "core/UnicodeCompare.h"
#include "core/WideStringHashMap.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <memory>

namespace {

// For arguments a handler can't do without, such as a file, a GUID or a date. They go through
// CliArg, while OptArg below simply turns a missing one into empty text.
QString Arg(const QStringList& a, int i) { return CliArg(a, i, "text"); }
// An optional text argument: a missing one is the empty text.
QString OptArg(const QStringList& a, int i) { return i < a.size() ? a[i] : QString(); }
// Bridge to the core functions that work on 8-bit text; FromAnsi is the way back. Both use the
// core's own conversion, not UTF-8, so handlers that want UTF-8 bytes call toUtf8 themselves.
QByteArray Ansi(const QString& s) { return WideToAnsiString(s); }
QString FromAnsi(const QByteArray& s) { return AnsiToWideString(s); }

// Variant arguments: "null", "empty", "int:N", "float:X", "bool:true|false",
// "bytes:TEXT", anything else is a wide text.
QVariant VariantArg(const QStringList& a, int i)
{
    // The checks run from the exact words to the prefixes, and what is left is taken as text. The
    // words null and empty themselves can therefore not be passed as wide text. Numbers aren't
    // validated: int:abc gives 0, and for bool: anything but true gives false.
    const QString v = CliArg(a, i, "value");
    // A valid variant that holds a null pointer, so isValid is true and isNull is true. The empty
    // case below is an invalid variant, and VariantText tells the two apart by this.
    if (v == QLatin1String("null"))
        return QVariant::fromValue(nullptr);
    if (v == QLatin1String("empty"))
        return QVariant();
    // mid(4) skips the prefix, so int:42 becomes the 64-bit number 42.
    if (v.startsWith(QLatin1String("int:")))
        return QVariant(v.mid(4).toLongLong());
    if (v.startsWith(QLatin1String("float:")))
        return QVariant(v.mid(6).toDouble());
    if (v.startsWith(QLatin1String("bool:")))
        return QVariant(v.mid(5) == QLatin1String("true"));
    // Stored as a byte array, so the variant has another type than the plain text of the last
    // line.
    if (v.startsWith(QLatin1String("bytes:")))
        return QVariant(v.mid(6).toUtf8());
    return QVariant(v);
}

// Prints the same words that VariantArg reads. Validity has to be tested first, because an invalid
// variant also reports isNull and would otherwise be printed as null.
QString VariantText(const QVariant& v)
{
    if (!v.isValid())
        return QStringLiteral("empty");
    if (v.isNull())
        return QStringLiteral("null");
    return v.toString();
}

using Text1 = QString (*)(const QString&);
// Registers a function with one text parameter and a text result. A macro handler captures
// nothing, whereas this one carries the function pointer f, so one body serves them all. A missing
// argument reaches f as empty text.
void RegText1(const char* name, Text1 f)
{
    // Owns the registrars until the program ends. As a local static it is built on the first call,
    // so it is ready even though that call comes from the constructor of a global object. The
    // pointers keep each registrar at its address when the vector grows.
    static std::vector<std::unique_ptr<CliCallRegistrar>> keep;
    keep.push_back(std::make_unique<CliCallRegistrar>(name, "TEXT", [f](const QStringList& a, CliOut& o) { o.result(f(OptArg(a, 0))); }));
}
using Bool1 = bool (*)(const QString&);
// Twin of RegText1 for yes-or-no functions. The return type of f decides which form of result is
// called, and it has its own list of registrars.
void RegBool1(const char* name, Bool1 f)
{
    static std::vector<std::unique_ptr<CliCallRegistrar>> keep;
    keep.push_back(std::make_unique<CliCallRegistrar>(name, "TEXT", [f](const QStringList& a, CliOut& o) { o.result(f(OptArg(a, 0))); }));
}

// Its constructor runs while the global object registrations is being initialised, which puts the
// calls in place without anyone invoking them. A new entry must match Text1 or Bool1 exactly:
// default arguments don't count in a function pointer, so a function with an optional second
// parameter needs its own handler. The names are typed by hand and have to be kept equal to the
// functions.
struct Registrations {
    Registrations()
    {
        RegText1("DecodeUTF8IfValid", DecodeUTF8IfValid);
        RegText1("EscapeMenuCaption", EscapeMenuCaption);
        RegText1("EscapeText", EscapeText);
        RegText1("UnescapeText", UnescapeText);
        RegText1("DecodeLineBreaks", DecodeLineBreaks);
        RegText1("RemoveDoubleSpaces", RemoveDoubleSpaces);
        RegText1("CutAtDoubleColon", CutAtDoubleColon);
        RegText1("QuoteIfNeeded", QuoteIfNeeded);
        RegText1("SpreadsheetSafeText", SpreadsheetSafeText);
        RegText1("UnquoteString", UnquoteString);
        RegText1("GetAlbumBaseName", GetAlbumBaseName);
        RegText1("WideStringMD5Hex", WideStringMD5Hex);
        RegBool1("IsLowerCase", IsLowerCase);
        RegBool1("IsUpperCase", IsUpperCase);
        RegBool1("HasWideChars", HasWideChars);
        RegBool1("IsUnknownAlbum", IsUnknownAlbum);
        RegBool1("IsUnknownArtist", IsUnknownArtist);
        RegBool1("HasMeloMKBlock", HasMeloMKBlock);
        RegText1("ExtractMeloMKBlock", ExtractMeloMKBlock);
        RegText1("RemoveMeloMKBlock", RemoveMeloMKBlock);
        RegBool1("IsAudioExtension", IsAudioExtension);
        RegBool1("IsVideoExtension", IsVideoExtension);
        RegBool1("IsPlaylistExtension", IsPlaylistExtension);
        RegBool1("IsSCNExtension", IsSCNExtension);
        RegBool1("IsExecutableExtension", IsExecutableExtension);
        RegBool1("IsAudioFile", IsAudioFile);
        RegBool1("IsVideoFile", IsVideoFile);
        RegBool1("IsPlaylistFile", IsPlaylistFile);
        RegBool1("IsSCNFile", IsSCNFile);
    }
} registrations;

} // namespace

// --- Unicode comparison and conversion ---
MMK_CLI_CALL("CompareTextWide", "A B", [](const QStringList& a, CliOut& o) { o.result((long long)CompareTextWide(OptArg(a, 0), OptArg(a, 1))); });
// Prints the number the comparison returns as it is, not reduced to a sign or to yes and no.
MMK_CLI_CALL("CompareTextWideFull", "A B", [](const QStringList& a, CliOut& o) { o.result((long long)CompareTextWideFull(OptArg(a, 0), OptArg(a, 1))); });
MMK_CLI_CALL("CompareStrWide", "A B", [](const QStringList& a, CliOut& o) { o.result((long long)CompareStrWide(OptArg(a, 0), OptArg(a, 1))); });
MMK_CLI_CALL("SameTextWide", "A B", [](const QStringList& a, CliOut& o) { o.result(SameTextWide(OptArg(a, 0), OptArg(a, 1))); });
// The bytes needn't be printable, so they are shown as hex digits; a capital A appears as 41.
// AnsiToWideString at the end of the file takes the same notation.
MMK_CLI_CALL("WideToAnsiString", "TEXT (prints the bytes as hex)", [](const QStringList& a, CliOut& o) {
    o.result(QString::fromLatin1(WideToAnsiString(OptArg(a, 0)).toHex()));
});
MMK_CLI_CALL("WideStrHash", "KEY", [](const QStringList& a, CliOut& o) { o.result((long long)WideStrHash(OptArg(a, 0))); });
MMK_CLI_CALL("WideTextHash", "KEY", [](const QStringList& a, CliOut& o) { o.result((long long)WideTextHash(OptArg(a, 0))); });
MMK_CLI_CALL("WideDataHash", "TEXT (its UTF-8 bytes)", [](const QStringList& a, CliOut& o) {
    // The array has a name so that the pointer passed below stays valid during the call. The
    // length counts bytes, not characters: an accented é makes two.
    const QByteArray b = OptArg(a, 0).toUtf8();
    o.result((long long)WideDataHash(b.constData(), size_t(b.size())));
});

// --- Hash maps: a script of operations on one map ---
MMK_CLI_CALL("TWideStringHashMap", "cs|ci BUCKETS OP… (Add:K=V SetData:K=V GetData:K Find:K Has:K Remove:K FindData:V Count Iterate Clear)",
    [](const QStringList& a, CliOut& o) {
        // Must come before a[0] and a[1] are read. The operations themselves may be missing, and
        // then an unused map is built and nothing is printed.
        CliNeedArgs(a, 2, "cs|ci BUCKETS OP…");
        const quint32 buckets = quint32(CliIntArg(a, 1, "bucket count"));
        // One pointer to the base class holds either kind, so the loop below needn't know which
        // was chosen. Only the exact word ci selects the case-insensitive map.
        std::unique_ptr<TWideStringHashMap> map;
        if (a[0] == QLatin1String("ci"))
            map = std::make_unique<TCaseInsensitiveWideStringHashMap>(buckets);
        else
            map = std::make_unique<TWideStringHashMap>(WideCaseSensitiveTraits(), buckets);
        // The operations run in order on the same map. Those that only change it print nothing,
        // except Remove, which prints the number it gets back. An unknown operation ends the run,
        // but items from earlier ones have been issued by then.
        for (int i = 2; i < a.size(); ++i) {
            // The operation ends at the first colon and the key at the first equals sign.
            // Add:a:b=5 therefore means Add with the key a:b and the value 5. A value that is
            // absent or not a number becomes 0.
            const QString op = a[i].section(u':', 0, 0);
            const QString arg = a[i].section(u':', 1);
            const QString key = arg.section(u'=', 0, 0);
            const THashValue value = arg.section(u'=', 1).toLongLong();
            if (op == QLatin1String("Add")) map->Add(key, value);
            else if (op == QLatin1String("SetData")) map->SetData(key, value);
            else if (op == QLatin1String("GetData")) o.item(QString::number(map->GetData(key)));
            else if (op == QLatin1String("Has")) o.item(map->Has(key) ? QStringLiteral("True") : QStringLiteral("False"));
            else if (op == QLatin1String("Find")) {
                // Find reports both whether the key exists and its value, so a stored 0 shows as
                // True 0. GetData prints a bare number only.
                THashValue v = 0;
                o.item(map->Find(key, v) ? QStringLiteral("True %1").arg(v) : QStringLiteral("False"));
            } else if (op == QLatin1String("Remove")) o.item(QString::number(map->Remove(key)));
            else if (op == QLatin1String("FindData")) {
                // Searches by value, so the whole text after the colon is the number, as in
                // FindData:5, and the key found is printed.
                QString k;
                o.item(map->FindData(arg.toLongLong(), k) ? QStringLiteral("True ") + k : QStringLiteral("False"));
            } else if (op == QLatin1String("Count")) o.item(QString::number(map->Count()));
            else if (op == QLatin1String("Clear")) map->Clear();
            else if (op == QLatin1String("Iterate")) {
                // The lambda captures what it needs, so the context pointer is passed as null and
                // ignored. The entries come out in the map's own order.
                map->IterateMethod(nullptr, [&](void*, const QString& k, THashValue v) {
                    o.item(k + QStringLiteral("=") + QString::number(v));
                    return true;
                });
            } else throw CliError(QStringLiteral("unknown map operation: %1").arg(a[i]), 2);
        }
    });

// --- Masks ---
MMK_CLI_CALL("TMaskW.Matches", "MASK NAME", [](const QStringList& a, CliOut& o) { o.result(TMaskW(OptArg(a, 0)).Matches(OptArg(a, 1))); });
// The name comes before the mask here, while TMaskW.Matches and MatchesAnyMask take the mask
// first. CONTAINS counts as false when it is left out.
MMK_CLI_CALL("MatchesMaskW", "NAME MASK [CONTAINS]", [](const QStringList& a, CliOut& o) {
    o.result(MatchesMaskW(OptArg(a, 0), OptArg(a, 1), a.size() > 2 && CliBoolArg(a, 2, "contains")));
});
MMK_CLI_CALL("MatchesAnyMask", "MASKS NAME", [](const QStringList& a, CliOut& o) { o.result(MatchesAnyMask(OptArg(a, 0), OptArg(a, 1))); });

// --- MD5 ---
MMK_CLI_CALL("TFastMD5.FileDigestHex", "FILE [MAXBYTES]", [](const QStringList& a, CliOut& o) {
    // MAXBYTES is passed as 0 when it is left out.
    TFastMD5 md5;
    o.result(QString::fromLatin1(md5.FileDigestHex(Arg(a, 0), a.size() > 1 ? CliIntArg(a, 1, "maximum") : 0)));
});
// All arguments feed one running digest, with nothing added between them, so the arguments ab and
// c give the same digest as abc. Without arguments it is the digest of empty input.
MMK_CLI_CALL("TFastMD5.DigestHex", "TEXT… (UTF-8 bytes of each, added in turn)", [](const QStringList& a, CliOut& o) {
    TFastMD5 md5;
    for (const QString& s : a)
        md5.UpdateAnsiString(s.toUtf8());
    o.result(QString::fromLatin1(md5.DigestHex()));
});
// EXTRA is handed over as 8-bit text, and as an empty array when it is left out.
MMK_CLI_CALL("FileMD5Hex", "FILE [EXTRA]", [](const QStringList& a, CliOut& o) { o.result(FileMD5Hex(Arg(a, 0), Ansi(OptArg(a, 1)))); });

// --- Text helpers with more arguments ---
MMK_CLI_CALL("RemoveSuffixText", "TEXT SUFFIX", [](const QStringList& a, CliOut& o) { o.result(RemoveSuffixText(OptArg(a, 0), OptArg(a, 1))); });
MMK_CLI_CALL("ShortenText", "TEXT MAX", [](const QStringList& a, CliOut& o) { o.result(ShortenText(OptArg(a, 0), int(CliIntArg(a, 1, "maximum")))); });
MMK_CLI_CALL("FirstCharOrSpace", "TEXT", [](const QStringList& a, CliOut& o) { o.result(QString(FirstCharOrSpace(OptArg(a, 0)))); });
MMK_CLI_CALL("StartsText", "TEXT PREFIX", [](const QStringList& a, CliOut& o) { o.result(StartsText(OptArg(a, 0), OptArg(a, 1))); });
// The command line delivers a text while IsWideChar takes one character, so FirstCharOrSpace picks
// it and also settles what an empty text means.
MMK_CLI_CALL("IsWideChar", "CHAR", [](const QStringList& a, CliOut& o) { o.result(IsWideChar(FirstCharOrSpace(OptArg(a, 0)))); });
// The prefix is converted to 8-bit text, but the items after it are passed on as wide texts.
MMK_CLI_CALL("CountItemsWithPrefix", "PREFIX ITEM…", [](const QStringList& a, CliOut& o) {
    o.result((long long)CountItemsWithPrefix(Ansi(OptArg(a, 0)), a.mid(1)));
});
// The first argument is the text to look for and the rest form the list. The position printed
// refers to that list, not to the arguments.
MMK_CLI_CALL("IndexOfText", "TEXT ITEM…", [](const QStringList& a, CliOut& o) {
    QList<QByteArray> list;
    for (const QString& s : a.mid(1))
        list.append(Ansi(s));
    o.result((long long)IndexOfText(Ansi(OptArg(a, 0)), list));
});
// The list is changed in place, so the same variable is printed afterwards.
MMK_CLI_CALL("SortUniqueList", "N…", [](const QStringList& a, CliOut& o) {
    QList<int> list;
    for (int i = 0; i < a.size(); ++i)
        list.append(int(CliIntArg(a, i, "number")));
    SortUniqueList(list);
    for (int v : list)
        o.item(QString::number(v));
});
MMK_CLI_CALL("URLEncodeAnsi", "TEXT", [](const QStringList& a, CliOut& o) { o.result(QString::fromLatin1(URLEncodeAnsi(Ansi(OptArg(a, 0))))); });
MMK_CLI_CALL("ParseGainValue", "TEXT", [](const QStringList& a, CliOut& o) { o.result(QString::number(ParseGainValue(Ansi(OptArg(a, 0))))); });
// Whether there is a value is a separate argument, because a floating-point number has no state
// for none.
MMK_CLI_CALL("FormatGainValue", "HASVALUE VALUE", [](const QStringList& a, CliOut& o) {
    o.result(FormatGainValue(CliBoolArg(a, 0, "has value"), CliFloatArg(a, 1, "value")));
});
// Seventeen significant digits tell any two doubles apart, so even the smallest rounding shows;
// 0.1 as a double prints as 0.10000000000000001. The day calls below use the same precision.
MMK_CLI_CALL("TruncToFloat", "X", [](const QStringList& a, CliOut& o) { o.result(QString::number(TruncToFloat(CliFloatArg(a, 0, "value")), 'g', 17)); });
MMK_CLI_CALL("EndOfDay", "DAY", [](const QStringList& a, CliOut& o) { o.result(QString::number(EndOfDay(CliFloatArg(a, 0, "day")), 'g', 17)); });
MMK_CLI_CALL("YearToDate", "YEAR", [](const QStringList& a, CliOut& o) { o.result(QString::number(YearToDate(int(CliIntArg(a, 0, "year"))), 'g', 17)); });
MMK_CLI_CALL("YearOfDate", "DAY", [](const QStringList& a, CliOut& o) { o.result((long long)YearOfDate(CliFloatArg(a, 0, "day"))); });
// Durations are given in days: 0.5 is twelve hours and 0.25 is six. This function and the next
// return 8-bit text, hence FromAnsi; the two after them return wide text.
MMK_CLI_CALL("FormatDuration", "DAYS", [](const QStringList& a, CliOut& o) { o.result(FromAnsi(FormatDuration(CliFloatArg(a, 0, "duration")))); });
MMK_CLI_CALL("FormatDurationWithDays", "DAYS", [](const QStringList& a, CliOut& o) { o.result(FromAnsi(FormatDurationWithDays(CliFloatArg(a, 0, "duration")))); });
MMK_CLI_CALL("FormatElapsedDays", "DAYS", [](const QStringList& a, CliOut& o) { o.result(FormatElapsedDays(CliFloatArg(a, 0, "duration"))); });
MMK_CLI_CALL("FormatDaysAndTime", "DAYS", [](const QStringList& a, CliOut& o) { o.result(FormatDaysAndTime(CliFloatArg(a, 0, "duration"))); });
// The byte count is passed on unnarrowed, so sizes beyond the int range can be tried.
MMK_CLI_CALL("FormatFileSize", "COARSE BYTES", [](const QStringList& a, CliOut& o) {
    o.result(FormatFileSize(CliBoolArg(a, 0, "coarse"), CliIntArg(a, 1, "bytes")));
});
MMK_CLI_CALL("IntToZeroPaddedStr", "N WIDTH", [](const QStringList& a, CliOut& o) {
    o.result(IntToZeroPaddedStr(CliIntArg(a, 0, "number"), int(CliIntArg(a, 1, "width"))));
});
MMK_CLI_CALL("ZeroPadStr", "TEXT WIDTH", [](const QStringList& a, CliOut& o) { o.result(ZeroPadStr(OptArg(a, 0), int(CliIntArg(a, 1, "width")))); });
MMK_CLI_CALL("HexDigitToInt", "CHAR", [](const QStringList& a, CliOut& o) {
    // Only the first byte is looked at. If the text is empty, a zero character is passed instead,
    // since an empty array has no element 0.
    const QByteArray c = Ansi(Arg(a, 0));
    o.result((long long)HexDigitToInt(c.isEmpty() ? '\0' : c[0]));
});
MMK_CLI_CALL("HexToInt", "HEX", [](const QStringList& a, CliOut& o) { o.result((long long)HexToInt(Ansi(OptArg(a, 0)))); });
MMK_CLI_CALL("HexToStream", "HEX (prints the bytes written, as hex)", [](const QStringList& a, CliOut& o) {
    // An in-memory device takes the place of a file. It has to be open for writing before
    // HexToStream gets it, and its content is then turned back into hex for printing.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    HexToStream(Ansi(OptArg(a, 0)), buffer);
    o.result(QString::fromLatin1(buffer.data().toHex()));
});
MMK_CLI_CALL("BytesToHex", "TEXT PREFIX (the UTF-8 bytes of TEXT)", [](const QStringList& a, CliOut& o) {
    o.result(QString::fromLatin1(BytesToHex(OptArg(a, 0).toUtf8(), a.size() > 1 && CliBoolArg(a, 1, "prefix"))));
});
MMK_CLI_CALL("GUIDToHex", "{GUID}", [](const QStringList& a, CliOut& o) {
    // QUuid doesn't throw on malformed text but yields a null id, which is why the test follows. A
    // GUID made up of zeros counts as null too and is refused as well.
    const QUuid id(Arg(a, 0));
    if (id.isNull())
        throw CliError(QStringLiteral("not a GUID: %1").arg(a[0]), 2);
    o.result(QString::fromLatin1(GUIDToHex(id)));
});
MMK_CLI_CALL("CreateGUIDHex", "", [](const QStringList&, CliOut& o) { o.result(QString::fromLatin1(CreateGUIDHex())); });
MMK_CLI_CALL("ParseVersion", "TEXT", [](const QStringList& a, CliOut& o) {
    // All four parts start at 0, so a part that ParseVersion doesn't set is printed as 0.
    int ma = 0, mi = 0, re = 0, bu = 0;
    ParseVersion(OptArg(a, 0), ma, mi, re, bu);
    o.out(QStringLiteral("major"), QString::number(ma));
    o.out(QStringLiteral("minor"), QString::number(mi));
    o.out(QStringLiteral("release"), QString::number(re));
    o.out(QStringLiteral("build"), QString::number(bu));
});
MMK_CLI_CALL("CompareVersions", "A B [IGNORENEWERBUILD]", [](const QStringList& a, CliOut& o) {
    o.result((long long)CompareVersions(OptArg(a, 0), OptArg(a, 1), a.size() > 2 && CliBoolArg(a, 2, "flag")));
});
// Packs three levels into one number. That number can be given to DecodeFolderSortOrder below to
// check that the levels come back.
MMK_CLI_CALL("EncodeFolderSortOrder", "L1 L2 L3", [](const QStringList& a, CliOut& o) {
    o.result((long long)EncodeFolderSortOrder(int(CliIntArg(a, 0, "level1")), int(CliIntArg(a, 1, "level2")), int(CliIntArg(a, 2, "level3"))));
});
MMK_CLI_CALL("DecodeFolderSortOrder", "VALUE", [](const QStringList& a, CliOut& o) {
    int l1 = 0, l2 = 0, l3 = 0;
    DecodeFolderSortOrder(qint32(CliIntArg(a, 0, "value")), l1, l2, l3);
    o.out(QStringLiteral("level1"), QString::number(l1));
    o.out(QStringLiteral("level2"), QString::number(l2));
    o.out(QStringLiteral("level3"), QString::number(l3));
});
MMK_CLI_CALL("ChannelModeRank", "MODE", [](const QStringList& a, CliOut& o) { o.result((long long)ChannelModeRank(int(CliIntArg(a, 0, "mode")))); });
MMK_CLI_CALL("ChannelModeToText", "MODE", [](const QStringList& a, CliOut& o) { o.result(ChannelModeToText(int(CliIntArg(a, 0, "mode")))); });
MMK_CLI_CALL("VarHasValue", "VALUE (null|empty|int:N|float:X|bool:B|bytes:T|text)", [](const QStringList& a, CliOut& o) { o.result(VarHasValue(VariantArg(a, 0))); });
MMK_CLI_CALL("VarToInt", "VALUE", [](const QStringList& a, CliOut& o) { o.result((long long)VarToInt(VariantArg(a, 0))); });
MMK_CLI_CALL("VarIntAsBoolean", "VALUE", [](const QStringList& a, CliOut& o) { o.result(VarIntAsBoolean(VariantArg(a, 0))); });
MMK_CLI_CALL("VarToFloat", "VALUE", [](const QStringList& a, CliOut& o) { o.result(QString::number(VarToFloat(VariantArg(a, 0)), 'g', 17)); });
MMK_CLI_CALL("VarToBool", "VALUE", [](const QStringList& a, CliOut& o) { o.result(VarToBool(VariantArg(a, 0))); });
// Printed through VariantText, so a null or invalid variant shows as a word instead of an empty
// line.
MMK_CLI_CALL("BoolToVariant", "BOOL", [](const QStringList& a, CliOut& o) { o.result(VariantText(BoolToVariant(CliBoolArg(a, 0, "value")))); });
MMK_CLI_CALL("FloatToVariantOrNull", "HASVALUE VALUE", [](const QStringList& a, CliOut& o) {
    o.result(VariantText(FloatToVariantOrNull(CliBoolArg(a, 0, "has value"), CliFloatArg(a, 1, "value"))));
});
// The pointer is only converted to a number for printing and never followed.
MMK_CLI_CALL("BoolToPointer", "BOOL", [](const QStringList& a, CliOut& o) { o.result((long long)BoolToPointer(CliBoolArg(a, 0, "value"))); });
MMK_CLI_CALL("GetAudioExtensionList", "", [](const QStringList&, CliOut& o) { o.result(GetAudioExtensionList()); });
MMK_CLI_CALL("GetAudioFileMask", "", [](const QStringList&, CliOut& o) { o.result(GetAudioFileMask()); });

// --- Text channel over a file stream ---
MMK_CLI_CALL("TTextChannel.ReadLn", "FILE (lists the lines read through a text channel)", [](const QStringList& a, CliOut& o) {
    // Declared before the channel, which works on its address, so it is destroyed after it.
    QFile file(Arg(a, 0));
    if (!file.open(QIODevice::ReadOnly))
        throw CliError(QStringLiteral("cannot open %1: %2").arg(a[0], file.errorString()));
    TTextChannel channel;
    // The order matters: attach the stream first, then Reset to prepare reading, then the first
    // ReadLn.
    AssignStream(channel, &file);
    channel.Reset();
    QByteArray line;
    // ReadLn returns false once no line is left, which ends the loop. The buffer line is reused,
    // and each line is converted from 8-bit text before printing.
    while (channel.ReadLn(line))
        o.item(FromAnsi(line));
});

// --- Day numbers and 8-bit texts ---
MMK_CLI_CALL("DateTimeToDayNumber", "YYYY-MM-DDTHH:MM:SS[.zzz]", [](const QStringList& a, CliOut& o) {
    // Text that doesn't parse and dates that don't exist, such as 2023-02-30T00:00:00, give an
    // invalid value. They are refused here so that no day number is worked out from one.
    const QDateTime dt = QDateTime::fromString(Arg(a, 0), Qt::ISODateWithMs);
    if (!dt.isValid())
        throw CliError(QStringLiteral("not a date and time: %1").arg(a[0]), 2);
    o.result(QString::number(DateTimeToDayNumber(dt), 'g', 17));
});
// The result is written with milliseconds in the format DateTimeToDayNumber reads, so it can be
// passed straight back to check the round trip.
MMK_CLI_CALL("DayNumberToDateTime", "DAY", [](const QStringList& a, CliOut& o) {
    o.result(DayNumberToDateTime(CliFloatArg(a, 0, "day")).toString(Qt::ISODateWithMs));
});
// Arguments arrive as decoded text, so arbitrary bytes have to be given in hex. fromHex skips
// characters that aren't hex digits: 41 42 and 4142 give the same two bytes.
MMK_CLI_CALL("AnsiToWideString", "HEXBYTES", [](const QStringList& a, CliOut& o) {
    o.result(AnsiToWideString(QByteArray::fromHex(OptArg(a, 0).toLatin1())));
});
MMK_CLI_CALL("UpperCaseText", "TEXT", [](const QStringList& a, CliOut& o) { o.result(UpperCaseText(OptArg(a, 0))); });
