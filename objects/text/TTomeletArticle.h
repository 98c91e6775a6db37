#pragma once

#include "objects/text/TBaseArticle.h"

namespace tomelet {

// A scrolling, read-only document from a text file. It keeps the reader's place while its
// page is away, and reloads from the top when a variable in its file name changes.
class TTomeletArticle : public TBaseArticle {
public:
    TTomeletArticle(QWidget* parent, ObjectEnvironment& environment);

    bool ScrollBars() const { return scrollBars_; }
    bool WordWrap() const { return wordWrap_; }

    void reload(bool toTop) override;
    // The object's font over the whole text from now on.
    void setObjectFont(const ObjectFont& font) override;

    void ObjPageEnter() override;
    void ObjPageLeave() override;
    void focusByScript() override;

protected:
    void applyClassKey(PublicationKey key, const std::string& value) override;
    bool takesFocus() const override { return scrollBars_; }

private:
    bool scrollBars_ = true;
    bool wordWrap_ = true;
    // The vertical scroll position kept while the page is away.
    int position_ = 0;
};

} // namespace tomelet
