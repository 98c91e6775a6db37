#pragma once

#include <QFunctionPointer>
#include <QString>
#include <string>

namespace tomelet {

// The entry point `symbol` of one of the player's modules (libraries it loads on first use),
// found by findProgramModule. None, with the loader's reason in `error`, when it cannot be
// loaded.
QFunctionPointer resolveModuleEntry(const QString& fileName, const char* symbol,
                                    std::string& error);

} // namespace tomelet
