// The HTML and delimited-text writers of the list export.
#include "media/ListExport.h"

#include "core/Errors.h"
#include "core/Language.h"
#include "core/TextUtils.h"
#include "core/WebEncoding.h"
#include "database/DBRegistry.h"
#include "database/Query.h"
#include "database/RowQueries.h"

#include <QFile>
#include <QLocale>

namespace {

struct THtmlColumn {
    const char* cls;
    const char* captionClass;
    const char* caption;
};

const THtmlColumn kHtmlColumns[] = {
    {"ar", "ar", QT_TRANSLATE_NOOP("Melomark", "Interpret")},
    {"al", "al", QT_TRANSLATE_NOOP("Melomark", "Album")},
    {"ti", "ti", QT_TRANSLATE_NOOP("Melomark", "Titel")},
    {"tn", "tn", QT_TRANSLATE_NOOP("Melomark", "Titel-Nummer")},
    {"du", "du", QT_TRANSLATE_NOOP("Melomark", "Dauer")},
    {"gn", "gn", QT_TRANSLATE_NOOP("Melomark", "Genre")},
    {"yr", "yr", QT_TRANSLATE_NOOP("Melomark", "Jahr")},
    {"fs", "fs", QT_TRANSLATE_NOOP("Melomark", "Dateigröße")},
    {"ft", "ft", QT_TRANSLATE_NOOP("Melomark", "Dateityp")},
    {"cm", "vm", QT_TRANSLATE_NOOP("Melomark", "Channelmode")},
    {"br", "br", QT_TRANSLATE_NOOP("Melomark", "Bitrate")},
    {"vb", "vb", QT_TRANSLATE_NOOP("Melomark", "VBR")},
    {"sr", "sr", QT_TRANSLATE_NOOP("Melomark", "Samplerate")},
    {"dn", "dn", QT_TRANSLATE_NOOP("Melomark", "CD-Nummer")},
};

struct TTextColumn {
    const char* key;
    const char* caption;
    bool quoted;
};

const TTextColumn kTextColumns[31] = {
    {"ArtistName", QT_TRANSLATE_NOOP("Melomark", "Interpret"), true},
    {"AlbumName", QT_TRANSLATE_NOOP("Melomark", "Album"), true},
    {"TrackName", QT_TRANSLATE_NOOP("Melomark", "Titel"), true},
    {"TrackNumber", QT_TRANSLATE_NOOP("Melomark", "Titel-Nummer"), false},
    {"Duration", QT_TRANSLATE_NOOP("Melomark", "Dauer"), false},
    {"Genre", QT_TRANSLATE_NOOP("Melomark", "Genre"), true},
    {"ID3Year", QT_TRANSLATE_NOOP("Melomark", "Jahr"), false},
    {"Filesize", QT_TRANSLATE_NOOP("Melomark", "Dateigröße"), true},
    {"Filetype", QT_TRANSLATE_NOOP("Melomark", "Dateityp"), true},
    {"Channelmode", QT_TRANSLATE_NOOP("Melomark", "Channelmode"), true},
    {"Bitrate", QT_TRANSLATE_NOOP("Melomark", "Bitrate"), false},
    {"IsVBR", QT_TRANSLATE_NOOP("Melomark", "VBR"), true},
    {"Samplerate", QT_TRANSLATE_NOOP("Melomark", "Samplerate"), false},
    {"DiscNumber", QT_TRANSLATE_NOOP("Melomark", "CD-Nummer"), false},
    {"Orchestra", QT_TRANSLATE_NOOP("Melomark", "Orchester"), true},
    {"Conductor", QT_TRANSLATE_NOOP("Melomark", "Dirigent"), true},
    {"Composer", QT_TRANSLATE_NOOP("Melomark", "Komponist"), true},
    {"remixartist", QT_TRANSLATE_NOOP("Melomark", "Remix von"), true},
    {"comment", QT_TRANSLATE_NOOP("Melomark", "Kommentar"), true},
    {"trackgain", QT_TRANSLATE_NOOP("Melomark", "TrackGain"), false},
    {"albumgain", QT_TRANSLATE_NOOP("Melomark", "AlbumGain"), false},
    {"piccount", QT_TRANSLATE_NOOP("Melomark", "Anzahl Bilder"), false},
    {"lyrics", QT_TRANSLATE_NOOP("Melomark", "Liedtext"), true},
    {"playcount", QT_TRANSLATE_NOOP("Melomark", "Anzahl Wiedergaben"), false},
    {"lastplayed", QT_TRANSLATE_NOOP("Melomark", "Zuletzt gespielt"), false},
    {"rating", QT_TRANSLATE_NOOP("Melomark", "Rating"), false},
    {"frequency", QT_TRANSLATE_NOOP("Melomark", "max. Frequenz"), false},
    {"estimatedbitrate", QT_TRANSLATE_NOOP("Melomark", "Korrigierte Bitrate"), false},
    {"filename", QT_TRANSLATE_NOOP("Melomark", "Dateiname"), true},
    {"bpm", QT_TRANSLATE_NOOP("Melomark", "BPM"), false},
    {"puid", QT_TRANSLATE_NOOP("Melomark", "Fingerabdruck"), false},
};

// A stored value as text; numbers with a fraction with the user's separator.
QString Stored(TField* f)
{
    const QVariant v = f->Value();
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (d == std::floor(d) && std::abs(d) < 1e15)
            return QString::number(qint64(d));
        return QLocale().toString(d, 'g', 15);
    }
    return v.toString();
}

} // namespace

