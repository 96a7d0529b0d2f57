/*
 * Turns property-list XML into a linked tree of elements and back, with lookups and edits on dicts
 * in between. Parsing and InitEmpty both start from Clear and add nodes through newNode and link,
 * and the dict helpers find a value by walking siblings to its key. All of it works on one node
 * table whose indexes serve as handles, so an index stays valid until the next Clear, load or
 * InitEmpty. Saving serializes the whole tree in memory first and only then touches the disk.
 */
#include "sync/PlistDocument.h"

#include "core/Errors.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>

namespace {

// Pairs a kind with its element name; PlistKindName and PlistKindOf search the same table, so the
// two directions cannot disagree. pkOther has no row: it is what a failed name lookup yields.
struct KindName {
    TPlistDocument::TKind Kind;
    const char* Name;
};
constexpr KindName kKindNames[] = {
    {TPlistDocument::pkDict, "dict"},       {TPlistDocument::pkArray, "array"}, {TPlistDocument::pkKey, "key"},
    {TPlistDocument::pkString, "string"},   {TPlistDocument::pkInteger, "integer"},
    {TPlistDocument::pkReal, "real"},       {TPlistDocument::pkDate, "date"},   {TPlistDocument::pkData, "data"},
    {TPlistDocument::pkTrue, "true"},       {TPlistDocument::pkFalse, "false"},
};

// pkOther counts as a container, so an unknown element keeps its child elements but its own text
// is dropped on parsing, as is the white space inside a dict or array.
bool IsContainer(quint8 kind) { return kind == TPlistDocument::pkDict || kind == TPlistDocument::pkArray || kind == TPlistDocument::pkOther; }

// Text as iTunes escapes it; characters XML 1.0 cannot carry are dropped.
void AppendEscaped(QByteArray& out, const QString& text)
{
    QString e;
    // Each escape adds four characters (one becomes five), so the eight spare ones cover two
    // escapes before the string has to grow.
    e.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': e += QLatin1String("&#38;"); break;
        case '<': e += QLatin1String("&#60;"); break;
        case '>': e += QLatin1String("&#62;"); break;
        // A raw carriage return would be read back as a line feed, because XML parsers normalize
        // line ends; the character reference survives that.
        case '\r': e += QLatin1String("&#13;"); break;
        default:
            // The break leaves the switch before the append at its end, which is how a character
            // gets dropped. Tab and line feed are the control characters that pass through
            // unchanged.
            if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
                break;
            if (c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
                break;
            e += c;
        }
    }
    out += e.toUtf8();
}

void Indent(QByteArray& out, int depth) { out.append(depth, '\t'); }

} // namespace

const char* PlistKindName(TPlistDocument::TKind kind)
{
    for (const KindName& k : kKindNames)
        if (k.Kind == kind)
            return k.Name;
    return "";
}

// The match is exact, including case: "dict" gives pkDict, "Dict" gives pkOther.
TPlistDocument::TKind PlistKindOf(QStringView name)
{
    for (const KindName& k : kKindNames)
        if (name == QLatin1String(k.Name))
            return k.Kind;
    return TPlistDocument::pkOther;
}

TPlistDocument::TPlistDocument() = default;

void TPlistDocument::Clear()
{
    m_nodes.clear();
    // clear alone keeps the capacity, which after a large library would stay allocated; this asks
    // for it to be given back.
    m_nodes.shrink_to_fit();
    m_otherNames.clear();
    m_root = -1;
    m_rootVersion.clear();
}

void TPlistDocument::InitEmpty()
{
    Clear();
    m_root = newNode(pkOther, QString());
    // A pkOther node has no name of its own kind, so ToXml can write the root element only if its
    // name is recorded here.
    m_otherNames.insert(m_root, QStringLiteral("plist"));
    m_rootVersion = QStringLiteral("1.0");
    Append(m_root, pkDict);
}

