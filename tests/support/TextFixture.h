#pragma once

#include "objects/text/TSpecialWPRichText.h"
#include "objects/text/TTomeletArticle.h"
#include "objects/text/TTomeletLinkedArticle.h"
#include "objects/text/TTomeletText.h"
#include "tests/support/ShapeFixture.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace tomelet::testing {

// Text objects and articles on a white page, their files in a folder of their own, their
// pages entered as the player enters them.
class TextFixture : public ShapeFixture {
protected:
    // Shown, so controls lay out their text and scroll as on screen.
    TextFixture() { pages_->show(); }

    std::string file(const std::string& name, std::string_view bytes) {
        writeFile(folder_ / name, bytes);
        return (folder_ / name).string();
    }

    static ObjectDefinition textDefinition(ObjectType type, std::string name, QRect geometry) {
        ObjectDefinition result = definition(type, std::move(name), geometry);
        result.fillColour = 0xFFFFFF;
        result.lineWidth = 0;
        result.fillPattern = 1; // hollow: the page shows through
        return result;
    }

    template <typename Object> Object& shown(const ObjectDefinition& definition) {
        Object& object = create<Object>(definition);
        object.ObjPageEnter();
        return object;
    }

    TTomeletArticle& article(std::string_view bytes, const std::string& name = "a.rtf",
                             QRect geometry = QRect(10, 10, 200, 100)) {
        ObjectDefinition made = textDefinition(ObjectType::Article, "Art", geometry);
        addKey(made, PublicationKey::FileName, file(name, bytes));
        addKey(made, PublicationKey::Font, "Arial");
        addKey(made, PublicationKey::FontSize, "10");
        return shown<TTomeletArticle>(made);
    }

    TTomeletText& text(std::string content, QRect geometry = QRect(10, 10, 200, 60)) {
        ObjectDefinition made = textDefinition(ObjectType::Text, "Label", geometry);
        addKey(made, PublicationKey::Text, std::move(content));
        addKey(made, PublicationKey::Font, "Arial");
        addKey(made, PublicationKey::FontSize, "10");
        return shown<TTomeletText>(made);
    }

    // The middle of the first character of `word` in the control's viewport.
    static QPoint pointOf(TSpecialWPRichText& control, const QString& word) {
        const int at = control.document()->toPlainText().indexOf(word);
        if (at < 0) throw std::runtime_error("no " + word.toStdString());
        QTextCursor cursor(control.document());
        cursor.setPosition(at);
        const QRect left = control.cursorRect(cursor);
        cursor.setPosition(at + 1);
        return QPoint((left.x() + control.cursorRect(cursor).x()) / 2, left.center().y());
    }

    static void clickAt(TSpecialWPRichText& control, QPoint at) {
        press(*control.viewport(), at);
        release(*control.viewport(), at);
        processPosted();
    }

    TemporaryFolder folder_;
};

} // namespace tomelet::testing
