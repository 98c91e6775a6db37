/*
 * Connects rich-text documents to the variable store. Merge fields are filled from expanded
 * variables and refreshed when one variable changes. Link targets are turned into script text.
 */
#include "objects/text/LiveText.h"

#include "engine/VariableStore.h"
#include "objects/text/MergeFields.h"
#include "platform/CodePage.h"

#include <QTextDocument>

namespace tomelet {
namespace {

std::function<QString(const QString&)> valuesFrom(VariableStore& variables) {
    // The lambda holds the store by reference, so the function must not outlive it. Names are
    // converted from UTF-8 for the store, and the results are converted back.
    return [&variables](const QString& name) {
        return QString::fromStdString(
            toUtf8(variables.ExpandVariables(fromUtf8(name.toStdString()))));
    };
}

} // namespace

void showVariables(QTextDocument& document, VariableStore& variables) {
    insertMergeFields(document, valuesFrom(variables));
}

std::optional<bool> followVariable(QTextDocument& document, VariableStore& variables,
                                   std::string_view bracketName) {
    const QString name = QString::fromStdString(toUtf8(bracketName));
    // nullopt means no field in the document uses this variable; otherwise the result of
    // refreshMergeFields is passed on.
    if (!hasMergeFieldFor(document, name)) return std::nullopt;
    return refreshMergeFields(document, valuesFrom(variables), name);
}

std::string linkTargetScript(const QString& target) {
    std::string script;
    for (const char byte : fromUtf8(target.toStdString())) {
        // Each 0xB6 byte of the converted target becomes a CR LF pair, so one target can hold
        // several script lines.
        if (byte == '\xB6')
            script += "\r\n";
        else
            script += byte;
    }
    return script;
}

} // namespace tomelet