// The push may move the whole table, so a Node reference or pointer taken before this call must
// not be used after it. Indexes remain good, which is why callers hold those.
TPlistNode TPlistDocument::newNode(TKind kind, const QString& text)
{
    Node n;
    n.Kind = kind;
    n.Text = text;
    m_nodes.push_back(std::move(n));
    return TPlistNode(m_nodes.size() - 1);
}

// Expects a node that is not linked anywhere: its Parent, Prev and Next are overwritten without
// unhooking old neighbours. Its own children are left alone.
void TPlistDocument::link(TPlistNode parent, TPlistNode n)
{
    Node& p = m_nodes[size_t(parent)];
    Node& c = m_nodes[size_t(n)];
    c.Parent = parent;
    c.Prev = p.Last;
    c.Next = -1;
    if (p.Last >= 0)
        m_nodes[size_t(p.Last)].Next = n;
    else
        p.First = n;
    p.Last = n;
    ++p.Count;
}

TPlistNode TPlistDocument::Append(TPlistNode parent, TKind kind, const QString& text)
{
    const TPlistNode n = newNode(kind, text);
    link(parent, n);
    return n;
}

void TPlistDocument::Remove(TPlistNode n)
{
    Node& c = m_nodes[size_t(n)];
    // The root and a node already removed have no parent, so removing them does nothing.
    if (c.Parent < 0)
        return;
    Node& p = m_nodes[size_t(c.Parent)];
    if (c.Prev >= 0)
        m_nodes[size_t(c.Prev)].Next = c.Next;
    else
        p.First = c.Next;
    if (c.Next >= 0)
        m_nodes[size_t(c.Next)].Prev = c.Prev;
    else
        p.Last = c.Prev;
    --p.Count;
    // First and Last are kept, so the removed node still holds its subtree and can still be read
    // by its index.
    c.Parent = c.Prev = c.Next = -1;
}

QString TPlistDocument::Name(TPlistNode n) const
{
    const TKind k = Kind(n);
    if (k == pkOther)
        return m_otherNames.value(n);
    return QString::fromLatin1(PlistKindName(k));
}

bool TPlistDocument::IsNamed(TPlistNode n, const char* name) const
{
    return Name(n).compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

bool TPlistDocument::Load(const QString& fileName, QString& error)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        Clear();
        error = f.errorString();
        return false;
    }
    return parse(f, f.size(), error);
}

bool TPlistDocument::LoadData(const QByteArray& data, QString& error)
{
    QBuffer b;
    // The data has to be set before the buffer is opened, as QBuffer ignores setData while open.
    b.setData(data);
    b.open(QIODevice::ReadOnly);
    return parse(b, data.size(), error);
}

