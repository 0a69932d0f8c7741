/*
 * Finds what the elements of an SVG drawing link to and checks that following those links stays
 * finite. LinksOf makes a graph in which each kept element points to its kept child elements and
 * to every element whose id its local href names; CheckLinks walks it depth first from node 0,
 * marking open elements to catch cycles and summing, on the way back, how many elements each draws
 * and how deep it nests.
 */
#include "formats/svg/svg_references.h"

#include <QHash>
#include <algorithm>

namespace platform::svg {

namespace {

// The local name of an attribute, lower case compared: "href", "xlink:href".
bool HasLocalName(QStringView qualifiedName, QLatin1StringView name)
{
    // lastIndexOf gives -1 without a colon, so the slice starts at 0: "xlink:href" and "href" both
    // become "href".
    return qualifiedName.sliced(qualifiedName.lastIndexOf(u':') + 1)
               .compare(name, Qt::CaseInsensitive) == 0;
}

QList<QList<int>> LinksOf(const Tree& tree)
{
    QHash<QStringView, QList<int>> byId;
    for (int index = 0; index < tree.nodes.size(); ++index) {
        if (!tree.isElement(index) || tree.nodes.at(index).dropped)
            continue;
        for (const QXmlStreamAttribute& attribute : tree.nodes.at(index).attributes) {
            const QStringView name = attribute.qualifiedName();
            // Several elements may share an id; a link to it then points to all of them.
            if (name == u"id" || name == u"xml:id")
                byId[attribute.value().trimmed()].append(index);
        }
    }
    QList<QList<int>> links(tree.nodes.size());
    for (int index = 0; index < tree.nodes.size(); ++index) {
        const Node& node = tree.nodes.at(index);
        if (!tree.isElement(index) || node.dropped)
            continue;
        for (int child : node.children)
            if (tree.isElement(child) && !tree.nodes.at(child).dropped)
                links[index].append(child);
        for (const QXmlStreamAttribute& attribute : node.attributes)
            if (IsLinkAttribute(attribute.qualifiedName()) && IsLocalLink(attribute.value()))
                links[index].append(byId.value(attribute.value().trimmed().sliced(1).trimmed()));
    }
    return links;
}

} // namespace

bool IsLinkAttribute(QStringView qualifiedName)
{
    return HasLocalName(qualifiedName, QLatin1StringView("href"));
}

bool IsLocalLink(QStringView link)
{
    return link.trimmed().startsWith(u'#');
}

bool StyleReachesOutside(QStringView css)
{
    if (css.contains(u'\\') || css.contains(QLatin1StringView("@import"), Qt::CaseInsensitive))
        return true;
    const QLatin1StringView url("url(");
    for (qsizetype at = css.indexOf(url, 0, Qt::CaseInsensitive); at >= 0;
         at = css.indexOf(url, at + url.size(), Qt::CaseInsensitive)) {
        // For url("#clip") the quote after "url(" is skipped, so the target starts with # and
        // stays inside the drawing.
        QStringView target = css.sliced(at + url.size()).trimmed();
        if (target.startsWith(u'"') || target.startsWith(u'\''))
            target = target.sliced(1);
        if (!target.startsWith(u'#'))
            return true;
    }
    return false;
}

// A depth-first walk over children and links with its own stack, so that
// neither a long chain of links nor a cycle can exhaust the real one.
QString CheckLinks(const Tree& tree)
{
    const QList<QList<int>> links = LinksOf(tree);
    enum State : char
    {
        Unseen,
        Open,
        Done
    };
    QList<State> state(tree.nodes.size(), Unseen);
    QList<qint64> drawn(tree.nodes.size(), 0);
    QList<int> depth(tree.nodes.size(), 0);
    struct Step
    {
        int node;
        qsizetype nextLink;
    };
    QList<Step> path{{0, 0}};
    state[0] = Open;
    while (!path.isEmpty()) {
        const int node = path.last().node;
        if (path.last().nextLink < links.at(node).size()) {
            const int target = links.at(node).at(path.last().nextLink++);
            // Open marks an element still on the path, so meeting it again is a cycle; Done ones
            // are already counted and only add their totals below.
            if (state.at(target) == Open)
                return QStringLiteral("The drawing refers to itself");
            if (state.at(target) == Unseen) {
                state[target] = Open;
                path.append({target, 0});
            }
            continue;
        }
        // Totals add up per path: an element with a child drawing 3 and a link to a group drawing
        // 3 draws 1 + 3 + 3 = 7.
        drawn[node] = 1;
        for (int target : links.at(node)) {
            drawn[node] += drawn.at(target);
            depth[node] = std::max(depth.at(node), depth.at(target));
        }
        // One more than the deepest target, so an element with no links has depth 1.
        ++depth[node];
        if (depth.at(node) > MaxDepth)
            return QStringLiteral("The drawing is nested too deeply");
        if (drawn.at(node) > MaxDrawnElements)
            return QStringLiteral("The drawing is too large");
        state[node] = Done;
        path.removeLast();
    }
    return {};
}

} // namespace platform::svg
