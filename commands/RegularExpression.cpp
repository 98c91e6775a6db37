#include "commands/RegularExpression.h"

#include "platform/CodePage.h"

#define PCRE2_CODE_UNIT_WIDTH 32
#include <algorithm>
#include <iterator>
#include <pcre2.h>
#include <utility>

namespace tomelet {

namespace {

// Bounds on one match attempt: a backtracking explosion ends with a limit error well within
// a second instead of hanging the script.
constexpr std::uint32_t MatchLimit = 5'000'000;
constexpr std::uint32_t DepthLimit = 100'000;
constexpr std::uint32_t HeapLimitKilobytes = 64 * 1024;

// The JIT's default stack of 32 kB gives up on a plain "(a|b)*" after a few thousand
// characters; one larger stack per thread lets it go on as far as the interpreter would.
pcre2_jit_stack* jitStack() {
    struct Stack {
        pcre2_jit_stack* stack =
            pcre2_jit_stack_create(32 * 1024, HeapLimitKilobytes * 1024, nullptr);
        ~Stack() { pcre2_jit_stack_free(stack); }
    };
    thread_local const Stack stack;
    return stack.stack;
}

// Code-page characters are always valid Unicode, which is why every match passes
// PCRE2_NO_UTF_CHECK: checking the whole text again for each of its matches made listing the
// matches of a long text take quadratic time.
std::u32string toCharacters(std::string_view text) {
    const CodePage& codePage = CodePage::current();
    std::u32string characters(text.size(), U'\0');
    for (std::size_t index = 0; index < text.size(); ++index)
        characters[index] = codePage.toUnicode(static_cast<unsigned char>(text[index]));
    return characters;
}

// Every character came from the code page (texts, patterns and templates are all code-page
// text), so "?" appears only for characters a pattern wrote as escapes like "\x{263A}".
std::string toCodePage(std::u32string_view characters) {
    const CodePage& codePage = CodePage::current();
    std::string text(characters.size(), '?');
    for (std::size_t index = 0; index < characters.size(); ++index) {
        if (const auto byte = codePage.fromUnicode(characters[index]))
            text[index] = static_cast<char>(*byte);
    }
    return text;
}

std::string engineMessage(int code) {
    PCRE2_UCHAR buffer[256];
    const int length = pcre2_get_error_message(code, buffer, std::size(buffer));
    if (length < 0) return "Unknown regular expression error " + std::to_string(code);
    return toCodePage(std::u32string_view(reinterpret_cast<const char32_t*>(buffer),
                                          static_cast<std::size_t>(length)));
}

std::string matchFailure(int code) {
    return "Regular expression failed: " + engineMessage(code) + ".";
}

PCRE2_SPTR units(const std::u32string& text) {
    return reinterpret_cast<PCRE2_SPTR>(text.data());
}

} // namespace

struct RegularExpression::Compiled {
    pcre2_code* code = nullptr;
    pcre2_match_context* context = nullptr;
    // Whether CR LF is one line break, so that no empty match falls between its two halves.
    bool crLfIsOneBreak = false;

