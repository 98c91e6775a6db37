/*
 * Shows messages about PDF-printed files in a label at the foot of the window, which hides itself
 * after eight seconds. The label and its timer are made once per window and found again by name,
 * and each new message restarts the timer.
 */
#include "shell/printing/qt/PrintedFileNotice.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace tomelet {
namespace {

constexpr const char* NoticeName = "printedFileNotice";
constexpr int ShownMilliseconds = 8000;
// A print of many pages names its last files; the window stays usable.
constexpr int MostLines = 4;
constexpr int Margin = 8;

QLabel& noticeOf(QWidget& window) {
    // Only a direct child counts, so a label of the same name deeper in the window is not reused.
    if (auto* notice = window.findChild<QLabel*>(NoticeName, Qt::FindDirectChildrenOnly))
        return *notice;
    auto* notice = new QLabel(&window);
    notice->setObjectName(NoticeName);
    notice->setWordWrap(true);
    notice->setTextFormat(Qt::PlainText);
    // Clicks pass through to the window beneath the notice.
    notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    notice->setStyleSheet(
        QStringLiteral("QLabel { background: rgba(32, 32, 32, 224); color: white; "
                       "padding: 6px; border-radius: 4px; }"));
    auto* timer = new QTimer(notice);
    timer->setSingleShot(true);
    timer->setInterval(ShownMilliseconds);
    // Clearing the text makes the next notice start a fresh list.
    QObject::connect(timer, &QTimer::timeout, notice, [notice] {
        notice->hide();
        notice->clear();
    });
    return *notice;
}

} // namespace

void showPrintedFileNotice(QWidget& window, const QString& text) {
    QLabel& notice = noticeOf(window);
    QStringList lines;
    // Earlier lines are kept only while the notice is showing.
    if (!notice.isHidden() && !notice.text().isEmpty())
        lines = notice.text().split(QLatin1Char('\n'));
    lines.append(text);
    while (lines.size() > MostLines)
        lines.removeFirst();
    notice.setText(lines.join(QLatin1Char('\n')));
    const int width = std::max(0, window.width() - 2 * Margin);
    notice.setFixedWidth(width);
    notice.adjustSize();
    notice.move(Margin, std::max(0, window.height() - notice.height() - Margin));
    notice.raise();
    notice.show();
    // The timer is the label's child made in noticeOf, and restarting it gives each new line the
    // full time.
    notice.findChild<QTimer*>()->start();
}

} // namespace tomelet
