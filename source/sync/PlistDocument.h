#pragma once
// A property-list XML document (the form of the iTunes library file) held as a
// small tree: elements and their texts, without the white space between them,
// so that a dict's child nodes are its key and value elements in turn.
//
// Loading reads with QXmlStreamReader and never loads a DTD or an entity: a
// document that declares or uses an entity is refused like one that is not
// well formed. Saving writes the form iTunes writes (tab indentation, a key and
// its plain value on one line) into a new file beside the target that is then
// renamed over it.
//
// Nodes are numbers into one table (TPlistNode, -1 for none); a removed node
// stays in the table unlinked. The document is not shared between threads.
#include <QByteArray>
#include <QHash>
#include <QString>

#include <vector>

class QIODevice;

using TPlistNode = int;

class TPlistDocument {
public:
    enum TKind : quint8 {
        pkOther = 0, // any element the plist form does not name (the document element "plist" too)
        pkDict,
        pkArray,
        pkKey,
        pkString,
        pkInteger,
        pkReal,
        pkDate,
        pkData,
        pkTrue,
        pkFalse,
    };

    TPlistDocument();

    // Replaces the content by the file's. False when the file cannot be read
    // or is no well-formed XML without entities; error then holds the
    // parser's reason with its line and column, and the document is empty.
    bool Load(const QString& fileName, QString& error);
    bool LoadData(const QByteArray& data, QString& error);
    // An empty document with the element "plist" and an empty dict in it.
    void InitEmpty();
    void Clear();
    bool IsEmpty() const { return m_root < 0; }

    // The text iTunes would write.
    QByteArray ToXml() const;
    // Writes ToXml to a new file beside fileName and renames it over
    // fileName. Raises EMelomark with the system's reason; the old file is
    // then unchanged.
    void Save(const QString& fileName) const;

    // The document element ("plist"); -1 for an empty document.
    TPlistNode Root() const { return m_root; }
    TKind Kind(TPlistNode n) const { return TKind(m_nodes[size_t(n)].Kind); }
    // The element's name ("dict", "key", …).
    QString Name(TPlistNode n) const;
    QString Text(TPlistNode n) const { return m_nodes[size_t(n)].Text; }
    void SetText(TPlistNode n, const QString& text) { m_nodes[size_t(n)].Text = text; }
    TPlistNode Parent(TPlistNode n) const { return m_nodes[size_t(n)].Parent; }
    TPlistNode FirstChild(TPlistNode n) const { return m_nodes[size_t(n)].First; }
    TPlistNode LastChild(TPlistNode n) const { return m_nodes[size_t(n)].Last; }
    TPlistNode Next(TPlistNode n) const { return m_nodes[size_t(n)].Next; }
    TPlistNode Prev(TPlistNode n) const { return m_nodes[size_t(n)].Prev; }
    int ChildCount(TPlistNode n) const { return m_nodes[size_t(n)].Count; }
    // The name compared without regard to case.
    bool IsNamed(TPlistNode n, const char* name) const;

    // A new last child of parent.
    TPlistNode Append(TPlistNode parent, TKind kind, const QString& text = QString());
    // Unlinks the node (with its children) from its parent.
    void Remove(TPlistNode n);

    // ---- dict helpers (a dict's children are key, value, key, value, …) ----
    // The key node of a key in a dict, -1 when absent.
    TPlistNode FindKey(TPlistNode dict, const QString& key, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    // The value node that follows the key, -1 when the key is absent.
    TPlistNode ValueOf(TPlistNode dict, const QString& key, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    // The value's text, def when the key is absent.
    QString StringOf(TPlistNode dict, const QString& key, const QString& def = QString()) const;
    // An integer value; def when the key is absent or its text is no number.
    qint64 IntegerOf(TPlistNode dict, const QString& key, qint64 def) const;
    // True when the key's value is the element true.
    bool BoolOf(TPlistNode dict, const QString& key) const;
    // Sets a key's value (its element and text), appending the pair when the
    // key is absent. Returns the value node.
    TPlistNode SetValue(TPlistNode dict, const QString& key, TKind kind, const QString& text = QString());
    void SetString(TPlistNode dict, const QString& key, const QString& text) { SetValue(dict, key, pkString, text); }
    void SetInteger(TPlistNode dict, const QString& key, qint64 value) { SetValue(dict, key, pkInteger, QString::number(value)); }
    void SetBool(TPlistNode dict, const QString& key, bool value) { SetValue(dict, key, value ? pkTrue : pkFalse); }
    // Removes the key and its value; nothing when absent.
    void RemoveKey(TPlistNode dict, const QString& key);

    // Number of nodes in the table (removed ones included), for diagnostics.
    size_t NodeTableSize() const { return m_nodes.size(); }

private:
    struct Node {
        QString Text;
        TPlistNode Parent = -1;
        TPlistNode First = -1;
        TPlistNode Last = -1;
        TPlistNode Prev = -1;
        TPlistNode Next = -1;
        int Count = 0;
        quint8 Kind = pkOther;
    };
    bool parse(QIODevice& device, qint64 sizeHint, QString& error);
    TPlistNode newNode(TKind kind, const QString& text);
    void link(TPlistNode parent, TPlistNode n);
    void write(QByteArray& out, TPlistNode n, int depth) const;
    void writeScalar(QByteArray& out, TPlistNode n) const;

    std::vector<Node> m_nodes;
    // Names of pkOther elements.
    QHash<TPlistNode, QString> m_otherNames;
    TPlistNode m_root = -1;
    QString m_rootVersion;
};

// The element name of a kind ("dict" …); empty for pkOther.
const char* PlistKindName(TPlistDocument::TKind kind);
// The kind of an element name; pkOther when the plist form does not name it.
TPlistDocument::TKind PlistKindOf(QStringView name);
