#include "engine/ConditionExpression.h"

#include "engine/ArgumentPreparation.h"
#include "engine/Comparison.h"
#include "engine/ConditionTokenizer.h"
#include "engine/ScriptRun.h"
#include "platform/CodePage.h"

#include <optional>
#include <string>

namespace tomelet {

namespace {

enum class Connective { And, Or };

class ConditionEvaluator {
public:
    ConditionEvaluator(std::string_view expression, const ArgumentContext& context, ScriptRun& run)
        : tokens_(expression), context_(context), run_(run) {}

    // The value of one level: the top level, or what follows a "(" up to its ")". Nothing
    // after an error, which is reported already.
    std::optional<bool> evaluateLevel(int depth);

private:
    std::optional<bool> evaluateComparison(const std::string& leftText);
    std::string prepareOperand(std::string text) const {
        bool literal = false;
        PrepareArgument(ArgumentKind::Mixed, text, literal, context_);
        return literal ? text : upper(text);
    }
    std::nullopt_t fail(int code, std::string_view text = {}) {
        run_.ReportError(code, text);
        return std::nullopt;
    }

    ConditionTokenizer tokens_;
    const ArgumentContext& context_;
    ScriptRun& run_;
};

std::optional<bool> ConditionEvaluator::evaluateLevel(int depth) {
    bool result = false;
    for (bool first = true;; first = false) {
        Connective connective = Connective::And;
        if (!first) {
            const std::optional<ConditionToken> word = tokens_.next();
            if (!word) {
                tokens_.takeLevelClose();
                return result;
            }
            if (equalsIgnoreCase(word->text, "OR")) {
                connective = Connective::Or;
            } else if (!equalsIgnoreCase(word->text, "AND")) {
                return fail(InvalidOperatorCode, word->text);
            }
        }
        const std::optional<ConditionToken> left = tokens_.next();
        if (!left) return fail(InvalidExpressionCode);
        std::optional<bool> value;
        if (left->opensLevel) {
            if (depth >= MaximumConditionDepth) return fail(InvalidExpressionCode);
            value = evaluateLevel(depth + 1);
        } else {
            value = evaluateComparison(left->text);
        }
        if (!value) return std::nullopt;
        if (first) {
            result = *value;
        } else if (connective == Connective::And) {
            result = result && *value;
        } else {
            result = result || *value;
        }
        if (tokens_.takeLevelClose()) return result;
    }
}

std::optional<bool> ConditionEvaluator::evaluateComparison(const std::string& leftText) {
    const std::optional<ConditionToken> operatorToken = tokens_.next();
    if (!operatorToken || operatorToken->text.empty() ||
        operatorToken->text.find_first_not_of("<=>") != std::string::npos)
        return fail(MissingOperatorCode);
    const std::optional<ComparisonOperator> code = comparisonOperatorOfText(operatorToken->text);
    if (!code) return fail(InvalidOperatorCode, operatorToken->text);
    const std::optional<ConditionToken> right = tokens_.next();
    if (!right) return fail(InvalidExpressionCode);
    const std::string left = prepareOperand(leftText);
    return Compare(left, prepareOperand(right->text), *code, true);
}

// Quotes are written [#34] in script lines; the expression's own structure needs them raw.
std::string withQuotes(std::string_view expression) {
    constexpr std::string_view Escape = "[#34]";
    std::string text;
    text.reserve(expression.size());
    for (std::size_t position = 0; position < expression.size();) {
        if (expression.substr(position).starts_with(Escape)) {
            text += '"';
            position += Escape.size();
        } else {
            text += expression[position++];
        }
    }
    return text;
}

} // namespace

bool EvaluateCondition(std::string_view expression, const ArgumentContext& context,
                       ScriptRun& run) {
    const std::string text = withQuotes(expression);
    return ConditionEvaluator(text, context, run).evaluateLevel(0).value_or(false);
}

} // namespace tomelet
