#include "engine/ScriptLanguage.h"
#include "platform/ProgramModuleEntry.h"

namespace tomelet {

ScriptLanguageEngine* loadScriptLanguageEngine(std::string& error) {
    // Lives as long as the process: the engine must not be torn down after the application
    // object it may rely on, which goes first.
    static ScriptLanguageEngine* engine = nullptr;
    static std::string failure;
    if (engine || !failure.empty()) {
        error = failure;
        return engine;
    }
    std::string reason;
    const auto create = reinterpret_cast<CreateScriptLanguageEngineFunction>(
        programModuleEntry("libtomelet-javascript.so", CreateScriptLanguageEngineSymbol, reason));
    if (!create) {
        failure = "Functions in a script language cannot run: " + reason;
        error = failure;
        return nullptr;
    }
    engine = create();
    return engine;
}

} // namespace tomelet
