#pragma once

#include "objects/core/TTomeletObj.h"
#include "objects/text/TSpecialWPRichText.h"

#include <QPointer>
#include <string>

namespace tomelet {

// What articles share: a read-only rich-text control, alive while the object's page is
// current, showing a text file (RTF, or marked-up ".TXT") with live variables, links that run
// scripts or jump to bookmarks, and optionally the object's own font over the whole text.
class TBaseArticle : public TTomeletObj {
public:
    TBaseArticle(QWidget* parent, ObjectType type, ObjectEnvironment& environment);
    ~TBaseArticle() override;

    TSpecialWPRichText* Article() const { return article_; }
    const std::string& TextFile() const { return textFile_; }
    virtual void setTextFile(std::string file);
    // Loads the text file afresh, at the top or where the reader was.
    virtual void reload(bool toTop) = 0;
    // False when the article holds no such bookmark.
    virtual bool jumpToBookmark(const std::string& name);
    bool AllowCopy() const { return allowCopy_; }
    void setAllowCopy(bool allow);
    bool OverrideFont() const { return overrideFont_; }
    void setOverrideFont(bool override) { overrideFont_ = override; }

    std::string scriptFileName() const override { return textFile_; }
    bool setScriptFileName(const std::string& file) override;
    void refreshByScript() override { reload(false); }
    std::uint32_t handle() const override;
    // The selected text without hidden text; empty without a control.
    std::string selectedText() const;
    // Searches the shown text from `from` (a position in the control's document) and
    // selects and shows the match; its position, or -1. The live control must exist.
    int find(const std::string& text, int from);

    void ObjInit() override;
    void ObjVarChanged(std::string_view bracketName,
                       std::optional<std::string_view> value) override;

protected:
    void applyClassKey(PublicationKey key, const std::string& value) override;
    void resizeEvent(QResizeEvent* event) override;

    // A control laid out over the client area; the caller loads it.
    TSpecialWPRichText* createControl(QWidget* parent, bool visible);
    void destroyControl();
    // The text file into `control`: blanks trimmed, variables expanded, markup converted.
    // A file that cannot be found leaves the control empty.
    void loadTextFile(TSpecialWPRichText& control, bool wordWrap) const;
    // The font and colour settings after a load, then the live variables.
    void finishLoad(TSpecialWPRichText& control) const;
    void insertFields(TSpecialWPRichText& control) const;
    bool fileNameHasVariable() const { return fileNameHasVariable_; }
    virtual void variableShown(std::string_view bracketName);
    virtual void linkClicked(const QString& text, const QString& target);
    void layoutControl();

    QPointer<TSpecialWPRichText> article_;
    // The definition's keys are read: font changes from now on come from scripts.
    bool initialised_ = false;

private:
    std::string textFile_;
    bool fileNameHasVariable_ = false;
    bool allowCopy_ = false;
    bool overrideFont_ = false;
};

} // namespace tomelet
