#pragma once
// Maps stored component type names to factories and field readers, so that
// assets can name components and their stored values. Registration is
// explicit (RegisterEngineComponents and the game's own list): static
// initialisers in a static library are dropped by the linker.

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace eng {

class ComponentRegistry {
  public:
    // Reads one stored field into the component; on failure returns false and fills `error`.
    using FieldReader =
        std::function<bool(Component&, const nlohmann::json& value, std::string& error)>;
    // Writes one field back out (asset tools, round trips).
    using FieldWriter = std::function<nlohmann::json(const Component&)>;

    struct Field {
        FieldReader read;
        FieldWriter write;
    };
    struct TypeInfo {
        std::string name;
        std::function<std::unique_ptr<Component>()> make;
        std::map<std::string, Field, std::less<>> fields;

        // Binds a data member; the JSON value must convert to the member's type.
        template <class T, class F>
        TypeInfo& Member(const std::string& key, F T::*member) {
            fields[key] =
                Field{[member](Component& c, const nlohmann::json& v, std::string& error) {
                          try {
                              static_cast<T&>(c).*member = v.get<F>();
                              return true;
                          } catch (const nlohmann::json::exception& e) {
                              error = e.what();
                              return false;
                          }
                      },
                      [member](const Component& c) {
                          return nlohmann::json(static_cast<const T&>(c).*member);
                      }};
            return *this;
        }
        // A field read through a custom function (setters, enums, references).
        TypeInfo& Custom(const std::string& key, FieldReader read, FieldWriter write = nullptr) {
            fields[key] = Field{std::move(read), std::move(write)};
            return *this;
        }
        TypeInfo& Custom(const std::string& key, Field field) {
            fields[key] = std::move(field);
            return *this;
        }
    };

    static ComponentRegistry& Get();

    template <class T>
    TypeInfo& Register() {
        auto& info = types_[std::string(T::StaticTypeName())];
        info.name = std::string(T::StaticTypeName());
        info.make = [] { return std::make_unique<T>(); };
        return info;
    }
    const TypeInfo* Find(std::string_view name) const;
    std::unique_ptr<Component> Create(std::string_view name) const;
    const std::map<std::string, TypeInfo, std::less<>>& types() const { return types_; }

  private:
    std::map<std::string, TypeInfo, std::less<>> types_;
};

}  // namespace eng
