// The callbacks plug-ins call. Each is the player's own code running inside a call into a
// plug-in: a crash there is the player's, and nothing the player throws may cross into the
// plug-in's C frames.

#include "engine/PlugInCallbacks.h"

#include "engine/ActionEval.h"
#include "engine/PlugInHost.h"
#include "engine/PlugIns.h"
#include "engine/ScriptHost.h"
#include "engine/ScriptLineKind.h"
#include "engine/VariableExpansion.h"
#include "engine/VariableStore.h"
#include "package/Package.h"
#include "platform/CodePage.h"
#include "platform/ForeignCall.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>

namespace tomelet {
namespace {

// The text of the runtime-version macro, given back whole when a plug-in asks for the version.
constexpr std::string_view RuntimeVersion = TOMELET_RUNTIME_VERSION;

// Runs `work` on the current PlugIns and returns its result; with no current PlugIns, or when
// `work` throws a std::exception, it returns `failed`, so such an exception ends here and does not
// unwind through the plug-in's C frames. The type of `failed` is whatever `work` returns, so each
// callback's fallback fits its C return type: false becomes 0 for the unsigned char answers.
template <typename Work>
auto onPlayerSide(Work&& work, decltype(work(std::declval<PlugIns&>())) failed) {
    const OwnCodeScope own;
    try {
        if (PlugIns* plugIns = PlugIns::current()) return work(*plugIns);
    } catch (const std::exception&) {
    }
    return failed;
}

void addAction(std::int32_t id, const char* name, const char*, const unsigned char* kinds,
               std::int32_t highestIndex, std::int32_t count) {
    // The void callbacks return true from their lambdas only so that onPlayerSide has a value type
    // to fall back on; the result is thrown away.
    onPlayerSide(
        [&](PlugIns& plugIns) {
            plugIns.addAction(id, name, kinds, highestIndex, count);
            return true;
        },
        false);
}

// Fills the table's reserved slot: it accepts its two arguments and does nothing.
void reserved(std::int32_t, std::int32_t) {}

void getVar(const char* name, char** value) {
    onPlayerSide(
        [&](PlugIns& plugIns) {
            plugIns.getVariable(name, value);
            return true;
        },
        false);
}

void setVar(const char* name, const char* value) {
    onPlayerSide(
        [&](PlugIns& plugIns) {
            plugIns.setVariable(name, value);
            return true;
        },
        false);
}

void runScript(const char* script) {
    onPlayerSide(
        [&](PlugIns& plugIns) {
            plugIns.runScript(script);
            return true;
        },
        false);
}

// Nonzero only when the request was answered; otherwise the plug-in's *text is left as it was
// passed.
unsigned char interfaceAccess(std::int32_t code, char** text) {
    return onPlayerSide([&](PlugIns& plugIns) { return plugIns.interfaceAccess(code, text); },
                        false);
}

// On success *descriptor holds a read-only descriptor, and closing it is up to the plug-in.
unsigned char streamAccess(const char* name, int* descriptor) {
    return onPlayerSide([&](PlugIns& plugIns) { return plugIns.streamAccess(name, descriptor); },
                        false);
}

void addEffect(std::int32_t id, const char* name) {
    onPlayerSide(
        [&](PlugIns& plugIns) {
            plugIns.addEffect(id, name);
            return true;
        },
        false);
}

// A null C string reads as empty, so the members below can pass plug-in pointers straight through.
std::string_view orEmpty(const char* text) {
    return text ? std::string_view(text) : std::string_view();
}

// Joins with CRLF and adds no trailing separator: {"A", "B"} gives "A\r\nB", and an empty list
// gives "".
std::string joinLines(const std::vector<std::string>& lines) {
    std::string joined;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (index > 0) joined += "\r\n";
        joined += lines[index];
    }
    return joined;
}

// Collects each line classified as a label, trimmed and without its first character, then sorts
// them ignoring case. Because stable_sort is used, labels that differ only in case keep their
// order in the script.
std::vector<std::string> subroutineLabels(std::string_view subroutines) {
    std::vector<std::string> labels;
    const ScriptLines lines(subroutines);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (ClassifyLine(lines[index]).kind != LineKind::Label) continue;
        labels.emplace_back(trimScript(lines[index]).substr(1));
    }
    std::stable_sort(labels.begin(), labels.end(), CaseInsensitiveLess());
    return labels;
}

} // namespace

// Built once, on the first call, and kept for the rest of the program, so the function pointers
// given to plug-ins stay valid. The initialiser lists the functions in the same order as the
// fields of PlugInCallbacks.
const PlugInCallbacks& plugInCallbacks() {
    static const PlugInCallbacks callbacks{addAction, reserved,        getVar,       setVar,
                                           runScript, interfaceAccess, streamAccess, addEffect};
    return callbacks;
}

