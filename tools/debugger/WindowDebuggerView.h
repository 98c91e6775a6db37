#pragma once

#include "tools/debugger/DebuggerSession.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace tomelet::debugger {

// The debugger's window: the runs and their lines as they pass, the variables as they are,
// and on an error or break point the question with its three answers; the publication waits
// until one is chosen (closing the window goes on).
class WindowDebuggerView final : public QWidget, public DebuggerView {
public:
    WindowDebuggerView();

    void show(Style style, const std::string& text) override;
    void variable(const std::string& name, const std::string& value, const std::string& scope,
                  const std::string& type, bool deleted) override;
    int ask(const std::string& question) override;

private:
    QPlainTextEdit* log_;
    QTableWidget* variables_;
    QWidget* answerBar_;
    QLabel* question_;
    QPushButton* continueButton_;
    QPushButton* stopRunButton_;
    QPushButton* stopAllButton_;
};

} // namespace tomelet::debugger
