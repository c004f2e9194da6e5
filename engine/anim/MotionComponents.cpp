/*
 * Ties JSON fields of the animation, particle and physics components to their C++ members. The
 * small templates take a pointer to member and attach a setter and a getter for one key to a
 * type's registry entry. RegisterMotionComponents then registers each component type and lists its
 * fields through them. Fields that need more than a plain copy, such as the controller and the
 * break force, get their own pair of lambdas.
 */
#include "engine/anim/MotionComponents.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Physics.h"
#include "engine/assets/AssetValues.h"
#include "engine/scene/ComponentRegistry.h"

namespace eng {
namespace {

using json = nlohmann::json;
using Info = ComponentRegistry::TypeInfo;

template <class T>
void Float(Info& info, const char* key, float T::*m) {
    info.Custom(key, NumberField(m));
}

// The setter checks the type before it writes, so a rejected value leaves the member as it was.
// Numbers such as 0 and 1 are refused. The casts are unchecked: T must be the registered component
// type or one of its bases.
template <class T>
void Bool(Info& info, const char* key, bool T::*m) {
    info.Custom(
        key,
        [m](Component& c, const json& v, std::string& e) {
            if (!v.is_boolean()) {
                e = "expected true or false";
                return false;
            }
            static_cast<T&>(c).*m = v.get<bool>();
            return true;
        },
        [m](const Component& c) { return json(static_cast<const T&>(c).*m); });
}

// The limits are long long so that one helper serves signed and unsigned members, including the
// full 32-bit range. They must fit I, because the value is narrowed to it after the check.
template <class T, class I>
void Int(Info& info, const char* key, I T::*m, long long lo, long long hi) {
    info.Custom(
        key,
        [m, lo, hi](Component& c, const json& v, std::string& e) {
            // The type test comes first, since get on a string would throw. A number written as
            // 3.0 is a float to the JSON library and is refused.
            if (!v.is_number_integer() || v.get<long long>() < lo || v.get<long long>() > hi) {
                e = "expected a whole number from " + std::to_string(lo) + " to " +
                    std::to_string(hi);
                return false;
            }
            static_cast<T&>(c).*m = static_cast<I>(v.get<long long>());
            return true;
        },
        [m](const Component& c) { return json(static_cast<const T&>(c).*m); });
}

template <class T, int N>
void Vec(Info& info, const char* key, glm::vec<N, float> T::*m) {
    info.Custom(key, VectorField(m));
}

template <class T>
void Color(Info& info, const char* key, glm::vec4 T::*m) {
    info.Custom(key, ColorField(m));
}

template <class T>
void String(Info& info, const char* key, std::string T::*m) {
    info.Custom(
        key,
        [m](Component& c, const json& v, std::string& e) {
            if (!v.is_string()) {
                e = "expected a string";
                return false;
            }
            static_cast<T&>(c).*m = v.get<std::string>();
            return true;
        },
        [m](const Component& c) { return json(static_cast<const T&>(c).*m); });
}

}  // namespace

void RegisterMotionComponents() {
    auto& reg = ComponentRegistry::Get();
    {
        Info& r = reg.Register<Animator>();
        // Takes three forms: an empty string removes the controller, other strings are content
        // paths, and an object is a controller written in place.
        r.Custom(
            "controller",
            [](Component& c, const json& v, std::string& e) {
                auto& a = static_cast<Animator&>(c);
                // Tested before the general string case, so that an empty string clears the
                // controller and is not loaded as a path.
                if (v.is_string() && v.get<std::string>().empty()) {
                    a.SetController(nullptr);
                    return true;
                }
                if (v.is_string()) return a.SetControllerPath(v.get<std::string>(), &e);
                if (v.is_object()) {
                    std::string why;
                    // Parsed directly without the path cache, so each inline object yields a
                    // controller of its own. The reason is collected separately to be prefixed, as
                    // in "controller /layers: missing".
                    auto ctl = AnimatorController::FromJson(v, "inline", why);
                    if (!ctl) {
                        e = "controller " + why;
                        return false;
                    }
                    a.SetController(std::move(ctl));
                    return true;
                }
                e = "expected a controller path or object";
                return false;
            },
            [](const Component& c) {
                // Yields the path alone; the content of an inline controller is not written out.
                return json(static_cast<const Animator&>(c).controllerPath());
            });
        Float<Animator>(r, "speed", &Animator::speed);
    }
    {
        Info& r = reg.Register<ParticleSystem>();
        using P = ParticleSystem;
        Float<P>(r, "duration", &P::duration);
        Bool<P>(r, "loop", &P::loop);
        Bool<P>(r, "playOnAwake", &P::playOnAwake);
        Float<P>(r, "startLifetime", &P::startLifetime);
        Float<P>(r, "startSpeed", &P::startSpeed);
        Float<P>(r, "startSize", &P::startSize);
        Float<P>(r, "endSize", &P::endSize);
        Color<P>(r, "startColor", &P::startColor);
        Color<P>(r, "endColor", &P::endColor);
        Float<P>(r, "rateOverTime", &P::rateOverTime);
        Int<P>(r, "burst", &P::burst, 0, 100000);
        Int<P>(r, "maxParticles", &P::maxParticles, 0, 100000);
        Vec<P, 3>(r, "direction", &P::direction);
        Float<P>(r, "spread", &P::spread);
        Float<P>(r, "gravity", &P::gravity);
        Bool<P>(r, "worldSpace", &P::worldSpace);
        String<P>(r, "sprite", &P::sprite);
        // Spans the unsigned 32-bit range. A seed of 0 makes ParticleSystem::Play take one from
        // its shared sequence.
        Int<P>(r, "seed", &P::seed, 0, 0xffffffffLL);
    }
    {
        Info& r = reg.Register<Rigidbody>();
        Float<Rigidbody>(r, "mass", &Rigidbody::mass);
        Float<Rigidbody>(r, "drag", &Rigidbody::drag);
        Float<Rigidbody>(r, "angularDrag", &Rigidbody::angularDrag);
        Bool<Rigidbody>(r, "useGravity", &Rigidbody::useGravity);
        Bool<Rigidbody>(r, "isKinematic", &Rigidbody::isKinematic);
        Vec<Rigidbody, 3>(r, "velocity", &Rigidbody::velocity);
        Vec<Rigidbody, 3>(r, "angularVelocity", &Rigidbody::angularVelocity);
    }
    {
        Info& r = reg.Register<SphereCollider>();
        Vec<SphereCollider, 3>(r, "center", &SphereCollider::center);
        Float<SphereCollider>(r, "radius", &SphereCollider::radius);
        // The member belongs to the base class, so the helper is instantiated for Collider and its
        // casts stop there.
        Bool<Collider>(r, "isTrigger", &Collider::isTrigger);
    }
    {
        Info& r = reg.Register<BoxCollider>();
        Vec<BoxCollider, 3>(r, "center", &BoxCollider::center);
        Vec<BoxCollider, 3>(r, "size", &BoxCollider::size);
        Bool<Collider>(r, "isTrigger", &Collider::isTrigger);
    }
    {
        Info& r = reg.Register<Joint>();
        // Only the path text is stored under this key; no body is looked up here.
        String<Joint>(r, "connectedBody", &Joint::connectedBodyPath);
        Vec<Joint, 3>(r, "anchor", &Joint::anchor);
        Vec<Joint, 3>(r, "axis", &Joint::axis);
        // JSON has no literal for infinity, so an unbreakable joint is written as the string
        // "Infinity". Other values go through ReadNumber.
        r.Custom(
            "breakForce",
            [](Component& c, const json& v, std::string& e) {
                if (v.is_string() && v.get<std::string>() == "Infinity") {
                    static_cast<Joint&>(c).breakForce = std::numeric_limits<float>::infinity();
                    return true;
                }
                return ReadNumber(v, static_cast<Joint&>(c).breakForce, e);
            },
            [](const Component& c) {
                const float f = static_cast<const Joint&>(c).breakForce;
                // The JSON library would serialise an infinite number as null, which the setter's
                // string test would not recognise.
                return std::isinf(f) ? json("Infinity") : json(f);
            });
    }
}

}  // namespace eng
