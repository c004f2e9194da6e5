#pragma once
// Misuse checks. A misuse is a call the engine cannot honour: moving a node
// under its own descendant, reading through an empty handle, destroying what
// is already gone. Each check names what to do instead. The line is logged as
// an error; development builds (COWBELL_ABORT_ON_MISUSE, the dev preset) then
// stop on the spot so that the mistake shows where it was made, and release
// builds return to the caller, which carries on as if nothing was asked.
//
//   if (!ENG_CHECK(!newParent->IsChildOf(this), "detach the descendant first")) return;

#include <string_view>

namespace eng {

// Logs "<instead> (failed: <condition> at <file>:<line>)"; aborts when misuse aborts.
void ReportMisuse(std::string_view condition, std::string_view instead, const char* file, int line);

// True in builds where a misuse stops the program.
bool MisuseAborts();

}  // namespace eng

// Evaluates to the condition, so that the caller can bail out after a report.
#define ENG_CHECK(cond, instead)    \
    (static_cast<bool>(cond) ? true \
                             : (::eng::ReportMisuse(#cond, (instead), __FILE__, __LINE__), false))