// ---- HTML ---------------------------------------------------------------------------

THTMLExporter::THTMLExporter(const TExportProgress& progress, const TExportStatus& status)
    : TXLSExporter(progress, status)
{
}

THTMLExporter::~THTMLExporter() = default;

QByteArray THTMLExporter::EncodeCell(const QString& text)
{
    if (text.trimmed().isEmpty())
        return QByteArrayLiteral("&nbsp;");
    return HTMLEncodeText(text.toUtf8());
}

void THTMLExporter::OpenOutput()
{
    // QSaveFile writes beside the target and renames over it on commit.
    m_out = std::make_unique<QSaveFile>(m_fileName);
    if (!m_out->open(QIODevice::WriteOnly)) {
        const QString error = m_out->errorString();
        m_out.reset();
        throw EMelomark(QStringLiteral("Cannot create \"%1\": %2").arg(m_fileName, error));
    }
}

void THTMLExporter::WriteBytes(const QByteArray& bytes)
{
    if (!m_out)
        throw EMelomark(QStringLiteral("The export file is not open"));
    if (m_out->write(bytes) != bytes.size())
        throw EMelomark(QStringLiteral("Cannot write \"%1\": %2").arg(m_fileName, m_out->errorString()));
}

void THTMLExporter::WriteLine(const QByteArray& line) { WriteBytes(m_indent + line + "\r\n"); }

void THTMLExporter::BeginDocument()
{
    OpenOutput();
    m_indent.clear();
    m_tableOpen = false;
    static const char* const kHead[] = {
        "<html>",
        "<head>",
        "  <meta http-equiv='Content-Type' content='text/html; charset=utf-8' />",
        "  <style>",
        "    #FolderCaption {font-family: Arial, Helvetica, Sans-Serif; font-size : 18pt; }",
        "    #ArtistCaption {font-family: Arial, Helvetica, Sans-Serif; font-size : 14pt; }",
        "    #AlbumCaption  {font-family: Arial, Helvetica, Sans-Serif; font-size : 12pt; }",
        "    #ArtistSection {margin-left: 20px; }",
        "    #AlbumSection {margin-left: 20px; }",
        "    table { border-width: 1px; border-spacing: 2px; border-style: groove; font-size: 10pt; border-color: "
        "#808080; border-collapse: separate; font-family: Arial, Helvetica, Sans-Serif; background-color: #ffffff;}",
        "    table th { border-width: thin; padding: 3px; border-style: none; border-color: #808080; "
        "background-color: #ffffff; text-align: right;}",
        "    table td { border-width: thin; padding: 3px; border-style: none; border-color: #808080; "
        "background-color: #ffffff; text-align: right;}",
    };
    for (const char* line : kHead)
        WriteLine(line);
    for (const char* cls : {"ar", "al", "ti", "gn"}) {
        WriteLine(QByteArray("    th.") + cls + " { text-align: left; }");
        WriteLine(QByteArray("    td.") + cls + " { text-align: left; }");
    }
    WriteLine("  </style>");
    WriteLine("</head>");
    WriteLine("<body>");
}

void THTMLExporter::WriteFolderHeader(int folderId)
{
    WriteLine("<div id=\"FolderSection\">");
    Indent();
    WriteLine("<h1 id=\"FolderCaption\">" + EncodeCell(GetFolderName(folderId)) + "</h1>");
}

void THTMLExporter::WriteArtistHeader(TMP3UniDACQuery& row)
{
    WriteLine("<div id=\"ArtistSection\">");
    Indent();
    WriteLine("<h2 id=\"ArtistCaption\">" + EncodeCell(row.FieldByName(QStringLiteral("Artistname"))->AsString())
              + "</h2>");
}

