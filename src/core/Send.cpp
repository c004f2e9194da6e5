/*
 * Builds the one error line logged for a failed argument read, with the message kind in delivery
 * and the type names demangled where possible.
 */
#include "core/Send.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/log/Log.h"

namespace {
std::string Readable(const char* mangled) {
    int status = 0;
    // The demangler returns a malloc'd buffer, so it is released with std::free.
    std::unique_ptr<char, void (*)(void*)> out(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(mangled);
}
}  // namespace

namespace bus_detail {
void ReportBadArg(size_t index, const char* wanted, const std::type_info* found) {
    // HasInstance comes first because Instance() would create a bus just to report on it.
    std::string kind = Send::HasInstance() && Send::Instance().InDelivery()
                           ? SendTypeName(Send::Instance().CurrentKind())
                           : "(no delivery)";
    std::string msg = "message " + kind + ": argument [" + std::to_string(index) + "] should be " +
                      Readable(wanted) + ", found " +
                      (found ? Readable(found->name()) : std::string("nothing (array too short)"));
    eng::Log::Error(msg);
}
}  // namespace bus_detail
