#include "engine/FunctionFile.h"

#include "engine/ScriptText.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <utility>

namespace tomelet {

namespace {

constexpr std::string_view HeaderMarker = "{Tomelet Function}";
constexpr std::string_view HeaderEnd = "{End}";

// One line of `bytes` from `position`, which moves past its break (CR, LF or CR LF).
std::string_view nextLine(std::string_view bytes, std::size_t& position) {
    const std::size_t end = std::min(bytes.find_first_of("\r\n", position), bytes.size());
    const std::string_view line = bytes.substr(position, end - position);
    position = end;
    if (position < bytes.size()) {
        const bool carriageReturn = bytes[position] == '\r';
        ++position;
        if (carriageReturn && position < bytes.size() && bytes[position] == '\n') ++position;
    }
    return line;
}

void readHeaderLine(std::string_view line, FunctionDefinition& definition) {
    const std::size_t equals = line.find('=');
    const std::string_view key =
        equals == std::string_view::npos ? std::string_view() : trimScript(line.substr(0, equals));
    const std::string_view value =
        trimScript(equals == std::string_view::npos ? line : line.substr(equals + 1));
    if (equalsIgnoreCase(key, "Language")) {
        definition.language = std::string(value);
        return;
    }
    if (!equalsIgnoreCase(key, "Param") || definition.parameterCount >= MaximumFunctionParameters)
        return;
    const std::size_t bar = value.find('|');
    FunctionParameter& parameter = definition.parameters[definition.parameterCount++];
    parameter.name = std::string(value.substr(0, bar));
    if (bar == std::string_view::npos) {
        parameter.kind = ArgumentKind::Text;
        return;
    }
    const std::string_view rest = value.substr(bar + 1);
    parameter.kind = functionParameterKind(rest.substr(0, rest.find('|')));
}

} // namespace

ArgumentKind functionParameterKind(std::string_view name) {
    static constexpr std::pair<std::string_view, ArgumentKind> Kinds[] = {
        {"Number", ArgumentKind::Number},     {"Mixed", ArgumentKind::Mixed},
        {"FileName", ArgumentKind::FileName}, {"Variable", ArgumentKind::Variable},
        {"DataFile", ArgumentKind::DataFile},
    };
    for (const auto& [kindName, kind] : Kinds)
        if (equalsIgnoreCase(name, kindName)) return kind;
    return ArgumentKind::Text;
}

FunctionDefinition parseFunctionFile(std::string_view bytes) {
    FunctionDefinition definition;
    std::size_t position = 0;
    const std::string_view first = nextLine(bytes, position);
    if (!equalsIgnoreCase(trimScript(first), HeaderMarker)) {
        position = 0;
    } else {
        while (position < bytes.size()) {
            const std::string_view line = nextLine(bytes, position);
            if (equalsIgnoreCase(trimScript(line), HeaderEnd)) break;
            readHeaderLine(line, definition);
        }
    }
    // The body keeps its lines as written; only the breaks become one kind.
    while (position < bytes.size()) {
        definition.body += nextLine(bytes, position);
        definition.body += "\r\n";
    }
    return definition;
}

} // namespace tomelet
