// The HTML and delimited-text writers of the list export.
#include "media/ListExport.h"

#include "core/Errors.h"
#include "core/HtmlTable.h"
#include "core/Language.h"
#include "core/TextUtils.h"
#include "database/DBRegistry.h"
#include "database/Query.h"
#include "database/RowQueries.h"

#include <QFile>
#include <QLocale>

namespace {

// One column of the HTML titles' table: cls goes into the class attribute of the data cells,
// captionClass into that of the heading cell. The caption is only marked for translation here and
// translated when a heading row is written.
struct TTrackColumn {
    const char* cls;
    const char* captionClass;
    const char* caption;
};

// The order is binding: WriteTrack lists its cell values by position, so an entry added, removed
// or moved here needs the same change in that list.
const TTrackColumn kTrackColumns[] = {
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

// The titles' table: the cells are encoded already (EncodeCell), the file
// size and channel mode stand as they are.
const THtmlTable& TrackTable()
{
    // Built on the first call and shared by all later tables. It holds only the class attributes,
    // not the captions, so the headings still follow the language in force when a table is opened.
    static const THtmlTable table = [] {
        QList<THtmlColumn> columns;
        for (const TTrackColumn& c : kTrackColumns)
            columns << THtmlColumn{QStringLiteral("class=\"%1\"").arg(QLatin1String(c.captionClass)),
                                   QStringLiteral("class=\"%1\"").arg(QLatin1String(c.cls))};
        // With escaping off the table passes cell text through unchanged, so a caller that hands
        // over raw tag text would put its markup characters straight into the page.
        THtmlTable t(QStringLiteral("border=\"1\""), THtmlEscaping::None);
        t.Columns(columns);
        return t;
    }();
    return table;
}

// One column of the text export: key is the name used in the column order setting, caption the
// heading, and quoted tells WriteTrack whether the value goes through QuoteField.
struct TTextColumn {
    const char* key;
    const char* caption;
    bool quoted;
};

// The position of an entry is also the number FieldValue turns into a TTextExportColumn, so this
// table and that enumeration must keep the same order. Keys end up in the stored column order;
// renaming one makes KeyIndex miss it in orders saved earlier.
const TTextColumn kTextColumns[TextExportColumnCount] = {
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
    // A database null becomes empty text and not "0", so a missing number stays distinguishable
    // from a stored zero.
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        // Whole doubles are written as integers: 320.0 gives "320", while 7.5 gives "7,5" under a
        // German locale. The limit of 1e15 keeps the conversion to qint64 in range; larger values
        // take the locale branch with 15 significant digits.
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

// Text that is empty or only blanks becomes a non-breaking space, so the cell or heading still has
// content. Other text keeps its outer blanks, since the trimmed copy serves only the test.
QByteArray THTMLExporter::EncodeCell(const QString& text)
{
    if (text.trimmed().isEmpty())
        return QByteArrayLiteral("&nbsp;");
    return HtmlEscape(text).toUtf8();
}

void THTMLExporter::OpenOutput()
{
    // QSaveFile writes beside the target and renames over it on commit.
    m_out = std::make_unique<QSaveFile>(m_fileName);
    if (!m_out->open(QIODevice::WriteOnly)) {
        // The message is copied first because reset destroys the object it comes from. Clearing
        // m_out before the throw leaves the exporter in the state "nothing open", which
        // WriteBytes, Finish and Abandon all test for.
        const QString error = m_out->errorString();
        m_out.reset();
        throw EMelomark(QStringLiteral("Cannot create \"%1\": %2").arg(m_fileName, error));
    }
}

void THTMLExporter::WriteBytes(const QByteArray& bytes)
{
    if (!m_out)
        throw EMelomark(QStringLiteral("The export file is not open"));
    // A short write counts as a failure too, so a full disk ends the export with an exception and
    // not with a truncated file.
    if (m_out->write(bytes) != bytes.size())
        throw EMelomark(QStringLiteral("Cannot write \"%1\": %2").arg(m_fileName, m_out->errorString()));
}

void THTMLExporter::WriteLine(const QByteArray& line) { WriteBytes(m_indent + line + "\r\n"); }

void THTMLExporter::BeginDocument()
{
    // The output has to be open before the first WriteLine. The indentation and the table flag are
    // reset so that an export broken off inside an album does not affect the next one made with
    // the same object.
    OpenOutput();
    m_indent.clear();
    m_tableOpen = false;
    QStringList style{
        QStringLiteral("    #FolderCaption {font-family: Arial, Helvetica, Sans-Serif; font-size : 18pt; }"),
        QStringLiteral("    #ArtistCaption {font-family: Arial, Helvetica, Sans-Serif; font-size : 14pt; }"),
        QStringLiteral("    #AlbumCaption  {font-family: Arial, Helvetica, Sans-Serif; font-size : 12pt; }"),
        QStringLiteral("    #ArtistSection {margin-left: 20px; }"),
        QStringLiteral("    #AlbumSection {margin-left: 20px; }"),
        QStringLiteral("    table { border-width: 1px; border-spacing: 2px; border-style: groove; font-size: 10pt; border-color: "
                       "#808080; border-collapse: separate; font-family: Arial, Helvetica, Sans-Serif; background-color: #ffffff;}"),
        QStringLiteral("    table th { border-width: thin; padding: 3px; border-style: none; border-color: #808080; "
                       "background-color: #ffffff; text-align: right;}"),
        QStringLiteral("    table td { border-width: thin; padding: 3px; border-style: none; border-color: #808080; "
                       "background-color: #ffffff; text-align: right;}"),
    };
    // These columns hold running text and are set to the left, against the right alignment of the
    // general cell rules above. A selector with a class outranks one made of element names only,
    // so the exception wins.
    for (const char* cls : {"ar", "al", "ti", "gn"}) {
        style << QStringLiteral("    th.%1 { text-align: left; }").arg(QLatin1String(cls));
        style << QStringLiteral("    td.%1 { text-align: left; }").arg(QLatin1String(cls));
    }
    for (const QString& line : THtmlPage().Charset(THtmlPage::SingleQuotes).Style(style).Begin())
        WriteLine(line.toUtf8());
}

// Leaves its div open and the indentation one step deeper; WriteFolderFooter undoes both. The
// artist and album methods pair up in the same way, so each header needs its footer, called in
// reverse order of nesting.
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
    // The indentation is taken back before the closing tag is written, which puts the tag in line
    // with its opening one.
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
    // The table is opened by the first track and not by the album header, so an album without
    // tracks has none to close. When there is one, the table and its div must be closed before the
    // album's own div.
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
    // The first track after an album header opens the section, the table and the heading row;
    // later tracks find the flag set and add only their row. WriteAlbumFooter clears the flag, so
    // the next album gets its own table.
    if (!m_tableOpen) {
        WriteLine("<div id=\"TrackSection\">");
        Indent();
        WriteLine(TrackTable().Open().toUtf8());
        QStringList captions;
        // Captions are encoded here for the same reason as the values: the table does no escaping
        // itself.
        for (const TTrackColumn& c : kTrackColumns)
            captions << QString::fromUtf8(EncodeCell(MmkTr(c.caption)));
        WriteLine(" " + TrackTable().HeaderRow(captions).toUtf8());
        m_tableOpen = true;
    }
    auto f = [&](const char* name) { return row.FieldByName(QString::fromLatin1(name)); };
    auto cell = [](const QString& text) { return QString::fromUtf8(EncodeCell(text)); };
    // One value for each entry of kTrackColumns, in the same order.
    const QStringList values{
        cell(f("Artistname")->AsString()),
        cell(f("AlbumName")->AsString()),
        cell(f("TrackName")->AsString()),
        cell(Stored(f("TrackNumber"))),
        cell(FormatDaysAndTime(f("Duration")->AsFloat())),
        cell(f("Genre")->AsString()),
        cell(Stored(f("ID3Year"))),
        FormatFileSize(true, f("filesize")->AsLargeInt()),
        cell(f("FileType")->AsString()),
        ChannelModeToText(f("channelmode")->AsInteger()),
        cell(Stored(f("bitrate"))),
        cell(Stored(f("IsVBR"))),
        cell(Stored(f("samplerate"))),
        cell(Stored(f("DiscNumber"))),
    };
    WriteLine(" " + TrackTable().Row(values).toUtf8());
}

// Completes the page text only; the target file does not appear until Finish commits it.
void THTMLExporter::EndDocument()
{
    for (const QString& line : THtmlPage::End())
        WriteLine(line.toUtf8());
}

bool THTMLExporter::ChooseFileName(QString& fileName)
{
    // A name that is already set is accepted without asking. Without a dialog callback there is no
    // way to get one, so the answer is false.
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
    // Only a successful commit replaces the target; a failed one leaves a file already there as it
    // was. Errors that were held back by buffering can surface here, so the result has to be
    // checked even though each write was.
    if (!m_out->commit()) {
        const QString error = m_out->errorString();
        m_out.reset();
        throw EMelomark(QStringLiteral("Cannot write \"%1\": %2").arg(fileName, error));
    }
    // The output is released before the callback runs, so the finished file is no longer held by
    // the exporter when another program opens it.
    m_out.reset();
    if (OpenExportedFile)
        OpenExportedFile(fileName);
}

// Drops the temporary file and leaves an earlier export of the same name untouched. Does nothing
// when no output is open, for example after Finish or a failed OpenOutput.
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
    // The stored order applies from construction on, with all columns as the default; a later
    // SetColumnOrder replaces it for this object without writing the setting.
    SetColumnOrder(TDBRegistry::ReadString(QStringLiteral("Settings"), QStringLiteral("TextExportOrder"),
                                           GetDefaultColumnOrder()));
    m_utf8 = false;
}

const QStringList& TTextExporter::ColumnKeys()
{
    // Collected once from kTextColumns, so an index into this list is valid for that table as
    // well.
    static const QStringList keys = [] {
        QStringList k;
        for (const TTextColumn& c : kTextColumns)
            k << QString::fromLatin1(c.key);
        return k;
    }();
    return keys;
}

// Finds a column whatever the case and outer blanks of the key: " trackname " gives 2. An unknown
// or empty key gives -1, which callers must test before using it as an index.
int TTextExporter::KeyIndex(const QString& key)
{
    const QString k = key.trimmed();
    for (int i = 0; i < ColumnKeys().size(); ++i)
        if (ColumnKeys().at(i).compare(k, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The index is not checked; it must come from KeyIndex with -1 ruled out, or lie within the table.
QString TTextExporter::ColumnCaption(int index) { return MmkTr(kTextColumns[index].caption); }

QString TTextExporter::GetDefaultColumnOrder() { return ColumnKeys().join(QLatin1Char(',')); }

void TTextExporter::SetColumnOrder(const QString& commaText)
{
    m_order = commaText;
    // Keys are taken over unchecked. Empty parts are kept, so "Genre,,Bitrate" makes three columns
    // with a blank one in the middle, and an empty text makes a single blank column. A key named
    // twice is exported twice.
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
        // UTF-16 with the low byte first, matching the FF FE mark at the start of the file: the
        // euro sign, U+20AC, is written as AC 20. Characters beyond U+FFFF are two QChars already
        // and pass through as a surrogate pair.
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
    // The byte order mark must come first and agree with the encoding WriteTextLine picks from the
    // same flag, so m_utf8 must not change between here and the last row.
    WriteBytes(m_utf8 ? QByteArrayLiteral("\xEF\xBB\xBF") : QByteArrayLiteral("\xFF\xFE"));
    QStringList fields;
    for (const QString& key : m_columns) {
        const int i = KeyIndex(key);
        // An unknown key still takes up a field with an empty caption. WriteTrack does the same
        // for its value, which keeps captions and values in the same columns.
        fields << (i < 0 ? QString() : QuoteField(ColumnCaption(i)));
    }
    WriteTextLine(fields);
}

// The key is a position in kTextColumns, not a database field. Returns the plain text; quoting and
// the spreadsheet treatment are left to WriteTrack.
QString TTextExporter::FieldValue(int key, TMP3UniDACQuery& row) const
{
    auto f = [&](const char* name) { return row.FieldByName(QString::fromLatin1(name)); };
    switch (TextExportCol(key)) {
    case TTextExportColumn::ArtistName: return f("Artistname")->AsString();
    case TTextExportColumn::AlbumName: return f("AlbumName")->AsString();
    case TTextExportColumn::TrackName: return f("TrackName")->AsString();
    case TTextExportColumn::TrackNumber: return Stored(f("TrackNumber"));
    case TTextExportColumn::Duration: return FormatDaysAndTime(f("Duration")->AsFloat());
    case TTextExportColumn::Genre: return f("Genre")->AsString();
    case TTextExportColumn::Year: return Stored(f("ID3Year"));
    case TTextExportColumn::FileSize: return FormatFileSize(true, f("filesize")->AsLargeInt());
    case TTextExportColumn::FileType: return f("FileType")->AsString();
    case TTextExportColumn::ChannelMode: return ChannelModeToText(f("channelmode")->AsInteger());
    case TTextExportColumn::Bitrate: return Stored(f("bitrate"));
    case TTextExportColumn::VBR: return Stored(f("IsVBR"));
    case TTextExportColumn::SampleRate: return Stored(f("samplerate"));
    case TTextExportColumn::DiscNumber: return Stored(f("DiscNumber"));
    case TTextExportColumn::Orchestra: return f("Orchestra")->AsString();
    case TTextExportColumn::Conductor: return f("Conductor")->AsString();
    case TTextExportColumn::Composer: return f("Composer")->AsString();
    case TTextExportColumn::RemixArtist: return f("remixartist")->AsString();
    case TTextExportColumn::Comment: return f("comment")->AsString();
    // The gain is passed together with the hasReplayGain flag, because the number alone cannot
    // tell a gain of zero from none at all.
    case TTextExportColumn::TrackGain: return FormatGainValue(f("hasReplayGain")->AsBoolean(), f("trackgain")->AsFloat());
    case TTextExportColumn::AlbumGain: return FormatGainValue(f("hasReplayGain")->AsBoolean(), f("albumgain")->AsFloat());
    case TTextExportColumn::PictureCount: return Stored(f("piccount"));
    case TTextExportColumn::Lyrics: return f("lyrics")->AsString();
    case TTextExportColumn::PlayCount: return Stored(f("playcount"));
    case TTextExportColumn::LastPlayed: return QLocale().toString(f("lastplayed")->AsFloat(), 'f', 8);
    case TTextExportColumn::Rating: {
        TField* r = f("rating");
        const int v = r->AsInteger();
        // Null and values outside 0 to 100 give an empty field, while a stored 0 is written as
        // "0".
        return (!r->IsNull() && v >= 0 && v <= 100) ? QString::number(v) : QString();
    }
    case TTextExportColumn::MaxFrequency: {
        TField* fr = f("frequency");
        if (fr->IsNull())
            return QString();
        // A stored -1 is a marker and not a frequency, so it is written as a word; null, tested
        // before, stays empty.
        return fr->AsInteger() == -1 ? QStringLiteral("defekt") : Stored(fr);
    }
    case TTextExportColumn::EstimatedBitrate: return Stored(f("estimatedbitrate"));
    case TTextExportColumn::FileName: {
        const QString file = f("filename")->AsString();
        // Falls back to the source file name when the row has no file name of its own.
        return file.isEmpty() ? f("sourcefilename")->AsString() : file;
    }
    case TTextExportColumn::BPM: return Stored(f("bpm"));
    case TTextExportColumn::Fingerprint: return Stored(f("puid"));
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
        // The text is changed before it is quoted, so that QuoteField judges the characters that
        // are really written and its quotes stay outermost.
        if (m_spreadsheetCells)
            v = SpreadsheetSafeText(v);
        // Columns not marked as quoted are written exactly as FieldValue and the step above
        // deliver them.
        fields << (kTextColumns[i].quoted ? QuoteField(v) : v);
    }
    WriteTextLine(fields);
}
