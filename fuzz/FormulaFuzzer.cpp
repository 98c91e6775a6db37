#include "engine/ArgumentPreparation.h"
#include "engine/ConditionExpression.h"
#include "engine/Formula.h"
#include "engine/ScriptRun.h"
#include "engine/VariableStore.h"

#include <cfenv>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// Counts what a condition reports; an error must come with a false result.
class CountingRun : public tomelet::ScriptRun {
public:
    void ReportError(int, std::string_view, long long) override { ++reports; }
    std::uint8_t flags() const override { return 0; }
    std::string_view name() const override { return "Fuzz"; }
    int reports = 0;
};

} // namespace

// Any bytes are a formula, in every notation, and an IfEx expression: both must end without a
// crash, in time that follows the length, and leave the rounding mode as they found it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::fesetround(FE_DOWNWARD);
    for (const int decimals : {-1, 0, 2, 18}) {
        for (const bool stripCurrency : {false, true}) {
            const tomelet::FormulaResult result =
                tomelet::EvaluateFormula(text, decimals, stripCurrency);
            if (result.syntaxError && result.text != "Error") __builtin_trap();
        }
    }
    if (std::fegetround() != FE_DOWNWARD) __builtin_trap();
    std::fesetround(FE_TONEAREST);
    tomelet::IsPlainNumber(text);

    tomelet::VariableStore store;
    store.SetVariable("a", "1");
    store.SetVariable("b", "x = y OR (");
    const tomelet::ArgumentContext context{store};
    CountingRun run;
    const bool holds = tomelet::EvaluateCondition(text, context, run);
    if (run.reports > 1 || (run.reports == 1 && holds)) __builtin_trap();
    return 0;
}
