#pragma once

#include "objects/core/ObjectDragging.h"
#include "objects/core/TTomeletObj.h"
#include "objects/text/TSpecialWPRichText.h"

#include <QPointer>

namespace tomelet {

// A rich-text label whose content (RTF or plain text) the publication holds. It shows live
// variables, runs the script of a clicked link, and has click and right-click scripts of its
// own.
class TTomeletText : public TTomeletObj {
public:
    TTomeletText(QWidget* parent, ObjectEnvironment& environment);
    ~TTomeletText() override;

    TSpecialWPRichText* WPLabel() const { return label_; }
    ObjectDragging& dragging() { return dragging_; }
    bool WordWrap() const { return wordWrap_; }
    int VertMargin() const { return vertMargin_; }
    int HorzMargin() const { return horzMargin_; }

    // Shows `Txt` afresh in the control.
    void render();
    void setTxt(std::string text) override;
    // Applies the font to the whole text (while the page is away, when it is next shown).
    void setObjectFont(const ObjectFont& font) override;
    void placeAt(const QRect& geometry) override;

    std::optional<std::string> scriptCaption() const override { return Txt(); }
    bool setScriptCaption(const std::string& caption) override;
    void refreshByScript() override { render(); }
    // Searches the shown text from `from` (a position in the control's document), selects and
    // shows the match; its position, or -1. The live control must exist.
    int find(const std::string& text, int from);

    void ObjInit() override;
    void ObjPageEnter() override;
    void ObjPageLeave() override;
    void ObjVarChanged(std::string_view bracketName,
                       std::optional<std::string_view> value) override;

protected:
    void applyClassKey(PublicationKey key, const std::string& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseLeft() override;

private:
    void freeLabel();
    void layoutLabel();
    void applyPendingFont();

    QPointer<TSpecialWPRichText> label_;
    ObjectDragging dragging_{*this};
    bool wordWrap_ = true;
    int vertMargin_ = 0;
    int horzMargin_ = 0;
    bool initialised_ = false;
    // A font change made while the page was away; whether it changes the style.
    std::optional<bool> pendingFontStyleChange_;
};

} // namespace tomelet
