#pragma once
// Node references stored in the world asset as paths relative to the
// component's node ("../Cow/Model" climbs one level first). They resolve
// when the asset loads, so a typo fails the load with the path in the
// message, and follow the copy when the asset is instantiated.

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"

struct NodeLink {
    std::string path;  // "" for none
    eng::Handle<eng::Node> node;

    eng::Node* Get() const { return node.Get(); }
};

// `path` from `from`; each leading ".." segment goes up one parent.
eng::Node* FindRelative(const eng::Node& from, std::string_view path);

// False with `error` naming the path when a non-empty path finds nothing.
bool ResolveLink(const eng::Node& from, NodeLink& link, std::string& error);
bool ResolveLinks(const eng::Node& from, std::vector<NodeLink>& links, std::string& error);
void RemapLink(NodeLink& link, const eng::Component::CloneMap& map);
void RemapLinks(std::vector<NodeLink>& links, const eng::Component::CloneMap& map);

// Registry fields for a link (a string) and a list of links (strings).
template <class T>
void LinkField(eng::ComponentRegistry::TypeInfo& info, const std::string& key,
               NodeLink T::*member) {
    info.Custom(
        key,
        [member](eng::Component& c, const nlohmann::json& v, std::string& error) {
            if (!v.is_string()) {
                error = "expected a node path";
                return false;
            }
            (static_cast<T&>(c).*member).path = v.get<std::string>();
            return true;
        },
        [member](const eng::Component& c) {
            return nlohmann::json((static_cast<const T&>(c).*member).path);
        });
}

template <class T>
void LinkListField(eng::ComponentRegistry::TypeInfo& info, const std::string& key,
                   std::vector<NodeLink> T::*member) {
    info.Custom(
        key,
        [member](eng::Component& c, const nlohmann::json& v, std::string& error) {
            if (!v.is_array()) {
                error = "expected a list of node paths";
                return false;
            }
            auto& list = static_cast<T&>(c).*member;
            list.clear();
            for (const auto& e : v) {
                if (!e.is_string()) {
                    error = "expected a list of node paths";
                    return false;
                }
                list.push_back(NodeLink{e.get<std::string>(), {}});
            }
            return true;
        },
        [member](const eng::Component& c) {
            nlohmann::json out = nlohmann::json::array();
            for (const NodeLink& l : static_cast<const T&>(c).*member) out.push_back(l.path);
            return out;
        });
}
