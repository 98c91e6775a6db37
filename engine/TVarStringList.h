#pragma once

#include "engine/VariableTypes.h"
#include "platform/CodePage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tomelet {

// What DefineVar gave a variable: its type and format (decimals for Decimal, the date format
// for Date). A variable without one is untyped.
struct TGenericVarInfo {
    VariableType type = VariableType::Undefined;
    std::string format;
};

// One Name=Value line. The value may hold line breaks; it is one line all the same.
// A whole number that a compiled line assigned is kept as the number, and written as text only
// when someone asks for the text: a loop's counters go from Math to If without being written
// and read again.
class VarLine {
public:
    VarLine() = default;
    VarLine(std::string_view name, std::string_view value,
            std::unique_ptr<TGenericVarInfo> info = nullptr)
        : name(name), info(std::move(info)), text_(value) {}

    std::string name;
    std::unique_ptr<TGenericVarInfo> info;

    // The text, written now if the line holds a number that has not been written yet.
    const std::string& value() const {
        if (textPending_) writePendingText();
        return text_;
    }
    // The text for a change to it: a number the line held goes.
    std::string& text() {
        value();
        holdsNumber_ = false;
        return text_;
    }
    // The number whose plain writing the text is, when the line knows it; else null.
    const std::int64_t* number() const { return holdsNumber_ ? &number_ : nullptr; }
    // The number as its plain writing ("-12"); the text is written when first asked for.
    void setNumber(std::int64_t number) {
        number_ = number;
        holdsNumber_ = true;
        textPending_ = true;
    }
    // Whether the line's value is the plain writing of `number`, which it then keeps.
    bool holdsWriting(std::int64_t number) {
        return holdsNumber_ ? number_ == number : textWrites(number);
    }
    // Replaces the text; a number the line held goes.
    void setText(std::string_view text) {
        holdsNumber_ = false;
        textPending_ = false;
        text_.assign(text);
    }
    // Empties the value of a line kept for reuse, giving back the room of a text longer than
    // `room`.
    void dropValue(std::size_t room);

private:
    void writePendingText() const;
    bool textWrites(std::int64_t number);

    mutable std::string text_;
    std::int64_t number_ = 0;
    bool holdsNumber_ = false;
    mutable bool textPending_ = false;
};

// Name=Value lines in the order they were added, found by name without case: a list of a few
// lines by looking through them, a longer one through a hash index. Removing a line leaves the
// order of the others and every other line's address as they were.
class TVarStringList {
public:
    using Lines = std::list<VarLine>;

    TVarStringList() = default;
    TVarStringList(const TVarStringList&) = delete;
    TVarStringList& operator=(const TVarStringList&) = delete;

    // The line of that name, or null.
    VarLine* find(std::string_view name) { return lookUp(name); }
    const VarLine* find(std::string_view name) const { return lookUp(name); }
    // Adds a line at the end; when a line of that name exists, that line takes the value and
    // the info instead and keeps its place.
    VarLine& add(std::string_view name, std::string_view value,
                 std::unique_ptr<TGenericVarInfo> info = nullptr);
    // Adds a line at the end for a name the list does not hold, which the caller has just
    // found out.
    VarLine& append(std::string_view name, std::string_view value,
                    std::unique_ptr<TGenericVarInfo> info);
    // False when no line has that name.
    bool remove(std::string_view name);
    void clear();
    // Info for a line of this list, made from one that clear() took off a line when there is
    // one: a subroutine that makes the same local on every call allocates none.
    std::unique_ptr<TGenericVarInfo> makeInfo(VariableType type, std::string_view format);

    std::size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    Lines::const_iterator begin() const { return lines_.begin(); }
    Lines::const_iterator end() const { return lines_.end(); }
    // Changes whenever a line is added or removed. Every list draws its epochs from one
    // counter, so no two states of any two lists share one: whoever remembers a line together
    // with the epoch of its list knows, by the epoch alone, whether the line is still there.
    // A list that clear() emptied and add() fills again with the same names in the same
    // order, on the very lines it had, is in the state it was in, and takes its epoch back:
    // a subroutine's locals, made anew on every call, are found again without a search.
    std::uint64_t epoch() const { return epoch_; }

private:
    // A name looked up lately, as written, and the line it found (null for none).
    struct RecentLookup {
        std::string name;
        VarLine* line = nullptr;
        // Valid while it equals the list's epoch.
        std::uint64_t epoch = 0;
    };

    // Inline, with the search through the index out of line: a script's lookups mostly find
    // a recent name, and that check is cheaper than the call.
    VarLine* lookUp(std::string_view name) const {
        RecentLookup& recent = recent_[recentPlace(name) % recent_.size()];
        if (recent.epoch == epoch_ && sameBytes(recent.name, name)) return recent.line;
        return lookUpInIndex(name, recent);
    }
    VarLine* lookUpInIndex(std::string_view name, RecentLookup& recent) const;
    void addToIndex(Lines::iterator line);
    // The spare line add() takes next, when it makes the list again as clear() found it.
    bool rebuildsWith(std::string_view name) const {
        return rebuilt_ < clearedCount_ && !spareLines_.empty() &&
               sameBytes(spareLines_.front().name, name);
    }
    // The ends and the length tell most names of a script apart, without a pass over them;
    // mixed by a multiplication so that names differing in one letter ("a", "i") do not
    // share a place and push each other out line after line.
    static std::size_t recentPlace(std::string_view name) {
        if (name.empty()) return 0;
        const std::uint32_t key =
            static_cast<unsigned char>(name.front()) |
            static_cast<std::uint32_t>(static_cast<unsigned char>(name.back())) << 8 |
            static_cast<std::uint32_t>(name.size()) << 16;
        return (key * 0x9E3779B1U) >> 26;
    }
    // Names are short: a loop beats calling memcmp.
    static bool sameBytes(std::string_view first, std::string_view second) {
        if (first.size() != second.size()) return false;
        for (std::size_t index = 0; index < first.size(); ++index)
            if (first[index] != second[index]) return false;
        return true;
    }
    void forgetRecentLookups();

    using Index = std::unordered_map<std::string_view, Lines::iterator, CaseInsensitiveHash,
                                     CaseInsensitiveEqual>;

    Lines lines_;
    // Keys view the names inside the lines, which never move while their line exists. Made
    // once the list outgrows a few lines, and kept up from then until clear().
    Index index_;
    // A few lines and index entries that clear() emptied, which add() takes before making new
    // ones: a subroutine that makes the same local on every call allocates nothing for it.
    Lines spareLines_;
    std::vector<Index::node_type> spareEntries_;
    std::vector<std::unique_ptr<TGenericVarInfo>> spareInfos_;
    static std::uint64_t nextEpoch();

    // Scripts look up the same few names line after line; comparing the bytes of a recent
    // name is cheaper than hashing it. Forgotten whenever a line is added or removed, by
    // moving the epoch on: a subroutine that makes a local on every call clears nothing.
    mutable std::array<RecentLookup, 64> recent_;
    std::uint64_t epoch_ = nextEpoch();
    // What clear() emptied, when it kept every line, with its name, at the front of the spare
    // lines: the epoch and the count of lines; and how many of them add() has taken back in
    // order since.
    std::uint64_t clearedEpoch_ = 0;
    std::size_t clearedCount_ = 0;
    std::size_t rebuilt_ = 0;
};

} // namespace tomelet
