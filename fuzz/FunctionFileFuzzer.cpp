#include "engine/FunctionFile.h"
#include "engine/ScriptText.h"
#include "platform/CodePage.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Any bytes read as a function without a fault: at most nine parameters, and a body that,
// read again as a file of its own, is itself (its breaks are all CR LF already) unless it
// happens to start with the header line.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const tomelet::FunctionDefinition function = tomelet::parseFunctionFile(bytes);
    if (function.parameterCount > tomelet::MaximumFunctionParameters) __builtin_trap();
    const std::string_view body = function.body;
    const std::string_view firstLine = body.substr(0, body.find_first_of("\r\n"));
    if (tomelet::equalsIgnoreCase(tomelet::trimScript(firstLine), "{Tomelet Function}")) return 0;
    const tomelet::FunctionDefinition again = tomelet::parseFunctionFile(body);
    if (again.body != function.body || again.parameterCount != 0) __builtin_trap();
    return 0;
}
