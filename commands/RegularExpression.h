#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tomelet {

// A Perl-style regular expression over texts in the code page. Pattern and texts are matched
// as Unicode characters, one per code-page byte, so positions and lengths count bytes of the
// text. Matching is bounded: a pattern that backtracks without end fails with a limit error
// instead of hanging.
class RegularExpression {
public:
    struct Match {
        std::size_t start = 0;
        std::size_t length = 0;
    };

    // What an operation gave, or the engine's message when it failed.
    template <typename Value> struct Result {
        std::optional<Value> value;
        std::string error;
    };

    // The pattern compiled, or why it is not a valid expression.
    static Result<RegularExpression> compile(std::string_view pattern);

    RegularExpression(RegularExpression&&) noexcept;
    RegularExpression& operator=(RegularExpression&&) noexcept;
    ~RegularExpression();

    // Whether the expression matches anywhere; fails only when a limit is reached.
    Result<bool> findsMatch(std::string_view text) const;
    // Every successive match, left to right; an empty match is followed by a search one
    // character further on.
    Result<std::vector<Match>> allMatches(std::string_view text) const;
    // Every match replaced: by `replacement` as it reads, or, when `isTemplate`, by the
    // template filled from the match ("$1", "${name}", "$$").
    Result<std::string> replaceAll(std::string_view text, std::string_view replacement,
                                   bool isTemplate) const;
    // The template filled from the first match; nothing in `value` when nothing matches.
    Result<std::string> fillTemplate(std::string_view text, std::string_view templateText) const;

private:
    struct Compiled;
    explicit RegularExpression(std::unique_ptr<Compiled> compiled);

    Result<std::string> substitute(std::string_view text, std::string_view replacement,
                                   unsigned options) const;

    std::unique_ptr<Compiled> compiled_;
};

} // namespace tomelet
