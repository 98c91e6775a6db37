#include "engine/ScriptLanguage.h"
#include "platform/DynamicLibrary.h"
#include "platform/ProgramModules.h"

namespace tomelet {

namespace {

constexpr const char* ModuleName = "libtomelet-javascript.so";

std::string modulePath() {
    return findProgramModule(ModuleName);
}

} // namespace

ScriptLanguageEngine* loadScriptLanguageEngine(std::string& error) {
    // Both live as long as the process: the engine must not be torn down after the
    // application object it may rely on, which goes first.
    static DynamicLibrary* module = nullptr;
    static ScriptLanguageEngine* engine = nullptr;
    static std::string failure;
    if (engine || !failure.empty()) {
        error = failure;
        return engine;
    }
    module = new DynamicLibrary(modulePath());
    const auto create = module->loaded() ? reinterpret_cast<CreateScriptLanguageEngineFunction>(
                                               module->symbol(CreateScriptLanguageEngineSymbol))
                                         : nullptr;
    if (!create) {
        failure = "Functions in a script language cannot run: " +
                  (module->loaded() ? std::string("the module has no engine.") : module->error());
        error = failure;
        return nullptr;
    }
    engine = create();
    return engine;
}

} // namespace tomelet
