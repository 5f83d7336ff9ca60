// Scripts that do nothing. Stands in where no interpreter is wired, so
// clients are discovered and activated all the same.
#pragma once

#include "nexus/scripts/script_runner.h"

namespace aerolane::nexus {

class NullScriptRunner final : public ScriptRunner {
public:
    std::int32_t RunScript(Address /*script*/, ScriptBounds /*bounds*/) override { return 1; }
    void StopScriptsIn(ScriptBounds /*bounds*/) override {}
};

}  // namespace aerolane::nexus