bool TPlistDocument::parse(QIODevice& device, qint64 sizeHint, QString& error)
{
    Clear();
    // Roughly one node per 30 bytes of a library file.
    m_nodes.reserve(size_t(sizeHint / 30 + 16));
    QXmlStreamReader r(&device);
    QHash<QString, QString> keyTexts; // one shared copy of each key text
    std::vector<TPlistNode> stack;
    // The message is built before Clear, and the false result lets each caller return the failure
    // in one statement.
    auto fail = [&](const QString& reason) {
        error = QStringLiteral("%1 (line %2, column %3)").arg(reason).arg(r.lineNumber()).arg(r.columnNumber());
        Clear();
        return false;
    };
    // atEnd also turns true on a parse error, so the loop ending does not mean success; hasError
    // is checked after it.
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::DTD:
            // A plist needs no entity; one declared in the document could
            // read other files or grow without bound.
            if (!r.entityDeclarations().isEmpty() || r.text().contains(QLatin1String("<!ENTITY")))
                return fail(QStringLiteral("The document declares an entity, which is not allowed"));
            break;
        case QXmlStreamReader::EntityReference:
            return fail(QStringLiteral("The document uses the entity \"%1\", which is not allowed").arg(r.name()));
        case QXmlStreamReader::StartElement: {
            const TKind kind = PlistKindOf(r.name());
            TPlistNode n;
            if (stack.empty()) {
                n = newNode(kind, QString());
                m_root = n;
                m_rootVersion = r.attributes().value(QLatin1String("version")).toString();
            } else {
                n = Append(stack.back(), kind);
            }
            if (kind == pkOther)
                m_otherNames.insert(n, r.name().toString());
            stack.push_back(n);
            break;
        }
        case QXmlStreamReader::Characters:
            // The reader may deliver one text in several pieces, for example around a CDATA
            // section, hence appending instead of assigning. Text outside a scalar element is
            // skipped.
            if (!stack.empty() && !IsContainer(m_nodes[size_t(stack.back())].Kind))
                m_nodes[size_t(stack.back())].Text += r.text();
            break;
        case QXmlStreamReader::EndElement: {
            // The stack cannot be empty here, since the reader reports an end element only for a
            // start element it has already delivered.
            const TPlistNode n = stack.back();
            // The key text is complete only now. Assigning the stored copy makes equal keys share
            // one string buffer, so a key repeated for every track costs its characters once.
            if (m_nodes[size_t(n)].Kind == pkKey) {
                QString& text = m_nodes[size_t(n)].Text;
                auto it = keyTexts.constFind(text);
                if (it != keyTexts.constEnd())
                    text = it.value();
                else
                    keyTexts.insert(text, text);
            }
            stack.pop_back();
            break;
        }
        default:
            break;
        }
    }
    if (r.hasError())
        return fail(r.errorString());
    if (m_root < 0)
        return fail(QStringLiteral("The document holds no element"));
    error.clear();
    return true;
}

// A linear walk that compares key nodes only, so a string value with the same text is never taken
// for the key. With duplicate keys the first one wins.
TPlistNode TPlistDocument::FindKey(TPlistNode dict, const QString& key, Qt::CaseSensitivity cs) const
{
    for (TPlistNode n = FirstChild(dict); n >= 0; n = Next(n)) {
        const Node& node = m_nodes[size_t(n)];
        if (node.Kind == pkKey && node.Text.compare(key, cs) == 0)
            return n;
    }
    return -1;
}

TPlistNode TPlistDocument::ValueOf(TPlistNode dict, const QString& key, Qt::CaseSensitivity cs) const
{
    const TPlistNode k = FindKey(dict, key, cs);
    return k < 0 ? -1 : Next(k);
}

QString TPlistDocument::StringOf(TPlistNode dict, const QString& key, const QString& def) const
{
    const TPlistNode v = ValueOf(dict, key);
    return v < 0 ? def : Text(v);
}

qint64 TPlistDocument::IntegerOf(TPlistNode dict, const QString& key, qint64 def) const
{
    const TPlistNode v = ValueOf(dict, key);
    if (v < 0)
        return def;
    // The element kind is not checked, just the text: " 42 " gives 42, while "4.5", an empty text
    // or a number beyond 64 bits gives def.
    bool ok = false;
    const qint64 i = Text(v).trimmed().toLongLong(&ok);
    return ok ? i : def;
}

bool TPlistDocument::BoolOf(TPlistNode dict, const QString& key) const
{
    const TPlistNode v = ValueOf(dict, key);
    // The element decides, not its text: a string element holding "true" gives false, as does an
    // absent key.
    return v >= 0 && Kind(v) == pkTrue;
}

TPlistNode TPlistDocument::SetValue(TPlistNode dict, const QString& key, TKind kind, const QString& text)
{
    const TPlistNode k = FindKey(dict, key);
    TPlistNode v = k < 0 ? -1 : Next(k);
    if (k < 0) {
        Append(dict, pkKey, key);
        v = Append(dict, kind, text);
    } else if (v < 0) {
        // The key was the dict's last child and had no value, so appending puts the value directly
        // behind it.
        v = Append(dict, kind, text);
    } else {
        // Changing the node in place keeps its index and its position after the key.
        m_nodes[size_t(v)].Kind = kind;
        m_nodes[size_t(v)].Text = text;
    }
    return v;
}