void THTMLExporter::WriteAlbumHeader(TMP3UniDACQuery& row)
{
    WriteLine("<div id=\"AlbumSection\">");
    Indent();
    WriteLine("<h3 id=\"AlbumCaption\">" + EncodeCell(row.FieldByName(QStringLiteral("AlbumName"))->AsString())
              + "</h3>");
}

void THTMLExporter::WriteFolderFooter(int)
{
    Outdent();
    WriteLine("</div>");
}

void THTMLExporter::WriteArtistFooter(TMP3UniDACQuery&)
{
    Outdent();
    WriteLine("</div>");
}

void THTMLExporter::WriteAlbumFooter(TMP3UniDACQuery&)
{
    if (m_tableOpen) {
        WriteLine("</table>");
        Outdent();
        WriteLine("</div>");
        m_tableOpen = false;
    }
    Outdent();
    WriteLine("</div>");
}

void THTMLExporter::WriteTrack(TMP3UniDACQuery& row, bool)
{
    if (!m_tableOpen) {
        WriteLine("<div id=\"TrackSection\">");
        Indent();
        WriteLine("<table border=\"1\">");
        QByteArray caption = " <tr>";
        for (const THtmlColumn& c : kHtmlColumns)
            caption += QByteArray("<th class=\"") + c.captionClass + "\">" + EncodeCell(MmkTr(c.caption)) + "</th>";
        WriteLine(caption + "</tr>");
        m_tableOpen = true;
    }
    auto f = [&](const char* name) { return row.FieldByName(QString::fromLatin1(name)); };
    const QByteArray values[] = {
        EncodeCell(f("Artistname")->AsString()),
        EncodeCell(f("AlbumName")->AsString()),
        EncodeCell(f("TrackName")->AsString()),
        EncodeCell(Stored(f("TrackNumber"))),
        EncodeCell(FormatDaysAndTime(f("Duration")->AsFloat())),
        EncodeCell(f("Genre")->AsString()),
        EncodeCell(Stored(f("ID3Year"))),
        FormatFileSize(true, f("filesize")->AsLargeInt()).toUtf8(),
        EncodeCell(f("FileType")->AsString()),
        ChannelModeToText(f("channelmode")->AsInteger()).toUtf8(),
        EncodeCell(Stored(f("bitrate"))),
        EncodeCell(Stored(f("IsVBR"))),
        EncodeCell(Stored(f("samplerate"))),
        EncodeCell(Stored(f("DiscNumber"))),
    };
    QByteArray line = " <tr>";
    for (size_t i = 0; i < std::size(kHtmlColumns); ++i)
        line += QByteArray("<td class=\"") + kHtmlColumns[i].cls + "\">" + values[i] + "</td>";
    WriteLine(line + "</tr>");
}

void THTMLExporter::EndDocument()
{
    WriteLine("</body>");
    WriteLine("</html>");
}

bool THTMLExporter::ChooseFileName(QString& fileName)
{
    if (!fileName.isEmpty())
        return true;
    if (!SaveDialog)
        return false;
    return SaveDialog(fileName, QStringLiteral(".html"),
                      MmkTr("html-Dateien") + QStringLiteral(" (*.html)|*.htm|") + MmkTr("Alle Dateien")
                          + QStringLiteral(" (*.*)|*.*"));
}

void THTMLExporter::Finish(const QString& fileName)
{
    if (!m_out)
        throw EMelomark(QStringLiteral("The export file is not open"));
    if (!m_out->commit()) {
        const QString error = m_out->errorString();
        m_out.reset();
        throw EMelomark(QStringLiteral("Cannot write \"%1\": %2").arg(fileName, error));
    }
    m_out.reset();
    if (OpenExportedFile)
        OpenExportedFile(fileName);
}

void THTMLExporter::Abandon()
{
    if (m_out) {
        m_out->cancelWriting();
        m_out.reset();
    }
}

// ---- delimited text -------------------------------------------------------------------

TTextExporter::TTextExporter(const TExportProgress& progress, const TExportStatus& status)
    : THTMLExporter(progress, status)
{
    SetColumnOrder(TDBRegistry::ReadString(QStringLiteral("Settings"), QStringLiteral("TextExportOrder"),
                                           GetDefaultColumnOrder()));
    m_utf8 = false;
}

const QStringList& TTextExporter::ColumnKeys()
{
    static const QStringList keys = [] {
        QStringList k;
        for (const TTextColumn& c : kTextColumns)
            k << QString::fromLatin1(c.key);
        return k;
    }();
    return keys;
}