    ~Compiled() {
        pcre2_match_context_free(context);
        pcre2_code_free(code);
    }
};

RegularExpression::RegularExpression(std::unique_ptr<Compiled> compiled)
    : compiled_(std::move(compiled)) {}
RegularExpression::RegularExpression(RegularExpression&&) noexcept = default;
RegularExpression& RegularExpression::operator=(RegularExpression&&) noexcept = default;
RegularExpression::~RegularExpression() = default;

RegularExpression::Result<RegularExpression> RegularExpression::compile(std::string_view pattern) {
    const std::u32string characters = toCharacters(pattern);
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    // Publications' texts break lines with CR LF: "$" must match before one, and "." must not
    // take its CR into a line.
    const std::unique_ptr<pcre2_compile_context, decltype(&pcre2_compile_context_free)> options(
        pcre2_compile_context_create(nullptr), pcre2_compile_context_free);
    if (!options) return {std::nullopt, "Regular expression failed: out of memory."};
    pcre2_set_newline(options.get(), PCRE2_NEWLINE_ANYCRLF);
    auto compiled = std::make_unique<Compiled>();
    compiled->code = pcre2_compile(units(characters), characters.size(), PCRE2_UTF | PCRE2_UCP,
                                   &errorCode, &errorOffset, options.get());
    if (!compiled->code) {
        return {std::nullopt, "Invalid regular expression at position " +
                                  std::to_string(errorOffset + 1) + ": " +
                                  engineMessage(errorCode) + "."};
    }
    // A pattern may choose its own line breaks with "(*LF)" and the like.
    std::uint32_t lineBreak = 0;
    pcre2_pattern_info(compiled->code, PCRE2_INFO_NEWLINE, &lineBreak);
    compiled->crLfIsOneBreak = lineBreak == PCRE2_NEWLINE_CRLF || lineBreak == PCRE2_NEWLINE_ANY ||
                               lineBreak == PCRE2_NEWLINE_ANYCRLF;
    // Without the JIT (some systems refuse executable memory) matching still works, slower.
    pcre2_jit_compile(compiled->code, PCRE2_JIT_COMPLETE);
    compiled->context = pcre2_match_context_create(nullptr);
    if (!compiled->context) return {std::nullopt, "Regular expression failed: out of memory."};
    pcre2_set_match_limit(compiled->context, MatchLimit);
    pcre2_set_depth_limit(compiled->context, DepthLimit);
    pcre2_set_heap_limit(compiled->context, HeapLimitKilobytes);
    pcre2_jit_stack_assign(compiled->context, nullptr, jitStack());
    return {RegularExpression(std::move(compiled)), {}};
}

RegularExpression::Result<bool> RegularExpression::findsMatch(std::string_view text) const {
    const std::u32string subject = toCharacters(text);
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(compiled_->code, nullptr);
    const int outcome = pcre2_match(compiled_->code, units(subject), subject.size(), 0,
                                    PCRE2_NO_UTF_CHECK, data, compiled_->context);
    pcre2_match_data_free(data);
    if (outcome >= 0) return {true, {}};
    if (outcome == PCRE2_ERROR_NOMATCH) return {false, {}};
    return {std::nullopt, matchFailure(outcome)};
}

RegularExpression::Result<std::vector<RegularExpression::Match>>
RegularExpression::allMatches(std::string_view text) const {
    const std::u32string subject = toCharacters(text);
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
        pcre2_match_data_create_from_pattern(compiled_->code, nullptr), pcre2_match_data_free);
    std::vector<Match> found;
    PCRE2_SIZE offset = 0;
    std::uint32_t options = 0;
    while (offset <= subject.size()) {
        const int outcome =
            pcre2_match(compiled_->code, units(subject), subject.size(), offset,
                        options | PCRE2_NO_UTF_CHECK, data.get(), compiled_->context);
        if (outcome == PCRE2_ERROR_NOMATCH) {
            // After an empty match, the same place gave no other match: move on one character,
            // or past a whole CR LF.
            if (options == 0) break;
            const bool atCrLf = compiled_->crLfIsOneBreak && offset + 1 < subject.size() &&
                                subject[offset] == U'\r' && subject[offset + 1] == U'\n';
            offset += atCrLf ? 2 : 1;
            options = 0;
            continue;
        }
        if (outcome < 0) return {std::nullopt, matchFailure(outcome)};
        const PCRE2_SIZE* vector = pcre2_get_ovector_pointer(data.get());
        // \K in a lookahead can put the start after the end; such a match is empty.
        const PCRE2_SIZE start = std::min(vector[0], vector[1]);
        found.push_back({start, vector[1] - start});
        offset = vector[1];
        options = vector[0] == vector[1] ? PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED : 0;
    }
    return {std::move(found), {}};
}

RegularExpression::Result<std::string> RegularExpression::substitute(std::string_view text,
                                                                     std::string_view replacement,
                                                                     unsigned options) const {
    const std::u32string subject = toCharacters(text);
    const std::u32string replacementCharacters = toCharacters(replacement);
    options |= PCRE2_SUBSTITUTE_OVERFLOW_LENGTH | PCRE2_NO_UTF_CHECK;
    std::u32string output(subject.size() + replacementCharacters.size() + 64, U'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        PCRE2_SIZE length = output.size();
        const int outcome = pcre2_substitute(
            compiled_->code, units(subject), subject.size(), 0, options, nullptr,
            compiled_->context, units(replacementCharacters), replacementCharacters.size(),
            reinterpret_cast<PCRE2_UCHAR*>(output.data()), &length);
        if (outcome == PCRE2_ERROR_NOMEMORY) {
            // The length needed now stands in `length`, the closing zero included.
            output.assign(length, U'\0');
            continue;
        }
        if (outcome < 0) return {std::nullopt, matchFailure(outcome)};
        if (outcome == 0 && (options & PCRE2_SUBSTITUTE_REPLACEMENT_ONLY)) return {};
        output.resize(length);
        return {toCodePage(output), {}};
    }
    return {std::nullopt, matchFailure(PCRE2_ERROR_NOMEMORY)};
}

RegularExpression::Result<std::string> RegularExpression::replaceAll(std::string_view text,
                                                                     std::string_view replacement,
                                                                     bool isTemplate) const {
    const unsigned options = isTemplate
                                 ? PCRE2_SUBSTITUTE_UNKNOWN_UNSET | PCRE2_SUBSTITUTE_UNSET_EMPTY
                                 : PCRE2_SUBSTITUTE_LITERAL;
    return substitute(text, replacement, PCRE2_SUBSTITUTE_GLOBAL | options);
}

RegularExpression::Result<std::string>
RegularExpression::fillTemplate(std::string_view text, std::string_view templateText) const {
    return substitute(text, templateText,
                      PCRE2_SUBSTITUTE_REPLACEMENT_ONLY | PCRE2_SUBSTITUTE_UNKNOWN_UNSET |
                          PCRE2_SUBSTITUTE_UNSET_EMPTY);
}

} // namespace tomelet
