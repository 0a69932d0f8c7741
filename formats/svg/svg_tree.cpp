/*
 * Parses a drawing's XML into a flat list of nodes (elements and text runs linked by child
 * indices) and writes such a list back out as a document. ParseTree walks the reader's tokens and
 * keeps the path of open elements. It charges every element and text run against the shared Budget
 * and refuses the whole drawing on a depth or budget overrun. Everything other than elements and
 * text is skipped. Between the two calls a caller may mark nodes dropped, and WriteTree, which
 * starts at nodes[0] and so expects a tree that parsed, leaves them out with everything beneath
 * them.
 */
#include "formats/svg/svg_tree.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace platform::svg {

namespace {

// The refused tree has no nodes, so a false ok() always comes with empty nodes.
Tree Refused(const QString& why)
{
    Tree tree;
    tree.error = why;
    return tree;
}

// The name, plus each attribute's qualified name and value: <rect width="10"> costs 4 + 5 + 2 = 11
// characters.
qsizetype CharactersOf(const Node& node)
{
    qsizetype characters = node.name.size();
    for (const QXmlStreamAttribute& attribute : node.attributes)
        characters += attribute.qualifiedName().size() + attribute.value().size();
    return characters;
}

// The element the reader stands on. Namespace processing is off, as in the
// renderer, so prefixes are kept as written and declarations are attributes;
// should the reader report declarations apart, they are put back.
Node ElementAt(const QXmlStreamReader& reader)
{
    Node node;
    node.name = reader.qualifiedName().toString();
    node.attributes = reader.attributes();
    for (const QXmlStreamNamespaceDeclaration& declaration : reader.namespaceDeclarations()) {
        const QString prefix = declaration.prefix().toString();
        // An empty prefix is the default namespace, written back as plain xmlns; any other becomes
        // xmlns:prefix.
        node.attributes.append(prefix.isEmpty() ? QStringLiteral("xmlns") : "xmlns:" + prefix,
                               declaration.namespaceUri().toString());
    }
    return node;
}

// Children are only reached through their parent, so returning on a dropped node leaves out its
// whole subtree; text goes through writeCharacters, which escapes it.
void WriteNode(QXmlStreamWriter& writer, const Tree& tree, int index)
{
    const Node& node = tree.nodes.at(index);
    if (node.dropped)
        return;
    if (node.name.isEmpty()) {
        writer.writeCharacters(node.text);
        return;
    }
    writer.writeStartElement(node.name);
    for (const QXmlStreamAttribute& attribute : node.attributes)
        writer.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
    for (int child : node.children)
        WriteNode(writer, tree, child);
    writer.writeEndElement();
}

} // namespace

QStringView Tree::localName(int index) const
{
    const QStringView name = nodes.at(index).name;
    // lastIndexOf gives -1 when there is no prefix, so the slice starts at 0: "svg:rect" gives
    // "rect", "rect" stays "rect", and a text node gives an empty view.
    return name.sliced(name.lastIndexOf(u':') + 1);
}

Tree ParseTree(const QByteArray& bytes, Budget& budget)
{
    const QString tooLarge = QStringLiteral("The drawing is too large");
    QXmlStreamReader reader(bytes);
    reader.setNamespaceProcessing(false);
    Tree tree;
    QList<int> open; // the path from the root to the current element
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            // open holds the ancestors, so with MaxDepth 256 an element with 256 open ancestors is
            // refused before it is added.
            if (open.size() >= MaxDepth)
                return Refused(QStringLiteral("The drawing is nested too deeply"));
            Node node = ElementAt(reader);
            // The characters are charged first, then both counters are checked, so an overrun in
            // either one refuses.
            budget.characters -= CharactersOf(node);
            if (--budget.elements < 0 || budget.characters < 0)
                return Refused(tooLarge);
            // The root is the first element appended, which keeps it at index 0, because text
            // outside it is skipped and nothing else becomes a node.
            const int index = int(tree.nodes.size());
            if (!open.isEmpty())
                tree.nodes[open.last()].children.append(index);
            tree.nodes.append(std::move(node));
            open.append(index);
            break;
        }
        case QXmlStreamReader::EndElement:
            open.removeLast();
            break;
        case QXmlStreamReader::Characters: {
            if (open.isEmpty())
                break; // white space around the root
            budget.characters -= reader.text().size();
            if (budget.characters < 0)
                return Refused(tooLarge);
            const int parent = open.last();
            const QList<int>& siblings = tree.nodes.at(parent).children;
            // Consecutive character tokens join into one text node; a new one starts only when the
            // parent has no children yet or its last child is an element.
            if (siblings.isEmpty() || tree.isElement(siblings.last())) {
                const int index = int(tree.nodes.size());
                tree.nodes.append(Node());
                tree.nodes[parent].children.append(index);
            }
            tree.nodes[tree.nodes.at(parent).children.last()].text += reader.text();
            break;
        }
        default: // document type, comment, processing instruction, unresolved entity
            break;
        }
    }
    // A reader error, including input cut short, discards every node parsed so far.
    if (reader.hasError())
        return Refused(reader.errorString());
    if (tree.nodes.isEmpty())
        return Refused(QStringLiteral("The drawing has no element"));
    return tree;
}

QByteArray WriteTree(const Tree& tree)
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.writeStartDocument();
    // Node 0 is the root; the writer's default output is UTF-8.
    WriteNode(writer, tree, 0);
    writer.writeEndDocument();
    return bytes;
}

} // namespace platform::svg
