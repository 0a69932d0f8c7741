#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QXmlStreamAttributes>

namespace platform::svg {

// What one screening may still spend, shared by a drawing and the drawings
// embedded in it, so that nesting cannot multiply the limits.
struct Budget
{
    qint64 characters; // text and attribute values, after entity expansion
    int elements;
};

// An element of a parsed drawing, or a run of its text when name is empty.
struct Node
{
    QString name; // qualified, as written
    QString text;
    QXmlStreamAttributes attributes; // namespace declarations included
    QList<int> children;             // indices into Tree::nodes
    bool dropped = false;            // left out when the drawing is written
};

// A drawing as elements and text only: no document type, entity, comment or
// processing instruction survives the parse. nodes[0] is the root element.
struct Tree
{
    QList<Node> nodes;
    QString error; // why the bytes were refused; nodes is then empty

    bool ok() const { return error.isEmpty(); }
    bool isElement(int index) const { return !nodes.at(index).name.isEmpty(); }
    // The name without its prefix, as it is compared.
    QStringView localName(int index) const;
};

// Elements nested deeper are refused: drawing recurses once a level.
inline constexpr int MaxDepth = 256;

// Parses the XML of a drawing. Internal entities are expanded by the parser
// within its own limit and count against the budget; external ones are never
// read. Refuses what is not well-formed or exceeds the budget or MaxDepth.
Tree ParseTree(const QByteArray& bytes, Budget& budget);

// The drawing written back as a standalone UTF-8 document, dropped nodes left out.
QByteArray WriteTree(const Tree& tree);

} // namespace platform::svg
