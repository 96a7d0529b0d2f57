#pragma once
// A web service's XML answer as a small element tree, read with
// QXmlStreamReader. Element and attribute names are kept in lower case
// without their namespace prefix ("ext:score" is "score"), so readers compare
// them without regard to case. Answers are outside input: a document type
// declaration (and with it every entity definition), an answer above the size
// limit or nested deeper than the depth limit is refused, and nothing is ever
// fetched or expanded.
#include "core/Errors.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <vector>

// An answer that could not be read; the message says why.
class EOnlineAnswer : public EMelomark {
public:
    using EMelomark::EMelomark;
};

struct TXmlElement {
    QString Name; // lower case, no prefix
    QList<QPair<QString, QString>> Attributes;
    QString Text; // the character data directly inside the element
    std::vector<TXmlElement> Children;

    // The attribute's value; def when absent.
    QString Attr(const QString& name, const QString& def = {}) const;
    bool HasAttr(const QString& name) const;
    // The first child of that name, nullptr when none.
    const TXmlElement* Child(const QString& name) const;
    // The text of the first child of that name; def when there is none.
    QString ChildText(const QString& name, const QString& def = {}) const;
};

constexpr qsizetype kMaxXmlAnswerBytes = 8 * 1024 * 1024;
constexpr int kMaxXmlDepth = 64;

// The document element of an answer. Raises EOnlineAnswer for text that is
// not well-formed XML, has a document type declaration, is larger than
// kMaxXmlAnswerBytes or nests deeper than kMaxXmlDepth.
TXmlElement ParseXmlAnswer(const QByteArray& answer);

// An integer read from text; def when the text is not one.
int TextToInt(const QString& text, int def);
