/*
 * Maps each system variable name to a reader and, for writable ones, a writer, through a
 * compile-time table built from SystemVariables.def. Names are looked up case-insensitively in the
 * current code page. A read calls the row's reader with the expansion time; a write calls the
 * row's writer, or does nothing when there is none. Readers and writers reach the player through
 * the bound providers and fall back to fixed values when one is null. attachTo routes [LastError]
 * settings and change notices to a VariableStore and registers this object with it.
 */
#include "engine/SystemVariables.h"

#include "engine/DateTimeFormat.h"
#include "engine/LenientNumber.h"
#include "engine/VariableStore.h"
#include "messages/Messages.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/PrivateTempFolder.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <system_error>

namespace tomelet {

namespace {

using Access = SystemVariableSource::Access;

// A text given as a template argument, so that a row of the list can name a format or a
// fixed value in place.
template <std::size_t Size> struct Literal {
    // Size counts the closing null of the literal.
    char text[Size];
    // The constexpr constructor lets a string literal become a template argument, so clockText and
    // fixedText carry their text in the type.
    constexpr Literal(const char (&literal)[Size]) { std::copy_n(literal, Size, text); }
    // Drops the closing null.
    constexpr std::string_view view() const { return {text, Size - 1}; }
};

std::string number(long long value) {
    return std::to_string(value);
}

// Zero and negatives give an empty text, as for a facing page that falls before the first.
std::string positiveOrEmpty(long long value) {
    return value > 0 ? number(value) : std::string();
}

// Only space, tab, CR and LF are trimmed here, not all script white space. An all-blank text gives
// an empty view.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

const PublicationProvider* publicationOf(const SystemVariables& variables) {
    return variables.providers().publication;
}

WindowProvider* windowOf(const SystemVariables& variables) {
    return variables.providers().window;
}

const SystemInfo& systemOf(const SystemVariables& variables) {
    const SystemInfo* system = variables.providers().systemInfo;
    // Without a bound SystemInfo, unboundSystemInfo() supplies the values, so readers never deal
    // with a null pointer.
    return system ? *system : unboundSystemInfo();
}

long long pageIndexOf(const SystemVariables& variables) {
    const PublicationProvider* publication = publicationOf(variables);
    return publication ? publication->pageIndex() : 0;
}

// The readers: each computes one variable's value from the providers, or gives what the
// player shows when the provider is absent.

template <std::string (PublicationProvider::*get)() const>
std::string publicationText(const SystemVariables& variables, ExpansionTime) {
    const PublicationProvider* publication = publicationOf(variables);
    return publication ? (publication->*get)() : std::string();
}

// get may return any integer type, which number() takes as long long. With no window the value is
// 0.
template <auto get> std::string windowNumber(const SystemVariables& variables, ExpansionTime) {
    const WindowProvider* window = windowOf(variables);
    return number(window ? (window->*get)() : 0);
}

template <std::string (WindowProvider::*get)() const>
std::string windowText(const SystemVariables& variables, ExpansionTime) {
    const WindowProvider* window = windowOf(variables);
    return window ? (window->*get)() : std::string();
}

template <auto get> std::string systemNumber(const SystemVariables& variables, ExpansionTime) {
    return number((systemOf(variables).*get)());
}

template <std::string (SystemInfo::*get)() const>
std::string systemText(const SystemVariables& variables, ExpansionTime) {
    return (systemOf(variables).*get)();
}

template <std::optional<std::string> (SystemInfo::*get)() const>
std::string systemDrive(const SystemVariables& variables, ExpansionTime) {
    // A drive the system cannot tell reads as "Error".
    return (systemOf(variables).*get)().value_or("Error");
}

// now is turned into local time and formatted with the row's format.
template <Literal format> std::string clockText(const SystemVariables&, ExpansionTime now) {
    return formatDateTime(format.view(), localDateTime(now));
}

template <Literal text> std::string fixedText(const SystemVariables&, ExpansionTime) {
    return std::string(text.view());
}

std::string pageNumber(const SystemVariables& variables, ExpansionTime) {
    // Example: page index 5 with offset 2 reads 3. Without a publication the index is 0.
    return number(pageIndexOf(variables) - variables.pageNumberOffset());
}

std::string leftPageNumber(const SystemVariables& variables, ExpansionTime) {
    // Two facing pages to each index. Example: index 3 with offset 0 gives left 5 and right 6. A
    // result of 0 or below is empty.
    return positiveOrEmpty(2 * pageIndexOf(variables) - variables.pageNumberOffset() - 1);
}

std::string rightPageNumber(const SystemVariables& variables, ExpansionTime) {
    return positiveOrEmpty(2 * pageIndexOf(variables) - variables.pageNumberOffset());
}

std::string pageNumberOffsetText(const SystemVariables& variables, ExpansionTime) {
    return number(variables.pageNumberOffset());
}

std::string pageCount(const SystemVariables& variables, ExpansionTime) {
    const PublicationProvider* publication = publicationOf(variables);
    // The master page at index 0 is not counted. With no publication the count reads -1.
    return number(publication ? publication->pageListCount() - 1LL : -1);
}

std::string clipboardText(const SystemVariables& variables, ExpansionTime) {
    const Clipboard* clipboard = variables.providers().clipboard;
    return clipboard ? clipboard->text() : std::string();
}

std::string windowState(const SystemVariables& variables, ExpansionTime) {
    const WindowProvider* window = windowOf(variables);
    // Minimized is tested before maximized. With no window the state reads Normal.
    if (window && window->applicationMinimized()) return "Minimized";
    if (window && window->maximized()) return "Maximized";
    return "Normal";
}

std::string windowOrder(const SystemVariables& variables, ExpansionTime) {
    const WindowProvider* window = windowOf(variables);
    switch (window ? window->order() : WindowOrder::Normal) {
    case WindowOrder::OnTop:
        return "OnTop";
    case WindowOrder::OnBottom:
        return "OnBottom";
    case WindowOrder::Normal:
        break;
    }
    return "Normal";
}

std::string windowHandle(const SystemVariables& variables, ExpansionTime) {
    const WindowProvider* window = windowOf(variables);
    // The handle is unsigned 64-bit and is printed in full. With no window it reads 0.
    return std::to_string(window ? window->handle() : 0);
}

std::string mailServer(const SystemVariables& variables, ExpansionTime) {
    const MailProvider* mail = variables.providers().mail;
    return mail ? mail->mailServer() : std::string();
}

std::string commandLine(const SystemVariables& variables, ExpansionTime) {
    const PublicationProvider* publication = publicationOf(variables);
    // Without a publication the program file stands alone, with no parameters.
    if (!publication) return systemOf(variables).programFile();
    std::string text = publication->executableFile();
    if (const std::string parameters = publication->commandLineText(); !parameters.empty()) {
        // Parameters follow the executable after a single CR.
        text += '\r';
        text += parameters;
    }
    return text;
}

std::string currentFolder(const SystemVariables&, ExpansionTime) {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    // A failed query reads empty. Otherwise the folder becomes a publication path that ends with
    // '/'.
    if (error) return {};
    std::string text = toPublicationPath(folder.string());
    if (text.empty() || text.back() != '/') text += '/';
    return text;
}

std::string paletteColours(const SystemVariables& variables, ExpansionTime) {
    const PublicationProvider* publication = publicationOf(variables);
    return number(publication ? publication->paletteColours() : 0);
}

std::string packageFolder(const SystemVariables& variables, ExpansionTime now) {
    // Derived from the package file text, which is empty without a publication.
    return std::string(
        extractFilePath(publicationText<&PublicationProvider::packageFile>(variables, now)));
}

std::string packageDrive(const SystemVariables& variables, ExpansionTime now) {
    return std::string(
        extractFileDrive(publicationText<&PublicationProvider::packageFile>(variables, now)));
}

std::string tempFolder(const SystemVariables&, ExpansionTime) {
    return toPublicationPath(privateTempFolder());
}

std::string userName(const SystemVariables& variables, ExpansionTime) {
    auto name = systemOf(variables).userName();
    // A user name the system cannot tell reads as the Unknown message text.
    return name ? *name : GetMessageText(MessageId::Unknown);
}

std::string runMode(const SystemVariables& variables, ExpansionTime) {
    const PublicationProvider* publication = publicationOf(variables);
    // D for a test run, R otherwise, including when there is no publication.
    return publication && publication->testRun() ? "D" : "R";
}

std::string publicationKind(const SystemVariables& variables, ExpansionTime) {
    const PublicationProvider* publication = publicationOf(variables);
    return std::string(1, publication ? publication->kind() : 'A');
}

std::string selfName(const SystemVariables& variables, ExpansionTime) {
    const ActionRunProvider* actionRun = variables.providers().actionRun;
    return actionRun ? actionRun->selfName() : std::string();
}

std::string volumeSerial(const SystemVariables& variables, ExpansionTime) {
    // A serial the system cannot tell reads 0.
    return std::to_string(systemOf(variables).systemVolumeSerial().value_or(0));
}

std::string documentsFolder(const SystemVariables& variables, ExpansionTime) {
    // When the system cannot tell the folder, a fixed default path stands in.
    return systemOf(variables).documentsFolder().value_or("C:\\My Documents\\");
}

std::string programFilesFolder(const SystemVariables& variables, ExpansionTime) {
    return systemOf(variables).programFilesFolder().value_or("C:\\Program Files\\");
}

std::string languageAbbreviation(const SystemVariables& variables, ExpansionTime) {
    return systemOf(variables).languageAbbreviation().value_or("<unknown>");
}

std::string decimalSymbolText(const SystemVariables&, ExpansionTime) {
    return std::string(1, decimalSymbol());
}

// The writers: each applies a write to its provider and does nothing without one.

// Told apart by type, not by comparing a function's address with null, which the sanitizer
// build does not take as a constant.
constexpr std::nullptr_t readOnly = nullptr;

// A table row's accessOf(writer) picks one of these two overloads at compile time, so the row's
// access always matches its writer column.
constexpr Access accessOf(std::nullptr_t) {
    return Access::ReadOnly;
}

constexpr Access accessOf(SystemVariables::Writer) {
    return Access::Writable;
}

template <void (WindowProvider::*set)(int)>
void setWindowNumber(SystemVariables& variables, std::string_view value) {
    // The value is read as an integer, and a text that is not a number gives 0.
    if (WindowProvider* window = windowOf(variables)) (window->*set)(readIntegerOrZero(value));
}

template <void (WindowProvider::*set)(const std::string&)>
void setWindowText(SystemVariables& variables, std::string_view value) {
    if (WindowProvider* window = windowOf(variables)) (window->*set)(std::string(value));
}

void writeClipboard(SystemVariables& variables, std::string_view value) {
    if (Clipboard* clipboard = variables.providers().clipboard)
        clipboard->setText(std::string(value));
}

void writeWindowState(SystemVariables& variables, std::string_view value) {
    WindowProvider* window = windowOf(variables);
    if (!window) return;
    // Blanks are trimmed and case is ignored. Any text other than Minimized or Maximized, the
    // empty text included, restores the window.
    const std::string_view state = trimmed(value);
    if (equalsIgnoreCase(state, "MINIMIZED")) {
        window->requestState(WindowStateRequest::Minimize);
    } else if (equalsIgnoreCase(state, "MAXIMIZED")) {
        window->requestState(WindowStateRequest::Maximize);
    } else {
        window->requestState(WindowStateRequest::Restore);
    }
}

void writeWindowOrder(SystemVariables& variables, std::string_view value) {
    WindowProvider* window = windowOf(variables);
    if (!window) return;
    WindowOrder order = WindowOrder::Normal;
    // Unlike the state, the order is matched untrimmed, and any other text means Normal. setOrder
    // is called only when the order actually changes.
    if (equalsIgnoreCase(value, "ONTOP")) order = WindowOrder::OnTop;
    if (equalsIgnoreCase(value, "ONBOTTOM")) order = WindowOrder::OnBottom;
    if (order != window->order()) window->setOrder(order);
}

void writeMailServer(SystemVariables& variables, std::string_view value) {
    if (MailProvider* mail = variables.providers().mail) mail->setMailServer(std::string(value));
}

void writeDecimalSymbol(SystemVariables&, std::string_view value) {
    // The only writer here that needs no provider.
    assignDecimalSymbol(value);
}

} // namespace

std::span<const SystemVariables::Entry> SystemVariables::table() {
    // The X-macro turns each row of the .def file into name, access, reader and writer, in file
    // order. readEntry uses a SystemVariableId as an index into this table, so the ids must follow
    // that order.
    static constexpr Entry Table[] = {
#define TOMELET_SYSTEM_VARIABLE(name, reader, writer) {#name, accessOf(writer), reader, writer},
#include "engine/SystemVariables.def"
    };
    return Table;
}

std::optional<std::size_t> SystemVariables::indexOf(std::string_view name) {
    // Asked for every variable a script assigns that neither list holds: the lengths rule out
    // most entries without a call.
    const CodePage& codePage = CodePage::current();
    const std::span<const Entry> entries = table();
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const std::string_view entry = entries[index].name;
        // Comparing lengths first skips the case-folding compare for most rows. The search is
        // linear and the first match wins.
        if (entry.size() == name.size() && codePage.equalsIgnoreCase(entry, name)) return index;
    }
    return std::nullopt;
}

