#pragma once

namespace tomelet {

class CommandRegistry;

// Binds the commands that steer a script run: If, IfEx, While, WhileEx, Loop, ExitWhile,
// ExitLoop, GotoLine, GoSub, Return, PlayAction, Delay, Suspend, ShowErrors and Exit. They
// work on the run that executes them, so they carry out only lines of a TActionEval.
void bindControlFlowCommands(CommandRegistry& registry);

} // namespace tomelet
