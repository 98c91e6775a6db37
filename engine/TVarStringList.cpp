#include "engine/TVarStringList.h"

#include <algorithm>
#include <atomic>
#include <charconv>

namespace tomelet {

namespace {

// Lines kept for reuse, and the room a kept line's value may hold on to.
constexpr std::size_t SpareLines = 8;
constexpr std::size_t SpareRoom = 256;
// Lists this short are looked through rather than searched by the hash of the name.
constexpr std::size_t FewLines = 4;

// The plain writing of a whole number, as std::to_chars gives it.
std::string_view writeWhole(std::int64_t number, char (&digits)[24]) {
    const auto written = std::to_chars(digits, digits + sizeof digits, number);
    return {digits, static_cast<std::size_t>(written.ptr - digits)};
}

} // namespace

void VarLine::writePendingText() const {
    char digits[24];
    const std::string_view written = writeWhole(number_, digits);
    // Appending to a cleared string reuses its room with a plain copy.
    text_.clear();
    text_.append(written);
    textPending_ = false;
}

bool VarLine::textWrites(std::int64_t number) {
    // A text that ends in no digit (an emptied local among them) writes no number: nothing
    // needs writing to tell.
    if (text_.empty() || text_.back() < '0' || text_.back() > '9') return false;
    char digits[24];
    const std::string_view written = writeWhole(number, digits);
    // Counters change in their last digit, which tells most values apart at once.
    if (written.size() != text_.size() || written.back() != text_.back() || written != text_)
        return false;
    number_ = number;
    holdsNumber_ = true;
    return true;
}

void VarLine::dropValue(std::size_t room) {
    holdsNumber_ = false;
    textPending_ = false;
    if (text_.capacity() > room) std::string().swap(text_);
    text_.clear();
}

VarLine* TVarStringList::lookUpInIndex(std::string_view name, RecentLookup& recent) const {
    // A subroutine's few locals change on every call, which forgets what was looked up:
    // comparing the name with theirs costs less than hashing it and remembering it again.
    if (index_.empty()) {
        for (VarLine& line : const_cast<Lines&>(lines_))
            if (CaseInsensitiveEqual()(line.name, name)) return &line;
        return nullptr;
    }
    const auto found = index_.find(name);
    recent.name = name;
    recent.line = found == index_.end() ? nullptr : &*found->second;
    recent.epoch = epoch_;
    return recent.line;
}

std::uint64_t TVarStringList::nextEpoch() {
    // From 1: an epoch of 0 stands for no list. 64 bits never come round.
    static std::atomic<std::uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

void TVarStringList::forgetRecentLookups() {
    epoch_ = nextEpoch();
}

VarLine& TVarStringList::add(std::string_view name, std::string_view value,
                             std::unique_ptr<TGenericVarInfo> info) {
    if (VarLine* existing = find(name)) {
        existing->setText(value);
        existing->info = std::move(info);
        return *existing;
    }
    return append(name, value, std::move(info));
}

VarLine& TVarStringList::append(std::string_view name, std::string_view value,
                                std::unique_ptr<TGenericVarInfo> info) {
    forgetRecentLookups();
    const bool rebuilding = rebuildsWith(name);
    if (!rebuilding) clearedCount_ = 0;
    if (spareLines_.empty()) {
        lines_.emplace_back(name, value, std::move(info));
    } else {
        lines_.splice(lines_.end(), spareLines_, spareLines_.begin());
        VarLine& reused = lines_.back();
        if (!rebuilding) reused.name.assign(name);
        reused.setText(value);
        reused.info = std::move(info);
    }
    const auto line = std::prev(lines_.end());
    if (!index_.empty()) {
        addToIndex(line);
    } else if (lines_.size() > FewLines) {
        for (auto each = lines_.begin(); each != lines_.end(); ++each)
            addToIndex(each);
    }
    if (rebuilding && ++rebuilt_ == clearedCount_) epoch_ = clearedEpoch_;
    return *line;
}

void TVarStringList::addToIndex(Lines::iterator line) {
    if (spareEntries_.empty()) {
        index_.emplace(std::string_view(line->name), line);
        return;
    }
    Index::node_type entry = std::move(spareEntries_.back());
    spareEntries_.pop_back();
    entry.key() = line->name;
    entry.mapped() = line;
    index_.insert(std::move(entry));
}

bool TVarStringList::remove(std::string_view name) {
    Lines::iterator line = lines_.end();
    if (!index_.empty()) {
        const auto found = index_.find(name);
        if (found == index_.end()) return false;
        line = found->second;
        index_.erase(found);
    } else {
        line = std::find_if(lines_.begin(), lines_.end(), [name](const VarLine& each) {
            return CaseInsensitiveEqual()(each.name, name);
        });
        if (line == lines_.end()) return false;
    }
    forgetRecentLookups();
    clearedCount_ = 0;
    lines_.erase(line);
    return true;
}

void TVarStringList::clear() {
    const std::uint64_t emptied = epoch_;
    const std::size_t count = lines_.size();
    forgetRecentLookups();
    while (!index_.empty() && spareEntries_.size() < SpareLines)
        spareEntries_.push_back(index_.extract(index_.begin()));
    index_.clear();
    // In their order at the front of the spare lines, where add() takes them from first.
    const auto kept = spareLines_.begin();
    bool namesKept = true;
    while (!lines_.empty() && spareLines_.size() < SpareLines) {
        VarLine& line = lines_.front();
        // A spare line holds no long text: the room of a long name or value is given back.
        line.dropValue(SpareRoom);
        if (line.name.capacity() > SpareRoom) {
            std::string().swap(line.name);
            namesKept = false;
        }
        if (line.info && spareInfos_.size() < SpareLines) {
            if (line.info->format.capacity() > SpareRoom) std::string().swap(line.info->format);
            spareInfos_.push_back(std::move(line.info));
        }
        line.info.reset();
        spareLines_.splice(kept, lines_, lines_.begin());
    }
    const bool everyLineKept = lines_.empty() && namesKept;
    lines_.clear();
    clearedEpoch_ = emptied;
    clearedCount_ = everyLineKept ? count : 0;
    rebuilt_ = 0;
}

std::unique_ptr<TGenericVarInfo> TVarStringList::makeInfo(VariableType type,
                                                          std::string_view format) {
    if (spareInfos_.empty())
        return std::make_unique<TGenericVarInfo>(TGenericVarInfo{type, std::string(format)});
    std::unique_ptr<TGenericVarInfo> info = std::move(spareInfos_.back());
    spareInfos_.pop_back();
    info->type = type;
    // Mostly the format it had, or none.
    if (info->format != format) info->format.assign(format);
    return info;
}

} // namespace tomelet
