/*
 * Turns stored paths into node handles at load and points them at the copies on cloning; the list
 * versions apply the single-link ones entry by entry.
 */
#include "presentation/NodeLinks.h"

eng::Node* FindRelative(const eng::Node& from, std::string_view path) {
    const eng::Node* at = &from;
    // Strips three characters for "../" and two for a final "..". From Hand under Cow, "../Model"
    // climbs to Cow and leaves "Model" for Find; climbing past the root gives null.
    while (path == ".." || path.starts_with("../")) {
        at = at->parent();
        if (!at) return nullptr;
        path.remove_prefix(path.size() > 2 ? 3 : 2);
    }
    return at->Find(path);
}

bool ResolveLink(const eng::Node& from, NodeLink& link, std::string& error) {
    // Cleared first, so a failed or empty link does not keep an earlier node. An empty path counts
    // as success.
    link.node = nullptr;
    if (link.path.empty()) return true;
    eng::Node* n = FindRelative(from, link.path);
    if (!n) {
        error = "no node \"" + link.path + "\" from " + from.name();
        return false;
    }
    link.node = n;
    return true;
}

bool ResolveLinks(const eng::Node& from, std::vector<NodeLink>& links, std::string& error) {
    // Stops at the first failure, so error names that link and the later ones stay untouched.
    for (NodeLink& l : links)
        if (!ResolveLink(from, l, error)) return false;
    return true;
}

void RemapLink(NodeLink& link, const eng::Component::CloneMap& map) {
    eng::Component::Remap(link.node, map);
}

void RemapLinks(std::vector<NodeLink>& links, const eng::Component::CloneMap& map) {
    for (NodeLink& l : links) RemapLink(l, map);
}