SystemVariableSource::Access SystemVariables::access(std::string_view name) const {
    const auto index = indexOf(name);
    // Unknown names report None, which is distinct from ReadOnly.
    return index ? table()[*index].access : Access::None;
}

std::string SystemVariables::read(std::string_view name, ExpansionTime now) const {
    const auto index = indexOf(name);
    // Unknown names read empty.
    return index ? table()[*index].read(*this, now) : std::string();
}

std::string SystemVariables::readEntry(SystemVariableId id, ExpansionTime now) const {
    return table()[static_cast<std::size_t>(id)].read(*this, now);
}

void SystemVariables::write(std::string_view name, std::string_view value) {
    const auto index = indexOf(name);
    if (!index) return;
    // Read-only rows hold a null writer, so writes to them are dropped silently, as are writes to
    // unknown names.
    if (const Writer writer = table()[*index].write) writer(*this, value);
}

void SystemVariables::writePageNumberOffset(SystemVariables& variables, std::string_view value) {
    // A text that is not a number sets the offset to 0. The offset shifts the page-number
    // variables, so each of them is read again and reported under its bracketed name.
    variables.pageNumberOffset_ = readIntegerOrZero(value);
    if (!variables.variableChanged_) return;
    // A default-constructed time, which the page-number and facing-page readers ignore.
    const ExpansionTime now{};
    using enum SystemVariableId;
    for (const auto& [id, notified] : {std::pair{PageNumber, "[PAGENUMBER]"},
                                       {P, "[P]"},
                                       {PageNumberLeft, "[PAGENUMBERLEFT]"},
                                       {PageNumberRight, "[PAGENUMBERRIGHT]"}}) {
        variables.variableChanged_(notified, variables.readEntry(id, now));
    }
}

void SystemVariables::writeCurrentDirectory(SystemVariables& variables, std::string_view value) {
    std::error_code error;
    const std::string folder = resolvePublicationPath(value);
    // An empty resolved path is never tried. Both that case and a failed change report the
    // path-does-not-exist message, but only when a [LastError] setter is bound.
    if (!folder.empty()) std::filesystem::current_path(folder, error);
    if (folder.empty() || error) {
        if (variables.setLastError_)
            variables.setLastError_(GetMessageText(MessageId::PathDoesNotExist));
    }
}

void SystemVariables::attachTo(VariableStore& variables) {
    // Both callbacks hold the store by reference, so the store must stay alive as long as they can
    // fire.
    setLastErrorSetter([&variables](std::string_view message) { variables.SetLastError(message); });
    setVariableChangedCallback([&variables](std::string_view name, std::string_view value) {
        variables.notifyVariableChanged(name, value);
    });
    // The store is given this object last, after the callbacks already point back at the store.
    variables.setSystemVariables(this);
}

} // namespace tomelet
