/*
 * Shows the debugger as a window with a read-only log of coloured lines above a variable table. An
 * answer bar below them appears only while a question waits. show appends to the log, and variable
 * keeps one row per name and scope. ask blocks in a local event loop until a button is pressed, so
 * the player's run waits while the window still repaints and takes clicks.
 */
#include "tools/debugger/WindowDebuggerView.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tomelet::debugger {

namespace {

// Skipped and Comment share a colour, and Executed falls through to the default.
QString colourOf(DebuggerView::Style style) {
    switch (style) {
    case DebuggerView::Style::Run:
        return QStringLiteral("#1a4f9c");
    case DebuggerView::Style::Skipped:
    case DebuggerView::Style::Comment:
        return QStringLiteral("#8a8a8a");
    case DebuggerView::Style::Variable:
        return QStringLiteral("#2d7a2d");
    case DebuggerView::Style::Error:
        return QStringLiteral("#b00020");
    case DebuggerView::Style::Page:
        return QStringLiteral("#7a4a00");
    case DebuggerView::Style::Executed:
        break;
    }
    return QStringLiteral("#000000");
}

// Publication text is read as Latin-1, one character per byte, so no byte sequence fails to
// convert.
QString fromPublication(const std::string& text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

} // namespace

// The widgets are made without parents and are parented to the window by the splitter and layouts.
// The constructor shows the window itself, so it is on screen as soon as the view exists.
WindowDebuggerView::WindowDebuggerView()
    : log_(new QPlainTextEdit), variables_(new QTableWidget(0, 4)), answerBar_(new QWidget),
      question_(new QLabel), continueButton_(new QPushButton(QStringLiteral("Continue"))),
      stopRunButton_(new QPushButton(QStringLiteral("Stop this run"))),
      stopAllButton_(new QPushButton(QStringLiteral("Stop everything"))) {
    setWindowTitle(QStringLiteral("Tomelet debugger"));
    log_->setReadOnly(true);
    log_->setFont(QFont(QStringLiteral("monospace")));
    variables_->setHorizontalHeaderLabels({QStringLiteral("Variable"), QStringLiteral("Value"),
                                           QStringLiteral("Scope"), QStringLiteral("Type")});
    variables_->horizontalHeader()->setStretchLastSection(true);
    variables_->verticalHeader()->hide();
    variables_->setEditTriggers(QAbstractItemView::NoEditTriggers);

    question_->setWordWrap(true);
    auto* answers = new QHBoxLayout(answerBar_);
    answers->addWidget(question_, 1);
    answers->addWidget(continueButton_);
    answers->addWidget(stopRunButton_);
    answers->addWidget(stopAllButton_);
    answerBar_->hide();

    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(log_);
    splitter->addWidget(variables_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addWidget(answerBar_);
    resize(720, 560);
    QWidget::show();
}

void WindowDebuggerView::show(Style style, const std::string& text) {
    // The text is HTML-escaped and kept with white-space:pre, so markup in a line shows as text
    // and the session's indentation survives.
    log_->appendHtml(QStringLiteral("<span style=\"color:%1; white-space:pre\">%2</span>")
                         .arg(colourOf(style), fromPublication(text).toHtmlEscaped()));
}

void WindowDebuggerView::variable(const std::string& name, const std::string& value,
                                  const std::string& scope, const std::string& type, bool deleted) {
    // An empty name means every global went at once. Rows are removed from the bottom up, so a
    // removal never shifts a row still to be checked.
    if (name.empty()) {
        // Every global went at once.
        for (int row = variables_->rowCount() - 1; row >= 0; --row)
            if (variables_->item(row, 2)->text() == QLatin1String("global"))
                variables_->removeRow(row);
        return;
    }
    const QString shownName = fromPublication(name);
    const QString shownScope = fromPublication(scope);
    // A row matches on name ignoring case and on scope exactly, so a local and a global with the
    // same name keep separate rows.
    int row = 0;
    while (row < variables_->rowCount() &&
           (variables_->item(row, 0)->text().compare(shownName, Qt::CaseInsensitive) != 0 ||
            variables_->item(row, 2)->text() != shownScope))
        ++row;
    if (deleted) {
        if (row < variables_->rowCount()) variables_->removeRow(row);
        return;
    }
    // When nothing matched, row equals rowCount and a new row is appended. Otherwise the matched
    // row's four cells are replaced.
    if (row == variables_->rowCount()) variables_->insertRow(row);
    const QString cells[] = {shownName, fromPublication(value), shownScope, fromPublication(type)};
    for (int column = 0; column < 4; ++column)
        variables_->setItem(row, column, new QTableWidgetItem(cells[column]));
}

int WindowDebuggerView::ask(const std::string& question) {
    question_->setText(fromPublication(question));
    answerBar_->show();
    raise();
    activateWindow();
    QEventLoop waiting;
    int answer = 0;
    const auto choose = [&](int chosen) {
        answer = chosen;
        waiting.quit();
    };
    const QMetaObject::Connection connections[] = {
        connect(continueButton_, &QPushButton::clicked, &waiting, [&] { choose(0); }),
        connect(stopRunButton_, &QPushButton::clicked, &waiting, [&] { choose(1); }),
        connect(stopAllButton_, &QPushButton::clicked, &waiting, [&] { choose(3); }),
    };
    // If the window has been closed, the loop is not entered and the answer stays 0, so the run
    // goes on. Otherwise exec returns once a button sets the answer.
    if (isVisible()) waiting.exec();
    // The connections are removed, so clicks made when no question waits do nothing.
    for (const QMetaObject::Connection& connection : connections)
        disconnect(connection);
    answerBar_->hide();
    return answer;
}

} // namespace tomelet::debugger