// Takes effect only while registerLibrary has loading_ pointing at a group; a call at any other
// time, an id of 0 or a null name is dropped without a message. count must lie in
// 0..MaximumArgumentCount and be at most highestIndex + 1; for example, highestIndex 2 allows up
// to 3 arguments.
void PlugIns::addAction(std::int32_t id, const char* name, const unsigned char* kinds,
                        std::int32_t highestIndex, std::int32_t count) {
    if (loading_ == nullptr || id == 0 || name == nullptr) return;
    if (count < 0 || count > MaximumArgumentCount || count > highestIndex + 1) return;
    if (count > 0 && kinds == nullptr) return;
    // Any slots past `count` keep the zero value of ArgumentKind.
    std::array<ArgumentKind, MaximumArgumentCount> argumentKinds{};
    for (std::int32_t index = 0; index < count; ++index)
        argumentKinds[std::size_t(index)] = static_cast<ArgumentKind>(kinds[index]);
    registry().AddAction(*loading_, id, name, argumentKinds, std::uint8_t(count),
                         std::uint8_t(count));
}

// Like addAction, this only works while a library is registering. A negative id is converted to
// unsigned and becomes a large value.
void PlugIns::addEffect(std::int32_t id, const char* name) {
    if (loading_ == nullptr || name == nullptr) return;
    registry().AddEffect(*loading_, std::uint32_t(id), name);
}

// The plug-in receives a malloc'd copy, which it owns, of the bracketed name with its variables
// expanded. A null name is treated as empty, and *value is null if the allocation fails.
void PlugIns::getVariable(const char* name, char** value) {
    if (value == nullptr) return;
    *value =
        allocatePlugInText(interpreter_.variables().ExpandVariables(BracketName(orEmpty(name))));
}

// A null value sets the variable to empty; a null name does nothing.
void PlugIns::setVariable(const char* name, const char* value) {
    if (name == nullptr) return;
    interpreter_.variables().SetVariable(name, orEmpty(value));
}

void PlugIns::runScript(const char* script) {
    if (script == nullptr) return;
    interpreter_.RunScript(script, 0, PlugInActionSource, {});
}

// *text is the input, and when the request is answered it is also the output. The plug-in's buffer
// is released with free and replaced by a freshly malloc'd answer, so the plug-in must pass a
// malloc'd buffer or null. When the request is not answered, *text is left alone and the result is
// false.
bool PlugIns::interfaceAccess(std::int32_t code, char** text) {
    if (text == nullptr) return false;
    bool answered = false;
    const std::string answer = interfaceAnswer(code, *text, answered);
    if (!answered) return false;
    std::free(*text);
    *text = allocatePlugInText(answer);
    return true;
}

// `answered` starts true and each answering case returns straight away. Everything that falls
// through to the end reports "not answered": the show-message request (after the message is
// shown), a page title that no page has, and any unknown code.
std::string PlugIns::interfaceAnswer(std::int32_t code, const char* input, bool& answered) {
    answered = true;
    switch (code) {
    case TOMELET_REQUEST_PAGE_TITLES:
        return joinLines(host_.pageTitles());
    case TOMELET_REQUEST_SUBROUTINES:
        return joinLines(subroutineLabels(interpreter_.host().subroutineScript()));
    case TOMELET_REQUEST_VERSION:
        return std::string(RuntimeVersion);
    case TOMELET_REQUEST_OBJECT_WINDOW:
        return std::to_string(host_.objectWindowHandle(orEmpty(input)));
    case TOMELET_REQUEST_SHOW_MESSAGE:
        host_.showMessage(orEmpty(input));
        break;
    case TOMELET_REQUEST_PAGE_IMAGE:
        if (const std::optional<std::intptr_t> image = host_.renderPageImage(orEmpty(input)))
            return std::to_string(*image);
        break;
    default:
        break;
    }
    answered = false;
    return {};
}

// The name is resolved first through resolveEmbeddedName; failing that, the package file is
// written to disk with GetFile. The path is opened read-only with close-on-exec, so the descriptor
// is not inherited by child processes.
bool PlugIns::streamAccess(const char* name, int* descriptor) {
    if (name == nullptr || descriptor == nullptr) return false;
    std::string path;
    if (std::optional<std::string> standIn = package_.reader().resolveEmbeddedName(name)) {
        path = std::move(*standIn);
    } else {
        PackageResult<DiskFile> found = package_.extractor().GetFile(name, false);
        if (!found) return false;
        path = std::move(found->path);
    }
    const int opened = open(resolvePublicationPath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (opened < 0) return false;
    *descriptor = opened;
    return true;
}

} // namespace tomelet
