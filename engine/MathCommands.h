#pragma once

#include <cstdint>
#include <random>

namespace tomelet {

class CommandRegistry;
struct CommandCall;

// Math: expands its own arguments, evaluates the formula with currency signs stripped and
// assigns the result or "Error" to the variable. A formula written without variables that
// does not parse also reports FormulaSyntaxErrorCode.
void mathCommand(CommandCall& call);
// Random: a whole number from 0 to the integer part of the maximum, both included.
void randomCommand(CommandCall& call);
// DateToNum: the day count since 30 December 1899 of a date read in a format's order, or
// "Error".
void dateToNumCommand(CommandCall& call);
// NumToDate: a day count written as a date with a format ("Default" the locale's short date),
// or "Error" for a day outside the years 1 to 9999.
void numToDateCommand(CommandCall& call);

// The generator behind Random; whatever else the player does at random draws from it too.
std::mt19937& randomGenerator();
// Seeds the generator of Random from the clock; done when the publication starts.
void seedRandomFromClock();
// Seeds it with a fixed value, so that a sequence of draws can be repeated.
void seedRandom(std::uint32_t seed);

void bindMathCommands(CommandRegistry& registry);

} // namespace tomelet
