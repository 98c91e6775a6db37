#include "engine/ParsedScriptCache.h"

#include <utility>

namespace tomelet {

std::size_t ParsedScriptCache::bytesOf(const ParsedScript& script) {
    // The list node, the index node with its bucket, and the shared control block.
    constexpr std::size_t Bookkeeping =
        sizeof(Entry) + 2 * sizeof(void*) +
        sizeof(std::pair<const std::string_view, Entries::iterator>) + 3 * sizeof(void*) +
        2 * sizeof(long);
    return script.footprint() + Bookkeeping;
}

std::shared_ptr<const ParsedScript> ParsedScriptCache::parse(std::string_view text) {
    // A subroutine script is asked for on every GoSub: comparing it with the script asked for
    // last costs less than hashing it.
    if (!entries_.empty() && entries_.front().script->text() == text)
        return entries_.front().script;
    if (const auto found = index_.find(text); found != index_.end()) {
        entries_.splice(entries_.begin(), entries_, found->second);
        return found->second->script;
    }
    auto script = std::make_shared<const ParsedScript>(text);
    const std::size_t bytes = bytesOf(*script);
    if (bytes > budget_) return script;
    evictUntilRoomFor(bytes);
    entries_.push_front({script, bytes});
    index_.emplace(script->text(), entries_.begin());
    bytes_ += bytes;
    return script;
}

void ParsedScriptCache::evictUntilRoomFor(std::size_t bytes) {
    while (!entries_.empty() && bytes_ + bytes > budget_) {
        const Entry& oldest = entries_.back();
        index_.erase(oldest.script->text());
        bytes_ -= oldest.bytes;
        entries_.pop_back();
    }
}

void ParsedScriptCache::clear() {
    index_.clear();
    entries_.clear();
    bytes_ = 0;
}

} // namespace tomelet
