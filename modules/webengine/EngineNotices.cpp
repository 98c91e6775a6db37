#include "modules/webengine/EngineNotices.h"

#include <QLoggingCategory>
#include <QString>
#include <QtGlobal>

namespace tomelet {
namespace {

QtMessageHandler previousHandler = nullptr;

void dropSoftwareRenderingNotice(QtMsgType type, const QMessageLogContext& context,
                                 const QString& message) {
    if (type == QtWarningMsg &&
        message.trimmed() == QLatin1String("No suitable graphics backend found"))
        return;
    previousHandler(type, context, message);
}

} // namespace

void quietEngineContextReport() {
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
}

void quietSoftwareRenderingNotice() {
    // Installed before the engine's threads start, which then only read the previous handler.
    if (!previousHandler) previousHandler = qInstallMessageHandler(dropSoftwareRenderingNotice);
}

} // namespace tomelet
