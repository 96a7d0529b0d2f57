/*
 * Reads an XML answer in one pass into a tree of elements that own their children, and offers
 * lookups on that tree. ParseXmlAnswer keeps a stack of the open elements: a start tag pushes, an
 * end tag pops, and text goes to the top one. Names pass through TNameCache, so the lookups, which
 * compare exactly, must be given lower-case names without a prefix.
 */
#include "online/XmlAnswer.h"

#include <QXmlStreamReader>

#include <utility>

QString TXmlElement::Attr(const QString& name, const QString& def) const
{
    for (const auto& a : Attributes)
        if (a.first == name)
            return a.second;
    return def;
}

bool TXmlElement::HasAttr(const QString& name) const
{
    for (const auto& a : Attributes)
        if (a.first == name)
            return true;
    return false;
}

const TXmlElement* TXmlElement::Child(const QString& name) const
{
    for (const TXmlElement& c : Children)
        if (c.Name == name)
            return &c;
    return nullptr;
}

QString TXmlElement::ChildText(const QString& name, const QString& def) const
{
    const TXmlElement* c = Child(name);
    return c ? c->Text : def;
}

namespace {

// Element and attribute names repeat thousands of times in an answer: each
// distinct name is made (lower case, without its prefix) once and then
// shared.
class TNameCache {
public:
    // The key is the name as written, so "ext:Score" and "score" get separate entries that both
    // yield "score". The returned reference points into m_names and is good only until the next
    // Get, which may grow the vector.
    const QString& Get(QStringView qualified)
    {
        for (const auto& e : m_names)
            if (e.first == qualified)
                return e.second;
        QStringView local = qualified;
        if (const qsizetype colon = local.lastIndexOf(QLatin1Char(':')); colon >= 0)
            local = local.mid(colon + 1);
        m_names.emplace_back(qualified.toString(), local.toString().toLower());
        return m_names.back().second;
    }

private:
    std::vector<std::pair<QString, QString>> m_names;
};

} // namespace

TXmlElement ParseXmlAnswer(const QByteArray& answer)
{
    if (answer.size() > kMaxXmlAnswerBytes)
        throw EOnlineAnswer(QStringLiteral("The answer is too large (%1 bytes; at most %2 are read)").arg(answer.size()).arg(kMaxXmlAnswerBytes));
    QXmlStreamReader r(answer);
    // Prefixes are dropped by name, so the reader need not resolve them.
    r.setNamespaceProcessing(false);
    TNameCache names;
    TXmlElement root;
    bool haveRoot = false;
    // The pointers lead into the Children vectors. They stay valid because only the innermost open
    // element gains children: when its vector reallocates, the elements moved are already closed
    // and off the stack.
    std::vector<TXmlElement*> stack;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::DTD:
            throw EOnlineAnswer(QStringLiteral("The answer contains a document type declaration; it is not read"));
        case QXmlStreamReader::EntityReference:
            throw EOnlineAnswer(QStringLiteral("The answer refers to the entity \"%1\"; it is not read").arg(r.name().toString()));
        case QXmlStreamReader::StartElement: {
            // The size is taken before the push, so 64 open elements are allowed and a 65th level
            // raises.
            if (int(stack.size()) >= kMaxXmlDepth)
                throw EOnlineAnswer(QStringLiteral("The answer nests elements deeper than %1 levels").arg(kMaxXmlDepth));
            TXmlElement* e;
            if (stack.empty()) {
                e = &root;
                haveRoot = true;
            } else {
                stack.back()->Children.emplace_back();
                e = &stack.back()->Children.back();
            }
            e->Name = names.Get(r.qualifiedName());
            const QXmlStreamAttributes attrs = r.attributes();
            e->Attributes.reserve(attrs.size());
            for (const QXmlStreamAttribute& a : attrs) {
                // A plain "xmlns" is recognised by its cached name, but "xmlns:ext" is cached as
                // "ext" and has to be recognised by its qualified name.
                const QString& name = names.Get(a.qualifiedName());
                // Namespace declarations are no data.
                if (name == QLatin1String("xmlns") || a.qualifiedName().startsWith(QLatin1String("xmlns:")))
                    continue;
                e->Attributes.append({name, a.value().toString()});
            }
            stack.push_back(e);
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!stack.empty())
                stack.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // Text may come in several pieces, so it is appended: "a<b/>c" gives the outer element
            // "ac". Pieces of pure white space, such as indentation, are dropped.
            if (!stack.empty() && !r.isWhitespace())
                stack.back()->Text += r.text();
            break;
        default:
            break;
        }
    }
    // A syntax error also ends the loop, so it must be checked before the tree is used; a
    // truncated answer raises here instead of returning half a tree.
    if (r.hasError())
        throw EOnlineAnswer(QStringLiteral("The answer is not readable XML (line %1, column %2: %3)")
                                .arg(r.lineNumber())
                                .arg(r.columnNumber())
                                .arg(r.errorString()));
    if (!haveRoot)
        throw EOnlineAnswer(QStringLiteral("The answer holds no XML element"));
    return root;
}

int TextToInt(const QString& text, int def)
{
    // toInt fails on an empty text, on "4.5" and on values outside the int range, and all of these
    // give def; " 42 " gives 42.
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : def;
}
