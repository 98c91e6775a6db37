#pragma once

#include <QTextFormat>
#include <atomic>

namespace tomelet {

// What documents of the rich-text component carry beyond Qt's own formats. Qt has neither
// hidden text nor a double underline, so these live in user properties and objects.
namespace RichTextProperty {
// bool on a character format: the run is double-underlined (Qt draws it underlined; the
// display draws the second line). Links in publications are double-underlined text.
inline constexpr int DoubleUnderline = QTextFormat::UserProperty + 1;
// QString on a hidden-text object: the hidden characters it stands for.
inline constexpr int HiddenText = QTextFormat::UserProperty + 2;
// QString on a character format: the run is the displayed value of this merge field.
inline constexpr int MergeField = QTextFormat::UserProperty + 3;
// int on a merge field's format, different for every field: two fields of the same variable
// side by side ("[A][A]") would otherwise have equal formats and run together as one.
inline constexpr int MergeFieldInstance = QTextFormat::UserProperty + 4;
} // namespace RichTextProperty

// Marks `format` as the displayed value of a new merge field of `name`.
inline void setMergeField(QTextCharFormat& format, const QString& name) {
    static std::atomic<int> lastInstance{0};
    format.setProperty(RichTextProperty::MergeField, name);
    format.setProperty(RichTextProperty::MergeFieldInstance, ++lastInstance);
}

// True when both formats show the same merge field (both none included).
inline bool sameMergeField(const QTextCharFormat& first, const QTextCharFormat& second) {
    return first.stringProperty(RichTextProperty::MergeField) ==
               second.stringProperty(RichTextProperty::MergeField) &&
           first.intProperty(RichTextProperty::MergeFieldInstance) ==
               second.intProperty(RichTextProperty::MergeFieldInstance);
}

// Hidden text is kept in the document as one object character (U+FFFC) of this type per run,
// which takes no room in the layout and carries the run's format and, in HiddenText, its text.
// A bookmark is such an object with the bookmark's name in its anchor names, before the text
// the bookmark holds; its HiddenText is empty, or the hidden text the bookmark starts with
// (the anchor text the player's markup converter writes is hidden).
inline constexpr int HiddenTextObject = QTextFormat::UserObject + 1;

} // namespace tomelet
