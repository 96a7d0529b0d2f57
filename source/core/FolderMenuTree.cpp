/*
 * Turns a flat folder list into menu entries, nesting long lists under groups of names that begin
 * alike. Up to 20 folders stay flat; beyond that, a first pass counts shared prefixes and a second
 * places each folder, creating groups on demand. The tree grows as an indexed node list and is
 * copied into nested entries at the end. Nothing is sorted: entries keep the input order, and a
 * group stands where its first member came.
 */
#include "core/FolderMenuTree.h"

#include <QHash>
#include <QMap>

#include <vector>

namespace menufill {

// Menus take a single & as a shortcut mark, so "R&B" becomes "R&&B" to show one &.
QString MenuEscape(const QString& text)
{
    QString r = text;
    r.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return r;
}

namespace {

// The folder tree while it is built: groups and folders by index, so that
// adding entries never moves the ones already placed.
struct TBuildNode {
    TMenuEntry Entry;
    std::vector<int> Kids;
};

// Recursion ends because a child is always added after its parent and so has a higher index.
TMenuEntry Materialize(const std::vector<TBuildNode>& nodes, int index)
{
    TMenuEntry e = nodes[size_t(index)].Entry;
    for (int k : nodes[size_t(index)].Kids)
        e.Children << Materialize(nodes, k);
    return e;
}

} // namespace

QList<TMenuEntry> BuildFolderEntries(const QList<TFolderItem>& folders)
{
    std::vector<TBuildNode> nodes(1); // 0 is the menu entry itself
    auto addNode = [&nodes](int parent, TMenuEntry e) {
        nodes.push_back(TBuildNode{std::move(e), {}});
        const int index = int(nodes.size()) - 1;
        nodes[size_t(parent)].Kids.push_back(index);
        return index;
    };
    auto folderEntry = [](const TFolderItem& f) {
        TMenuEntry e;
        e.Caption = MenuEscape(f.Name);
        e.Tag = f.ID;
        e.Image = 8;
        return e;
    };
    if (folders.size() <= 20) {
        for (const TFolderItem& f : folders)
            addNode(0, folderEntry(f));
        return Materialize(nodes, 0).Children;
    }
    // How many folders share each leading text (1 to 6 characters, without case).
    QHash<QString, int> shared;
    for (const TFolderItem& f : folders) {
        const QString lower = f.Name.toLower();
        for (int len = 1; len <= 6 && len <= lower.size(); ++len)
            ++shared[lower.left(len)];
    }
    // Without the length check, left() would return the whole short name and give its count
    // instead of 0.
    auto sharing = [&shared](const QString& lower, int len) { return len > lower.size() ? 0 : shared.value(lower.left(len)); };
    QMap<QString, int> groups; // lower-case prefix -> node
    for (const TFolderItem& f : folders) {
        const QString lower = f.Name.toLower();
        if (lower.isEmpty() || sharing(lower, 1) <= 2) {
            addNode(0, folderEntry(f));
            continue;
        }
        int parent = -1;
        for (int len = 5; len >= 1 && parent < 0; --len)
            if (len <= lower.size())
                parent = groups.value(lower.left(len), -1);
        // Up to 30 names on one first letter form a single level, so the group found is final;
        // larger sets are walked again from the top.
        if (parent < 0 || sharing(lower, 1) > 30) {
            parent = 0;
            for (int len = 1; len <= 5 && len <= lower.size(); ++len) {
                const int count = sharing(lower, len);
                if (count <= 2)
                    break;
                const QString prefix = lower.left(len);
                int group = groups.value(prefix, -1);
                // A prefix whose names all share the next character too gets no group, as it would
                // hold just one subgroup; the first letter is exempt.
                if (group < 0 && (len == 1 || count != sharing(lower, len + 1))) {
                    TMenuEntry g;
                    // The caption takes the letter case of the first folder to reach the group.
                    g.Caption = MenuEscape(f.Name.left(len));
                    g.Tag = -1;
                    g.Image = 8;
                    group = addNode(parent, g);
                    groups.insert(prefix, group);
                }
                if (group >= 0)
                    parent = group;
                // With 40 names on "b" and 12 on "ba", the walk passes "b" and stops at "ba".
                if (count < 31)
                    break;
            }
        }
        addNode(parent, folderEntry(f));
    }
    return Materialize(nodes, 0).Children;
}

} // namespace menufill
