/*
 * Binds Find, FindFirst and FindNext to one FindWindow, which the three handlers and the returned
 * closer share through a shared_ptr, so it lives as long as any of them. FindWindow creates the
 * FindForm on first open, wires its buttons back to itself and passes the field's text to a
 * PublicationSearch. A result updates the form, shows an alert when nothing matched, or becomes
 * the script's last error. The form is held by a QPointer, so a form Qt has deleted is created
 * afresh on the next open.
 */
#include "windows/FindCommands.h"

#include "engine/CommandRegistry.h"
#include "engine/VariableStore.h"
#include "objects/core/PublicationSearch.h"
#include "package/PublicationModel.h"
#include "windows/DialogText.h"
#include "windows/FindForm.h"
#include "windows/TQueryForm.h"

#include <QLineEdit>
#include <QPointer>
#include <memory>

namespace tomelet {
namespace {

// The find window and the search it runs, between the commands and the window's buttons.
class FindWindow {
public:
    FindWindow(const DialogPublication& publication, ObjectPlaces places, VariableStore& variables)
        : publication_(publication), search_(std::move(places)), variables_(variables) {}
    // Deletes the form only if it still exists, since the QPointer turns null once Qt deletes it.
    ~FindWindow() { delete form_.data(); }
    FindWindow(const FindWindow&) = delete;
    FindWindow& operator=(const FindWindow&) = delete;

    void open(std::string_view scope) {
        // The scope is kept for every later find-first that the button starts.
        scope_ = scope;
        if (!form_) {
            form_ = new FindForm(publication_.font(), {publication_.text(LocalisedText::FindTitle),
                                                       publication_.text(LocalisedText::FindPrompt),
                                                       publication_.text(LocalisedText::FindFirst),
                                                       publication_.text(LocalisedText::FindNext),
                                                       publication_.text(LocalisedText::Close)});
            form_->onFindFirst = [this] { findFirst(); };
            form_->onFindNext = [this] { findNext(); };
            // A newly created form starts with the text the search already holds.
            form_->setSearchText(editText(search_.text()));
        }
        form_->present();
    }

    void openAndSearch(std::string_view text, std::string_view scope) {
        open(scope);
        form_->setSearchText(editText(text));
        // Goes through the same path as the button, so the scope and text just set are the ones
        // used.
        findFirst();
    }

    void findNext() {
        if (form_) show(search_.findNext());
    }

    void close() {
        if (form_) form_->close();
    }

private:
    // Searches for the field's text, converted back to the code page, within the scope of the last
    // open.
    void findFirst() { show(search_.findFirst(publicationText(form_->edit()->text()), scope_)); }

    void show(const SearchResult& result) {
        // Guards against a form that has been deleted since the call began.
        if (!form_) return;
        // Any result other than Found disables find-next, so find-next can only continue a
        // successful search.
        form_->setMatched(result.kind == SearchResult::Kind::Found);
        switch (result.kind) {
        case SearchResult::Kind::Found:
            form_->present();
            break;
        case SearchResult::Kind::NotFound:
            ShowQueryDialog(publication_, publication_.text(LocalisedText::FindTitle),
                            publication_.text(LocalisedText::FindError),
                            publication_.text(LocalisedText::Ok),
                            publication_.settings.alertBoxImage);
            break;
        case SearchResult::Kind::Failed:
            // A failed search shows nothing; the script sees it through its last-error value.
            variables_.SetLastError(result.error);
            break;
        }
    }

    DialogPublication publication_;
    PublicationSearch search_;
    VariableStore& variables_;
    QPointer<FindForm> form_;
    std::string scope_;
};

} // namespace

std::function<void()> bindFindCommands(CommandRegistry& registry,
                                       const DialogPublication& publication, ObjectPlaces places,
                                       VariableStore& variables) {
    auto window = std::make_shared<FindWindow>(publication, std::move(places), variables);
    registry.bind(CommandId::Find,
                  [window](CommandCall& call) { window->open(call.arguments[1]); });
    registry.bind(CommandId::FindFirst, [window](CommandCall& call) {
        window->openAndSearch(call.arguments[1], call.arguments[2]);
    });
    registry.bind(CommandId::FindNext, [window](CommandCall&) { window->findNext(); });
    // The closer closes the form but keeps the FindWindow and its search for the next Find.
    return [window] { window->close(); };
}

} // namespace tomelet
