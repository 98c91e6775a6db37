#pragma once

#include "platform/FontHost.h"

#include <QFont>
#include <map>
#include <string>
#include <string_view>

namespace tomelet {

// Publications name Windows fonts and place their text by those fonts' metrics: each name
// is drawn with the installed font whose metrics match it (Liberation for Arial, Times New
// Roman and Courier New, Carlito and Caladea for Calibri and Cambria), or with the nearest
// in look where none matches. Call once the application object exists.
void substituteWindowsFonts();

// Font style bits as publications store them.
namespace FontStyleBit {
inline constexpr int Bold = 1;
inline constexpr int Italic = 2;
inline constexpr int Underline = 4;
inline constexpr int StrikeOut = 8;
} // namespace FontStyleBit

// A font as a publication names it: face in the publication's code page, size in points at
// the 96 pixels per inch the publication was laid out for (so text keeps its size whatever
// the screen's resolution), and the style bits above.
QFont publicationFont(std::string_view face, int points, int styleBits);

// Fonts the package carries, usable by this process alone while it runs.
class QtFontHost final : public FontHost {
public:
    bool addFont(const std::string& path) override;
    void removeFont(const std::string& path) override;
    void fontsChanged() override {}

private:
    std::map<std::string, int> added_;
};

} // namespace tomelet