void TPlistDocument::RemoveKey(TPlistNode dict, const QString& key)
{
    const TPlistNode k = FindKey(dict, key);
    if (k < 0)
        return;
    // The value must be fetched first, because Remove resets the key's Next to -1.
    const TPlistNode v = Next(k);
    Remove(k);
    // A key directly followed by another key has no value, and the next entry must then stay.
    if (v >= 0 && Kind(v) != pkKey)
        Remove(v);
}

void TPlistDocument::writeScalar(QByteArray& out, TPlistNode n) const
{
    const Node& node = m_nodes[size_t(n)];
    const QByteArray name = Name(n).toUtf8();
    // Booleans are carried by the element name alone; any text set on such a node is not written.
    if (node.Kind == pkTrue || node.Kind == pkFalse) {
        out += '<' + name + "/>";
        return;
    }
    out += '<' + name + '>';
    AppendEscaped(out, node.Text);
    out += "</" + name + '>';
}

void TPlistDocument::write(QByteArray& out, TPlistNode n, int depth) const
{
    const Node& node = m_nodes[size_t(n)];
    if (!IsContainer(node.Kind)) {
        Indent(out, depth);
        writeScalar(out, n);
        out += '\n';
        return;
    }
    const QByteArray name = Name(n).toUtf8();
    Indent(out, depth);
    if (node.First < 0) {
        out += '<' + name + "/>\n";
        return;
    }
    out += '<' + name + ">\n";
    for (TPlistNode c = node.First; c >= 0; c = Next(c)) {
        const TPlistNode v = Next(c);
        if (node.Kind == pkDict && Kind(c) == pkKey && v >= 0 && !IsContainer(m_nodes[size_t(v)].Kind)) {
            // A key and its plain value share one line.
            Indent(out, depth + 1);
            writeScalar(out, c);
            writeScalar(out, v);
            out += '\n';
            // Moves on to the value just written, so the loop's own step continues with the next
            // key. At depth 0 a dict entry thus becomes one line with one tab, such as key "Track
            // ID" and integer 7 side by side.
            c = v;
            continue;
        }
        write(out, c, depth + 1);
    }
    Indent(out, depth);
    out += "</" + name + ">\n";
}

QByteArray TPlistDocument::ToXml() const
{
    QByteArray out;
    out.reserve(qsizetype(m_nodes.size()) * 40);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";
    if (m_root < 0)
        return out;
    // The root is written here and not by write, because it alone carries the version attribute
    // and its children start at depth 0, without indentation.
    const QByteArray name = Name(m_root).toUtf8();
    out += '<' + name;
    if (!m_rootVersion.isEmpty()) {
        out += " version=\"";
        AppendEscaped(out, m_rootVersion);
        out += '"';
    }
    out += ">\n";
    for (TPlistNode c = FirstChild(m_root); c >= 0; c = Next(c))
        write(out, c, 0);
    out += "</" + name + ">\n";
    return out;
}

void TPlistDocument::Save(const QString& fileName) const
{
    const QByteArray data = ToXml();
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        throw EMelomark(QStringLiteral("Cannot write \"%1\": %2").arg(fileName, f.errorString()));
    if (f.write(data) != data.size()) {
        // The reason is taken before cancelWriting so that it describes the failed write.
        // Cancelling discards the temporary file and leaves the target untouched.
        const QString reason = f.errorString();
        f.cancelWriting();
        throw EMelomark(QStringLiteral("Cannot write \"%1\": %2").arg(fileName, reason));
    }
    // The target is replaced only in commit, so an error that surfaces this late is still reported
    // to the caller.
    if (!f.commit())
        throw EMelomark(QStringLiteral("Cannot write \"%1\": %2").arg(fileName, f.errorString()));
}
