#pragma once

#include "engine/ParsedScript.h"

#include <cstddef>
#include <list>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace tomelet {

// Scripts that run again (buttons, timers, loops calling PlayAction) are parsed once. Texts
// built at run time could otherwise fill memory: what the cache holds is bounded in bytes,
// and the script least recently asked for goes first.
class ParsedScriptCache {
public:
    // Room for a few hundred ordinary scripts, or a few large ones.
    static constexpr std::size_t DefaultBudget = std::size_t(64) << 20;

    explicit ParsedScriptCache(std::size_t budget = DefaultBudget) : budget_(budget) {}

    // The parse of `text`, kept when it fits the budget; a script larger than the whole
    // budget is parsed for its runs alone.
    std::shared_ptr<const ParsedScript> parse(std::string_view text);
    void clear();

    std::size_t bytes() const { return bytes_; }
    std::size_t size() const { return entries_.size(); }
    std::size_t budget() const { return budget_; }

private:
    struct Entry {
        std::shared_ptr<const ParsedScript> script;
        std::size_t bytes = 0;
    };
    using Entries = std::list<Entry>;

    static std::size_t bytesOf(const ParsedScript& script);
    void evictUntilRoomFor(std::size_t bytes);

    std::size_t budget_;
    std::size_t bytes_ = 0;
    // Most recently asked for first.
    Entries entries_;
    // Keyed by each script's own copy of its text.
    std::unordered_map<std::string_view, Entries::iterator> index_;
};

} // namespace tomelet