int TTextExporter::KeyIndex(const QString& key)
{
    const QString k = key.trimmed();
    for (int i = 0; i < ColumnKeys().size(); ++i)
        if (ColumnKeys().at(i).compare(k, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TTextExporter::ColumnCaption(int index) { return MmkTr(kTextColumns[index].caption); }

QString TTextExporter::GetDefaultColumnOrder() { return ColumnKeys().join(QLatin1Char(',')); }

void TTextExporter::SetColumnOrder(const QString& commaText)
{
    m_order = commaText;
    m_columns = commaText.split(QLatin1Char(','));
}

QString TTextExporter::QuoteField(const QString& text) { return QuoteIfNeeded(text); }

bool TTextExporter::ChooseFileName(QString& fileName)
{
    if (!fileName.isEmpty())
        return true;
    if (!SaveDialog)
        return false;
    return SaveDialog(fileName, QStringLiteral(".txt"),
                      MmkTr("Text-Dateien") + QStringLiteral(" (*.txt)|*.txt|") + MmkTr("Alle Dateien")
                          + QStringLiteral(" (*.*)|*.*"));
}

void TTextExporter::WriteTextLine(const QStringList& fields)
{
    const QString line = fields.join(QString::fromLatin1(m_separator)) + QStringLiteral("\r\n");
    if (m_utf8) {
        WriteBytes(line.toUtf8());
    } else {
        QByteArray bytes;
        bytes.reserve(line.size() * 2);
        for (QChar c : line) {
            bytes.append(char(c.unicode() & 0xFF));
            bytes.append(char(c.unicode() >> 8));
        }
        WriteBytes(bytes);
    }
}

void TTextExporter::BeginDocument()
{
    OpenOutput();
    WriteBytes(m_utf8 ? QByteArrayLiteral("\xEF\xBB\xBF") : QByteArrayLiteral("\xFF\xFE"));
    QStringList fields;
    for (const QString& key : m_columns) {
        const int i = KeyIndex(key);
        fields << (i < 0 ? QString() : QuoteField(ColumnCaption(i)));
    }
    WriteTextLine(fields);
}

QString TTextExporter::FieldValue(int key, TMP3UniDACQuery& row) const
{
    auto f = [&](const char* name) { return row.FieldByName(QString::fromLatin1(name)); };
    switch (key) {
    case 0: return f("Artistname")->AsString();
    case 1: return f("AlbumName")->AsString();
    case 2: return f("TrackName")->AsString();
    case 3: return Stored(f("TrackNumber"));
    case 4: return FormatDaysAndTime(f("Duration")->AsFloat());
    case 5: return f("Genre")->AsString();
    case 6: return Stored(f("ID3Year"));
    case 7: return FormatFileSize(true, f("filesize")->AsLargeInt());
    case 8: return f("FileType")->AsString();
    case 9: return ChannelModeToText(f("channelmode")->AsInteger());
    case 10: return Stored(f("bitrate"));
    case 11: return Stored(f("IsVBR"));
    case 12: return Stored(f("samplerate"));
    case 13: return Stored(f("DiscNumber"));
    case 14: return f("Orchestra")->AsString();
    case 15: return f("Conductor")->AsString();
    case 16: return f("Composer")->AsString();
    case 17: return f("remixartist")->AsString();
    case 18: return f("comment")->AsString();
    case 19: return FormatGainValue(f("hasReplayGain")->AsBoolean(), f("trackgain")->AsFloat());
    case 20: return FormatGainValue(f("hasReplayGain")->AsBoolean(), f("albumgain")->AsFloat());
    case 21: return Stored(f("piccount"));
    case 22: return f("lyrics")->AsString();
    case 23: return Stored(f("playcount"));
    case 24: return QLocale().toString(f("lastplayed")->AsFloat(), 'f', 8);
    case 25: {
        TField* r = f("rating");
        const int v = r->AsInteger();
        return (!r->IsNull() && v >= 0 && v <= 100) ? QString::number(v) : QString();
    }
    case 26: {
        TField* fr = f("frequency");
        if (fr->IsNull())
            return QString();
        return fr->AsInteger() == -1 ? QStringLiteral("defekt") : Stored(fr);
    }
    case 27: return Stored(f("estimatedbitrate"));
    case 28: {
        const QString file = f("filename")->AsString();
        return file.isEmpty() ? f("sourcefilename")->AsString() : file;
    }
    case 29: return Stored(f("bpm"));
    case 30: return Stored(f("puid"));
    default: return QString();
    }
}

void TTextExporter::WriteTrack(TMP3UniDACQuery& row, bool)
{
    QStringList fields;
    for (const QString& key : m_columns) {
        const int i = KeyIndex(key);
        if (i < 0) {
            fields << QString();
            continue;
        }
        QString v = FieldValue(i, row);
        if (m_spreadsheetCells)
            v = SpreadsheetSafeText(v);
        fields << (kTextColumns[i].quoted ? QuoteField(v) : v);
    }
    WriteTextLine(fields);
}
