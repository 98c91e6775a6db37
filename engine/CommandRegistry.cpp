#include "engine/CommandRegistry.h"

#include "engine/BuiltInCommandTable.h"
#include "engine/ScriptRun.h"

#include <algorithm>
#include <stdexcept>

namespace tomelet {

namespace {

constexpr std::string_view BuiltInGroupName = "_TLK";

// Error codes of the run restrictions on page changes.
constexpr int PageChangeRefusedCode = -5;
constexpr int SinglePageTestRunCode = -18;

struct IdRange {
    std::int32_t first;
    std::int32_t last;
};

constexpr IdRange ObjectCommandIds[] = {
    {69, 69},   {80, 104},  {107, 108}, {116, 116}, {122, 122}, {124, 125}, {132, 132},
    {138, 141}, {163, 163}, {170, 173}, {180, 180}, {187, 187}, {199, 201},
};

constexpr IdRange PageChangeIds[] = {{17, 21}, {43, 43}, {161, 162}, {193, 193}, {195, 195}};

// Math, SetVar, Call, DefineVar, WhileEx, IfEx.
constexpr std::int32_t SelfPreparingIds[] = {26, 46, 70, 142, 155, 167};
constexpr std::int32_t SetVarId = 46;

// Commands that reach files, the registry, other programs or the user's input devices.
constexpr std::int32_t RefusedForWebBrowserIds[] = {
    5, 6, 8, 9, 10, 12, 13, 15, 45, 73, 105, 112, 113, 115, 117, 128, 129, 130, 134, 137, 154};

// The sets above as tables by id, asked on every command a script runs. Every built-in id
// lies below the size; a set member beyond it fails to compile.
using IdTable = std::array<bool, 256>;

template <std::size_t Count> constexpr IdTable tableOf(const IdRange (&ranges)[Count]) {
    IdTable table{};
    for (const IdRange range : ranges)
        for (std::int32_t id = range.first; id <= range.last; ++id)
            table[static_cast<std::size_t>(id)] = true;
    return table;
}

template <std::size_t Count> constexpr IdTable tableOf(const std::int32_t (&ids)[Count]) {
    IdTable table{};
    for (const std::int32_t id : ids)
        table[static_cast<std::size_t>(id)] = true;
    return table;
}

constexpr IdTable ObjectCommandTable = tableOf(ObjectCommandIds);
constexpr IdTable PageChangeTable = tableOf(PageChangeIds);
constexpr IdTable SelfPreparingTable = tableOf(SelfPreparingIds);
constexpr IdTable RefusedForWebBrowserTable = tableOf(RefusedForWebBrowserIds);

bool inTable(const IdTable& table, std::int32_t id) {
    return id >= 0 && static_cast<std::size_t>(id) < table.size() &&
           table[static_cast<std::size_t>(id)];
}

void reportNotAvailable(CommandCall& call) {
    call.run.ReportError(CommandNotAvailableCode,
                         call.command.name + " is not implemented in this player yet.");
}

} // namespace

CommandRegistry::CommandRegistry() {
    // Every built-in id has its slot from the start, so that binding never moves a handler
    // while it runs.
    for (const BuiltInCommand& command : builtInCommands())
        handlers_.resize(std::max(handlers_.size(), static_cast<std::size_t>(command.id) + 1));
    RegisterBuiltInCommands();
}

CommandRegistry& CommandRegistry::instance() {
    static CommandRegistry registry;
    return registry;
}

ActionGroupRec& CommandRegistry::RegisterGroup(std::string_view name, std::string_view file,
                                               void* library, GroupKind kind) {
    auto group = std::make_unique<ActionGroupRec>();
    group->name = name;
    group->file = file;
    group->library = library;
    group->kind = kind;
    groups_.push_back(std::move(group));
    return *groups_.back();
}

void CommandRegistry::AddAction(ActionGroupRec& group, std::int32_t id, std::string_view name,
                                const std::array<ArgumentKind, MaximumArgumentCount>& kinds,
                                std::uint8_t minimum, std::uint8_t maximum) {
    auto action = std::make_unique<ActionRec>();
    action->name = name;
    action->id = id;
    const std::size_t meaningful = std::min<std::size_t>(maximum, MaximumArgumentCount);
    std::copy_n(kinds.begin(), meaningful, action->kinds.begin());
    action->minimum = minimum;
    action->maximum = maximum;
    group.actions.push_back(std::move(action));
    ++group.count;
    commandsChanged();
}

const CommandRegistry::ActionIndex& CommandRegistry::actionIndex() const {
    const CodePage* codePage = &CodePage::current();
    if (actionIndexValid_ && actionIndexCodePage_ == codePage) return actionIndex_;
    actionIndex_.clear();
    for (const auto& group : groups_) {
        for (const auto& action : group->actions)
            actionIndex_[action->name].push_back({group.get(), action.get()});
    }
    actionIndexValid_ = true;
    actionIndexCodePage_ = codePage;
    return actionIndex_;
}

ActionLookup CommandRegistry::FindAction(std::string_view name) const {
    const ActionIndex& index = actionIndex();
    const auto found = index.find(name);
    if (found == index.end()) return {};
    for (const ActionLookup& lookup : found->second) {
        if (!lookup.action->hidden) return lookup;
    }
    return {};
}

ActionGroupRec* CommandRegistry::FindGroupByName(std::string_view name) const {
    for (const auto& group : groups_) {
        if (equalsIgnoreCase(group->name, name)) return group.get();
    }
    return nullptr;
}

void CommandRegistry::RemoveGroup(ActionGroupRec& group) {
    const auto found = std::find_if(groups_.begin(), groups_.end(),
                                    [&group](const auto& held) { return held.get() == &group; });
    if (found == groups_.end()) return;
    groups_.erase(found);
    commandsChanged();
}

void CommandRegistry::RemoveAll() {
    groups_.clear();
    commandsChanged();
}

void CommandRegistry::commandsChanged() {
    actionIndexValid_ = false;
    ++revision_;
}

void CommandRegistry::RegisterBuiltInCommands() {
    RemoveAll();
    ActionGroupRec& group = RegisterGroup(BuiltInGroupName, "", nullptr, GroupKind::BuiltIn);
    for (const BuiltInCommand& command : builtInCommands()) {
        std::array<ArgumentKind, MaximumArgumentCount> kinds{};
        for (std::size_t index = 0; index < command.kinds.size() && index < kinds.size(); ++index)
            kinds[index] = argumentKindFromLetter(command.kinds[index]);
        AddAction(group, command.id, command.name, kinds, command.minimum, command.maximum);
    }
}

void CommandRegistry::bind(std::int32_t id, CommandHandler handler) {
    if (id < 0) throw std::invalid_argument("A command id is never negative.");
    const auto index = static_cast<std::size_t>(id);
    if (index >= handlers_.size()) handlers_.resize(index + 1);
    handlers_[index] = std::move(handler);
}

const CommandHandler* CommandRegistry::handlerOf(std::int32_t id) const {
    const auto index = static_cast<std::size_t>(id);
    if (id < 0 || index >= handlers_.size() || !handlers_[index]) return nullptr;
    return &handlers_[index];
}

bool CommandRegistry::isBound(std::int32_t id) const {
    if (isObjectCommand(id))
        return objectCommands_ && objectCommandsCarriedOut_ && objectCommandsCarriedOut_(id);
    return handlerOf(id) != nullptr;
}

void CommandRegistry::bindObjectCommands(CommandHandler handler,
                                         std::function<bool(std::int32_t id)> carriesOut) {
    objectCommands_ = std::move(handler);
    objectCommandsCarriedOut_ = std::move(carriesOut);
}

bool CommandRegistry::isObjectCommand(std::int32_t id) {
    return inTable(ObjectCommandTable, id);
}

bool CommandRegistry::isPageChangeCommand(std::int32_t id) {
    return inTable(PageChangeTable, id);
}

bool CommandRegistry::preparesOwnArguments(std::int32_t id) {
    return inTable(SelfPreparingTable, id);
}

std::uint16_t CommandRegistry::ownArgumentsPreparedByKind(std::int32_t id) {
    return id == SetVarId ? 1U : 0U;
}

bool CommandRegistry::isRefusedForWebBrowser(const ActionGroupRec& group, const ActionRec& action) {
    return group.kind == GroupKind::PlugIn || inTable(RefusedForWebBrowserTable, action.id);
}

void CommandRegistry::Dispatch(CommandCall& call) const {
    const std::int32_t id = call.command.id;
    if (isObjectCommand(id)) {
        if (isBound(id))
            objectCommands_(call);
        else
            reportNotAvailable(call);
        return;
    }
    if (isPageChangeCommand(id)) {
        if (singlePageTestRun_) {
            call.run.ReportError(SinglePageTestRunCode);
            return;
        }
        if (call.run.flags() & RunRefusesPageChange) {
            call.run.ReportError(PageChangeRefusedCode);
            return;
        }
    }
    const CommandHandler* handler = handlerOf(id);
    if (handler == nullptr) {
        reportNotAvailable(call);
        return;
    }
    (*handler)(call);
}

std::string CommandRegistry::implementationListing() const {
    std::string listing;
    std::size_t implemented = 0;
    for (const BuiltInCommand& command : builtInCommands()) {
        const bool bound = isBound(command.id);
        if (bound) ++implemented;
        listing += command.name;
        listing += '\t';
        listing += std::to_string(command.id);
        listing += bound ? "\timplemented\n" : "\tnot implemented\n";
    }
    listing += std::to_string(implemented) + " of " + std::to_string(BuiltInCommandCount) +
               " commands implemented\n";
    return listing;
}

} // namespace tomelet
