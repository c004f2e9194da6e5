#include "engine/anim/MotionComponents.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Physics.h"
#include "engine/scene/ComponentRegistry.h"

namespace eng {
namespace {

using json = nlohmann::json;
using Info = ComponentRegistry::TypeInfo;

bool ReadFloat(const json& v, float& out, std::string& error) {
    if (!v.is_number()) {
        error = "expected a number";
        return false;
    }
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::abs(d) > 3.0e38) {
        error = "number out of range";
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

template <int N>
bool ReadVec(const json& v, glm::vec<N, float>& out, std::string& error) {
    static const char* kShape[] = {"", "", "expected [x, y]", "expected [x, y, z]",
                                   "expected [x, y, z, w]"};
    if (!v.is_array() || v.size() != N) {
        error = kShape[N];
        return false;
    }
    glm::vec<N, float> r;
    for (int i = 0; i < N; ++i)
        if (!ReadFloat(v[i], r[i], error)) return false;
    out = r;
    return true;
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// [r, g, b], [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
bool ReadColor(const json& v, glm::vec4& out, std::string& error) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            glm::vec4 c(1.0f);
            bool ok = true;
            for (size_t k = 0; k < (s.size() - 1) / 2; ++k) {
                const int hi = Hex(s[1 + 2 * k]), lo = Hex(s[2 + 2 * k]);
                if (hi < 0 || lo < 0) ok = false;
                c[int(k)] = float(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                out = c;
                return true;
            }
        }
        error = "expected #RRGGBB or #RRGGBBAA";
        return false;
    }
    if (v.is_array() && v.size() == 3) {
        glm::vec3 c;
        if (!ReadVec<3>(v, c, error)) return false;
        out = glm::vec4(c, 1.0f);
        return true;
    }
    if (v.is_array() && v.size() == 4) return ReadVec<4>(v, out, error);
    error = "expected a colour [r, g, b, a]";
    return false;
}

template <int N>
json WriteVec(const glm::vec<N, float>& v) {
    json a = json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
}

template <class T>
void Float(Info& info, const char* key, float T::*m) {
    info.Custom(
        key,
        [m](Component& c, const json& v, std::string& e) {
            return ReadFloat(v, static_cast<T&>(c).*m, e);
        },
        [m](const Component& c) { return json(static_cast<const T&>(c).*m); });
}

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

template <class T, class I>
void Int(Info& info, const char* key, I T::*m, long long lo, long long hi) {
    info.Custom(
        key,
        [m, lo, hi](Component& c, const json& v, std::string& e) {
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
    info.Custom(
        key,
        [m](Component& c, const json& v, std::string& e) {
            return ReadVec<N>(v, static_cast<T&>(c).*m, e);
        },
        [m](const Component& c) { return WriteVec<N>(static_cast<const T&>(c).*m); });
}

template <class T>
void Color(Info& info, const char* key, glm::vec4 T::*m) {
    info.Custom(
        key,
        [m](Component& c, const json& v, std::string& e) {
            return ReadColor(v, static_cast<T&>(c).*m, e);
        },
        [m](const Component& c) { return WriteVec<4>(static_cast<const T&>(c).*m); });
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
        r.Custom(
            "controller",
            [](Component& c, const json& v, std::string& e) {
                auto& a = static_cast<Animator&>(c);
                if (v.is_string() && v.get<std::string>().empty()) {
                    a.SetController(nullptr);
                    return true;
                }
                if (v.is_string()) return a.SetControllerPath(v.get<std::string>(), &e);
                if (v.is_object()) {
                    std::string why;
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
        String<Joint>(r, "connectedBody", &Joint::connectedBodyPath);
        Vec<Joint, 3>(r, "anchor", &Joint::anchor);
        Vec<Joint, 3>(r, "axis", &Joint::axis);
        r.Custom(
            "breakForce",
            [](Component& c, const json& v, std::string& e) {
                if (v.is_string() && v.get<std::string>() == "Infinity") {
                    static_cast<Joint&>(c).breakForce = std::numeric_limits<float>::infinity();
                    return true;
                }
                return ReadFloat(v, static_cast<Joint&>(c).breakForce, e);
            },
            [](const Component& c) {
                const float f = static_cast<const Joint&>(c).breakForce;
                return std::isinf(f) ? json("Infinity") : json(f);
            });
    }
}

}  // namespace eng
