#pragma once

#include "platform/CodePage.h"

#include <QString>
#include <string>
#include <string_view>

namespace tomelet {

// Scripts hold text in the publication's code page; Qt's controls hold Unicode.
inline QString toQString(std::string_view text) {
    return QString::fromStdString(toUtf8(text));
}

inline std::string fromQString(const QString& text) {
    return fromUtf8(text.toStdString());
}

} // namespace tomelet
