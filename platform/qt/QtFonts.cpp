#include "platform/qt/QtFonts.h"

#include "platform/CodePage.h"
#include "platform/Paths.h"

#include <QFont>
#include <QFontDatabase>
#include <algorithm>

namespace tomelet {

void substituteWindowsFonts() {
    struct Substitute {
        const char* windowsName;
        const char* installedName;
    };
    static constexpr Substitute Substitutes[] = {
        {"Arial", "Liberation Sans"},
        {"Helvetica", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},
        {"Microsoft Sans Serif", "Liberation Sans"},
        {"Arial Unicode MS", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Times", "Liberation Serif"},
        {"MS Serif", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"Courier", "Liberation Mono"},
        {"Lucida Console", "Liberation Mono"},
        {"Calibri", "Carlito"},
        {"Cambria", "Caladea"},
        // No metric twin exists for these; DejaVu Sans comes from the same wide design.
        {"Tahoma", "DejaVu Sans"},
        {"Verdana", "DejaVu Sans"},
        {"Segoe UI", "DejaVu Sans"},
    };
    for (const Substitute& substitute : Substitutes)
        QFont::insertSubstitution(QString::fromLatin1(substitute.windowsName),
                                  QString::fromLatin1(substitute.installedName));
}

QFont publicationFont(std::string_view face, int points, int styleBits) {
    QFont font(QString::fromStdString(toUtf8(face)));
    font.setPixelSize(std::max(1, (points * 96 + 36) / 72));
    font.setBold((styleBits & FontStyleBit::Bold) != 0);
    font.setItalic((styleBits & FontStyleBit::Italic) != 0);
    font.setUnderline((styleBits & FontStyleBit::Underline) != 0);
    font.setStrikeOut((styleBits & FontStyleBit::StrikeOut) != 0);
    return font;
}

bool QtFontHost::addFont(const std::string& path) {
    const int id =
        QFontDatabase::addApplicationFont(QString::fromStdString(resolvePublicationPath(path)));
    if (id < 0) return false;
    added_[path] = id;
    return true;
}

void QtFontHost::removeFont(const std::string& path) {
    const auto found = added_.find(path);
    if (found == added_.end()) return;
    QFontDatabase::removeApplicationFont(found->second);
    added_.erase(found);
}

} // namespace tomelet
