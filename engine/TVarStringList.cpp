#include "engine/TVarStringList.h"

namespace tomelet {

VarLine* TVarStringList::lookUpInIndex(std::string_view name, RecentLookup& recent) const {
    const auto found = index_.find(name);
    recent.name = name;
    recent.line = found == index_.end() ? nullptr : &*found->second;
    recent.epoch = epoch_;
    return recent.line;
}

void TVarStringList::forgetRecentLookups() {
    // After four billion changes the epoch comes round to values entries may still hold.
    if (++epoch_ != 0) return;
    for (RecentLookup& recent : recent_)
        recent.epoch = 0;
    epoch_ = 1;
}

VarLine& TVarStringList::add(std::string_view name, std::string_view value,
                             std::unique_ptr<TGenericVarInfo> info) {
    if (VarLine* existing = find(name)) {
        existing->value = value;
        existing->info = std::move(info);
        return *existing;
    }
    forgetRecentLookups();
    lines_.push_back(VarLine{std::string(name), std::string(value), std::move(info)});
    const auto line = std::prev(lines_.end());
    index_.emplace(std::string_view(line->name), line);
    return *line;
}

bool TVarStringList::remove(std::string_view name) {
    const auto found = index_.find(name);
    if (found == index_.end()) return false;
    forgetRecentLookups();
    const auto line = found->second;
    index_.erase(found);
    lines_.erase(line);
    return true;
}

void TVarStringList::clear() {
    forgetRecentLookups();
    index_.clear();
    lines_.clear();
}

} // namespace tomelet
